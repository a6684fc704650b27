#pragma once

#include "core/models/single_data_model.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The title page's decisions, apart from its views.
namespace SinglePageRules {

// The section tabs: "دانلود", "اطلاعات بیشتر", "دیدگاه ها", "مشابه", and
// "کالکشن" once a record with a collection was shown (never removed again).
QStringList tabLabels(bool collectionShown);

struct RatingCard {
    QString source; // "rotten", "meta", "mal", "mdl", "star", "imdb"
    QString score;
    QString votes;      // the count alone ("رای" and blanks removed), "" when none
    bool outOfTen = false; // "/10" after the score
};
// The rating cards in order, each only when its score is not empty.
QList<RatingCard> ratingCards(const SingleDataModel &record);

struct TopBadge {
    qint64 position = 0;
    QString text; // "جزو 250 فیلم برتر" or "جزو 250 سریال برتر"
};
std::optional<TopBadge> topBadge(const SingleDataModel &record);

// The comments tab's badge: the count as text, nothing for 0 or absent.
QString commentBadge(const SingleDataModel &record);

// Where a value of the information panel leads.
struct InfoLink {
    enum class Kind { None, Search, Cast };
    Kind kind = Kind::None;
    QMap<QString, QString> searchParams;
    QString castId;
};
struct InfoValue {
    QString text;
    InfoLink link;
};
struct InfoRow {
    QString heading;
    QList<InfoValue> values;
};
QList<InfoRow> informationRows(const SingleDataModel &record);

// A genre chip's search: {"type", "genre"} and its title.
InfoLink genreLink(const SingleDataModel &record, const Age &genre);
QString genreTitle(const Age &genre);

// The star rating as first shown: "star_rate" as a decimal number, 0 when empty.
double initialStars(const SingleDataModel &record);
// The votes text of a rating answer: every "رای" and every blank removed.
QString cleanVotes(const QString &votes);

} // namespace SinglePageRules
