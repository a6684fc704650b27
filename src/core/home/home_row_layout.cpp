/*
 * Translates the service's rows into plans that the home page can draw. buildRowsByApiOrder hands
 * each row to planRow, which finds its kind, gives up on rows that cannot be drawn, and then fills
 * in title, view-all behaviour and strip according to the kind. Genre cards take a separate path
 * straight to a search opening. Nothing is remembered between calls.
 */
#include "core/home/home_row_layout.h"

namespace {
const QString kMore = QStringLiteral("مشاهده همه");
}

std::optional<HomeRowKind> HomeRowLayout::kindOf(const QString &type) {
    if (type == QLatin1String("view"))
        return HomeRowKind::ContinueWatching;
    if (type == QLatin1String("genre"))
        return HomeRowKind::Genre;
    if (type == QLatin1String("week"))
        return HomeRowKind::MostDiscussed;
    if (type == QLatin1String("series"))
        return HomeRowKind::Series;
    if (type == QLatin1String("movie"))
        return HomeRowKind::Movie;
    return std::nullopt;
}

QString HomeRowLayout::defaultTitle(HomeRowKind kind) {
    switch (kind) {
    case HomeRowKind::ContinueWatching:
        return QStringLiteral("تماشا کرده اید");
    case HomeRowKind::Genre:
        return QStringLiteral("ژانر ها");
    case HomeRowKind::MostDiscussed:
        return QStringLiteral("پربحث ترین های هفته");
    case HomeRowKind::Series:
        // Series rows have no default wording, so one without a title is planned with an empty
        // title.
        return QString();
    case HomeRowKind::Movie:
        return QStringLiteral("جدید ترین فیلم ها");
    }
    return QString();
}

QString HomeRowLayout::viewAllLabel(const HomeRow &row) {
    // Only an absent label falls back to the default; an empty one sent by the service is kept.
    if (row.more && row.more->text)
        return *row.more->text;
    return kMore;
}

HomeScrollStrip HomeRowLayout::seriesStrip(const HomeRow &row) {
    if (row.more) {
        const auto &args = row.more->searchArgs;
        // Korean is tested first, so a row carrying both arguments as "1" goes to the Korean
        // strip.
        if (args.value(QStringLiteral("korean")) == QLatin1String("1"))
            return HomeScrollStrip::KoreanSeries;
        if (args.value(QStringLiteral("anime")) == QLatin1String("1"))
            return HomeScrollStrip::AnimeSeries;
    }
    return HomeScrollStrip::Series;
}

std::optional<HomeRowPlan> HomeRowLayout::planRow(const HomeRow &row, int rowIndex) {
    // An absent type becomes empty text, which matches no kind, so the row is skipped like an
    // unknown one.
    const auto kind = kindOf(row.type.value_or(QString()));
    if (!kind)
        return std::nullopt;
    if (*kind == HomeRowKind::Series && row.newMovies().isEmpty())
        return std::nullopt;

    HomeRowPlan plan;
    plan.kind = *kind;
    plan.rowIndex = rowIndex;
    plan.title = row.title.value_or(defaultTitle(*kind));
    const QString action = row.more ? row.more->action.value_or(QString()) : QString();

    switch (*kind) {
    case HomeRowKind::ContinueWatching:
        plan.showViewAll = row.haveMore;
        // The button depends on haveMore alone. With any other action it is still shown, but
        // viewAll stays None.
        if (plan.showViewAll && action == QLatin1String("user_view"))
            plan.viewAll = ViewAllAction::WatchHistory;
        break;
    case HomeRowKind::Genre:
    case HomeRowKind::MostDiscussed:
        break; // never a view-all button
    case HomeRowKind::Series:
    case HomeRowKind::Movie:
        plan.showViewAll = row.haveMore;
        // The strip is set whether or not there is a view-all button, since the arrows do not
        // depend on it.
        plan.strip = *kind == HomeRowKind::Movie ? HomeScrollStrip::Movie : seriesStrip(row);
        if (plan.showViewAll && action == QLatin1String("search")) {
            plan.viewAll = ViewAllAction::Search;
            plan.search.params = row.more ? row.more->searchArgs : QueryParams();
            // Copied after the default was applied, so a movie row without a title opens its
            // search under the default title.
            plan.search.title = plan.title;
            plan.search.genreFilter = true;
            plan.search.imdbFilter = true;
            plan.search.displayOrder = true;
        }
        break;
    }
    if (plan.showViewAll)
        plan.viewAllLabel = viewAllLabel(row);
    return plan;
}

QList<HomeRowPlan> HomeRowLayout::buildRowsByApiOrder(const QList<HomeRow> &rows) {
    QList<HomeRowPlan> plans;
    for (int i = 0; i < rows.size(); ++i) {
        // rowIndex is the position in the service's list, not among the plans: if row 1 of three
        // is skipped, the plans carry 0 and 2.
        if (auto plan = planRow(rows.at(i), i))
            plans.append(*plan);
    }
    return plans;
}

SearchOpening HomeRowLayout::genreCardSearch(const Genre &genre, int department) {
    SearchOpening opening;
    opening.params.insert(QStringLiteral("type"), department == 0 ? QStringLiteral("movie") : QStringLiteral("series"));
    // A genre without an id searches with "0". Unlike the searches of planRow, this one leaves
    // genreFilter unset, the genre being chosen already.
    opening.params.insert(QStringLiteral("genre"), genre.id ? QString::number(*genre.id) : QStringLiteral("0"));
    opening.title = genre.name.value_or(QString());
    opening.imdbFilter = true;
    opening.displayOrder = true;
    return opening;
}
