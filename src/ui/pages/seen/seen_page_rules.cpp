/*
 * Turns a history entry, and for resuming also its title record, into the texts, fraction and
 * player arguments that the watch-history page shows or passes on. The functions share no state
 * and can be called in any order. Resuming leans on ResumeDecision for a movie's arguments and for
 * a series' season and episode indexes.
 */
#include "ui/pages/seen/seen_page_rules.h"

#include "core/home/resume_decision.h"

#include <QVariant>

#include <algorithm>

namespace SeenPageRules {

QList<FilterChoice> filterChoices() {
    return {
        {QString(), QStringLiteral("بدون فیلتر")},
        {QStringLiteral("foreign"), QStringLiteral("خارجی")},
        {QStringLiteral("korean"), QStringLiteral("اسیای شرقی")},
        {QStringLiteral("anime"), QStringLiteral("انیمه")},
    };
}

QString episodeText(const ListElement &entry) {
    // Season 2, episode 5 gives "S2E5"; with both absent the text is "SE", and a movie without a
    // release gives "()".
    if (entry.isSeries())
        return QStringLiteral("S") + entry.s.value_or(QString()) + QStringLiteral("E") +
               entry.e.value_or(QString());
    return QStringLiteral("(") + entry.release.value_or(QString()) + QStringLiteral(")");
}

double watchedShare(const ListElement &entry) {
    // Dividing by 100.0 keeps the fraction: 45 gives 0.45, while 130 is held to 1.0.
    return std::clamp(double(entry.d.value_or(0)) / 100.0, 0.0, 1.0);
}

Resume resume(const ListElement &entry, const SingleDataModel &record) {
    Resume out;
    const QString postId = record.id ? QString::number(*record.id) : QString();
    const QString cover = record.cover.value_or(QString());
    if (!entry.isSeries()) {
        out.kind = Resume::Kind::OpenPlayer;
        out.playerArguments = ResumeDecision::moviePlayerArguments(record, postId);
        return out;
    }
    // Here out still has its default kind, NeedsSubscription, and an empty argument map, so
    // callers must look at the kind before using the arguments.
    if (record.playOnlineSeries.isEmpty())
        return out;
    out.kind = Resume::Kind::OpenPlayer;
    // Every key is present each time: without a playCurrent, startTime holds an invalid QVariant.
    out.playerArguments = {
        {QStringLiteral("isSeries"), true},
        {QStringLiteral("seriesData"), QVariant::fromValue(record.playOnlineSeries)},
        {QStringLiteral("selectedSeasonIndex"), ResumeDecision::indexFrom(entry.s)},
        {QStringLiteral("selectedEpisodeIndex"), ResumeDecision::indexFrom(entry.e)},
        {QStringLiteral("startTime"), record.playCurrent ? QVariant(*record.playCurrent) : QVariant()},
        {QStringLiteral("seriesName"), record.titleEn.value_or(QString())},
        {QStringLiteral("postID"), postId},
        {QStringLiteral("movieCover"), cover},
        {QStringLiteral("dataCount"), int(record.regularSeasonCount())},
    };
    return out;
}

QString subscriptionMessage() {
    return QStringLiteral("برای استفاده از این بخش نیاز به اشتراک دارید");
}

QString deleteQuestion() {
    return QStringLiteral("شما در حال حذف این عنوان هستید اطمینان دارید؟");
}

} // namespace SeenPageRules
