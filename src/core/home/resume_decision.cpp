/*
 * Decides how a chosen title resumes. fetchTitleRecord loads its record from the service, and
 * decide then checks the online sources matching the record's type: when there are some it
 * prepares the player's arguments, otherwise it reports that a subscription is needed. decide does
 * no requests of its own, so it works on any record already at hand.
 */
#include "core/home/resume_decision.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"

#include <QVariant>

// Turns one-based text into a zero-based index: " 3 " gives 2, while absent, non-numeric or
// below-1 input gives 0, the first entry.
int ResumeDecision::indexFrom(const std::optional<QString> &number) {
    if (!number)
        return 0;
    bool ok = false;
    const int value = number->trimmed().toInt(&ok);
    if (!ok || value < 1)
        return 0;
    return value - 1;
}

ResumeDecision ResumeDecision::decide(const QString &titleId, const std::optional<QString> &season,
                                      const std::optional<QString> &episode, const SingleDataModel &record) {
    ResumeDecision decision;
    decision.titleId = titleId;
    const QString postId = record.id ? QString::number(*record.id) : QString();
    const QString cover = record.cover.value_or(QString());
    // Any type other than "series" is handled as a movie. Sources of the other kind are not
    // considered, so a series with only movie sources needs a subscription.
    const bool series = record.type == QLatin1String("series");
    if (series && !record.playOnlineSeries.isEmpty()) {
        decision.kind = Kind::OpenPlayer;
        // Without a saved position startTime is an invalid QVariant here, whereas
        // moviePlayerArguments passes 0.
        decision.playerArguments = {
            {QStringLiteral("isSeries"), true},
            {QStringLiteral("seriesData"), QVariant::fromValue(record.playOnlineSeries)},
            {QStringLiteral("selectedSeasonIndex"), indexFrom(season)},
            {QStringLiteral("selectedEpisodeIndex"), indexFrom(episode)},
            {QStringLiteral("startTime"), record.playCurrent ? QVariant(*record.playCurrent) : QVariant()},
            {QStringLiteral("seriesName"), record.titleEn.value_or(QString())},
            {QStringLiteral("postID"), postId},
            {QStringLiteral("movieCover"), cover},
            {QStringLiteral("dataCount"), int(record.playOnlineSeries.size())},
        };
    } else if (!series && !record.playOnlineMovies.isEmpty()) {
        decision.kind = Kind::OpenPlayer;
        decision.playerArguments = moviePlayerArguments(record, postId);
    } else {
        decision.kind = Kind::NeedsSubscription;
    }
    return decision;
}

QVariantMap ResumeDecision::moviePlayerArguments(const SingleDataModel &record, const QString &postId) {
    return {
        {QStringLiteral("isSeries"), false},
        {QStringLiteral("startTime"), QVariant(record.playCurrent.value_or(0))},
        {QStringLiteral("movieData"), QVariant::fromValue(record)},
        {QStringLiteral("postID"), postId},
        {QStringLiteral("movieCover"), record.cover.value_or(QString())},
    };
}

// titleId is taken by value so that it lives in the coroutine frame; a reference could dangle once
// the task is suspended.
QCoro::Task<SingleDataModel> ResumeDecision::fetchTitleRecord(QString titleId) {
    ApiBaseCore api = co_await ApiBaseCore::create();
    nlohmann::ordered_json body = {{"id", titleId.toStdString()}};
    const nlohmann::ordered_json data = co_await api.postHTTP(QString::fromLatin1(EndPoints::single), std::move(body));
    // An answer that is not a JSON object gives a default record and never reaches fromJson.
    if (!data.is_object())
        co_return SingleDataModel();
    co_return SingleDataModel::fromJson(data);
}
