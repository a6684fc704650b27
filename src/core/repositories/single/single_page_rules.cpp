/*
 * Decides what the title page shows, as plain functions from a record to labels, cards, badges and
 * rows. No state is kept, so the same record gives the same result. Absent text is mostly treated
 * like empty text through textOf(), and a part with nothing to show is left out rather than shown
 * blank. Links are described as data, a search with parameters or a cast id, for the views to
 * follow.
 */
#include "core/repositories/single/single_page_rules.h"

namespace {
QString textOf(const std::optional<QString> &value) { return value.value_or(QString()); }
} // namespace

namespace SinglePageRules {

QStringList tabLabels(bool collectionShown) {
    QStringList labels{QStringLiteral("دانلود"), QStringLiteral("اطلاعات بیشتر"), QStringLiteral("دیدگاه ها"),
                       QStringLiteral("مشابه")};
    // Appended last, so the positions of the other four tabs do not shift when it appears.
    if (collectionShown)
        labels << QStringLiteral("کالکشن");
    return labels;
}

// The order of `all` is the display order. The last value of each entry is outOfTen; "rotten" and
// "meta" have no vote count and no "/10". A record with only an IMDb score of "8.5" and votes
// "1200 رای" yields one card, with votes "1200".
QList<RatingCard> ratingCards(const SingleDataModel &r) {
    const QList<RatingCard> all{
        {QStringLiteral("rotten"), textOf(r.rotten), QString(), false},
        {QStringLiteral("meta"), textOf(r.meta), QString(), false},
        {QStringLiteral("mal"), textOf(r.malRate), textOf(r.malVotes), true},
        {QStringLiteral("mdl"), textOf(r.mdlRate), textOf(r.mdlVotes), true},
        {QStringLiteral("star"), textOf(r.starRate), textOf(r.starVotes), true},
        {QStringLiteral("imdb"), textOf(r.imdbRate), textOf(r.imdbVotes), true},
    };
    QList<RatingCard> shown;
    for (RatingCard card : all) {
        // The score alone decides: a card with votes but no score is dropped.
        if (card.score.isEmpty())
            continue;
        // The card adds the word itself; a count that carries it already
        // would show it twice.
        card.votes = cleanVotes(card.votes);
        shown << card;
    }
    return shown;
}

// Absent and 0 both mean unranked. With movie 0 and series 17 the badge shows position 17 with the
// series text; if both are set, the movie rank wins.
std::optional<TopBadge> topBadge(const SingleDataModel &r) {
    const qint64 movie = r.imdb250Movie.value_or(0);
    const qint64 series = r.imdb250Series.value_or(0);
    if (movie == 0 && series == 0)
        return std::nullopt;
    if (movie != 0)
        return TopBadge{movie, QStringLiteral("جزو 250 فیلم برتر")};
    return TopBadge{series, QStringLiteral("جزو 250 سریال برتر")};
}

QString commentBadge(const SingleDataModel &r) {
    const qint64 count = r.commentCount.value_or(0);
    return count == 0 ? QString() : QString::number(count);
}

// The order of the checks is the order of the rows, and a heading whose check fails adds no row,
// so an empty record gives an empty list.
QList<InfoRow> informationRows(const SingleDataModel &r) {
    QList<InfoRow> rows;
    // Shows the entry's text but searches by its numeric key: key 5 under "country" links to
    // country=5. An entry without a key still gets a search link, with an empty value.
    auto entries = [](const QList<Age> &list, const QString &key) {
        QList<InfoValue> values;
        for (const Age &entry : list) {
            InfoValue value;
            value.text = textOf(entry.text);
            value.link.kind = InfoLink::Kind::Search;
            value.link.searchParams.insert(key, entry.key ? QString::number(*entry.key) : QString());
            values << value;
        }
        return values;
    };
    // The default link has kind None, so these values lead nowhere.
    auto plain = [](const QString &text) { return QList<InfoValue>{InfoValue{text, InfoLink{}}}; };
    if (!r.country.isEmpty())
        rows << InfoRow{QStringLiteral("کشور"), entries(r.country, QStringLiteral("country"))};
    // The check also covers the dereferences below, since an absent release reads as empty.
    if (!textOf(r.release).isEmpty()) {
        InfoValue year{*r.release, InfoLink{}};
        year.link.kind = InfoLink::Kind::Search;
        // Both bounds take the same value: "2019" searches from 2019 to 2019, that year alone.
        year.link.searchParams = {{QStringLiteral("year_from"), *r.release}, {QStringLiteral("year_to"), *r.release}};
        rows << InfoRow{QStringLiteral("تاریخ انتشار"), {year}};
    }
    if (!r.language.isEmpty())
        rows << InfoRow{QStringLiteral("زبان"), entries(r.language, QStringLiteral("language"))};
    if (!r.age.isEmpty())
        rows << InfoRow{QStringLiteral("رده سنی"), entries(r.age, QStringLiteral("age"))};
    if (!textOf(r.update).isEmpty())
        rows << InfoRow{QStringLiteral("وضعیت"), plain(textOf(r.statusText))};
    if (!textOf(r.time).isEmpty())
        rows << InfoRow{QStringLiteral("مدت زمان"), plain(*r.time)};
    if (!textOf(r.day).isEmpty())
        rows << InfoRow{QStringLiteral("روز پخش"), plain(*r.day)};
    if (!r.network.isEmpty())
        rows << InfoRow{QStringLiteral("شبکه پخش کننده"), entries(r.network, QStringLiteral("network"))};
    if (!r.director.isEmpty()) {
        QList<InfoValue> people;
        for (const Ctor &person : r.director) {
            InfoValue value{textOf(person.text), InfoLink{}};
            value.link.kind = InfoLink::Kind::Cast;
            // People are linked by id, not by search; a missing id leaves castId empty while the
            // kind stays Cast.
            value.link.castId = textOf(person.id);
            people << value;
        }
        rows << InfoRow{QStringLiteral("کارگردان (ها)"), people};
    }
    return rows;
}

// Unlike the information rows, this searches by the genre's text, not its key. The "0" stands in
// only for an absent text; an empty one is sent as it is.
InfoLink genreLink(const SingleDataModel &r, const Age &genre) {
    InfoLink link;
    link.kind = InfoLink::Kind::Search;
    link.searchParams = {{QStringLiteral("type"), textOf(r.type)},
                         {QStringLiteral("genre"), genre.text.value_or(QStringLiteral("0"))}};
    return link;
}

QString genreTitle(const Age &genre) { return genre.text.value_or(QStringLiteral("جستجو")); }

// " 7.5 " gives 7.5, while empty or unreadable text gives 0. The conversion expects a decimal
// point whatever the user's locale.
double initialStars(const SingleDataModel &r) {
    bool ok = false;
    const double value = textOf(r.starRate).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

// Removes every occurrence, so "1 200 رای" becomes "1200". Only the plain space U+0020 goes; other
// white space stays.
QString cleanVotes(const QString &votes) {
    QString cleaned = votes;
    cleaned.remove(QStringLiteral("رای"));
    cleaned.remove(QLatin1Char(' '));
    return cleaned;
}

} // namespace SinglePageRules
