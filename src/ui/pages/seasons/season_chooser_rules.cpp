/*
 * Works out from a title record which seasons can be chosen, which episode comes last, what the
 * player is told and how the tiles look while they fade in. The functions work on their arguments
 * alone and keep no state between calls, apart from one constant easing curve. The indexes given
 * by offeredSeasons and lastEpisode fit the season list that playerArguments hands to the player.
 */
#include "ui/pages/seasons/season_chooser_rules.h"

#include <QEasingCurve>
#include <QPointF>
#include <QVariant>

#include <algorithm>

namespace SeasonChooserRules {

QList<int> offeredSeasons(const SingleDataModel &record) {
    const SeasonList seasons = record.combinedSeasons();
    QList<int> offered;
    for (qsizetype i = 0; i < seasons.size(); ++i) {
        // Positions are kept, not renumbered: seasons with 3, 0 and 5 episodes give 0 and 2.
        if (!seasons.at(i).isEmpty())
            offered.append(int(i));
    }
    return offered;
}

std::optional<int> keptSelection(int current, const QList<int> &offered) {
    if (offered.isEmpty())
        return std::nullopt;
    return offered.contains(current) ? current : offered.first();
}

std::optional<EpisodeRef> lastEpisode(const SingleDataModel &record) {
    // Only the regular seasons are searched, yet the index also fits the combined list, which
    // begins with them. Without seasons the signed counter starts at -1 and the loop is skipped.
    for (qsizetype s = record.playOnlineSeries.size() - 1; s >= 0; --s) {
        const Season &season = record.playOnlineSeries.at(s);
        if (!season.isEmpty())
            return EpisodeRef{int(s), int(season.size() - 1)};
    }
    return std::nullopt;
}

QVariantMap playerArguments(const SingleDataModel &record, const QString &titleId, EpisodeRef episode) {
    return {
        {QStringLiteral("isSeries"), true},
        {QStringLiteral("seriesData"), QVariant::fromValue(record.combinedSeasons())},
        {QStringLiteral("selectedSeasonIndex"), episode.season},
        {QStringLiteral("selectedEpisodeIndex"), episode.episode},
        {QStringLiteral("startTime"), 0},
        {QStringLiteral("seriesName"), record.titleEn.value_or(QString())},
        {QStringLiteral("postID"), titleId},
        {QStringLiteral("movieCover"), record.cover.value_or(QString())},
        {QStringLiteral("dataCount"), int(record.regularSeasonCount())},
    };
}

bool isWatched(const EpisodeVersions &versions) {
    return !versions.isEmpty() && versions.first().playCurrent.value_or(0) != 0;
}

QString episodeCountText(qsizetype count) {
    return QString::number(count) + QLatin1Char(' ') + QStringLiteral("قسمت");
}

QString episodesHeading(qsizetype seasonIndex, qsizetype regularSeasonCount) {
    return QStringLiteral("قسمت های ") + SingleDataModel::seasonName(seasonIndex, regularSeasonCount);
}

double tileOpacity(double t, int index, int count) {
    if (count <= 0)
        return 1.0;
    // With 4 tiles, tile 2 starts at 0.5, so t = 0.75 gives it a local progress of 0.5 before
    // easing. Clamping the index to count - 1 keeps the start below 1, so the division below never
    // has a zero divisor.
    const double start = double(std::clamp(index, 0, count - 1)) / count;
    const double local = std::clamp((t - start) / (1.0 - start), 0.0, 1.0);
    // The usual ease-out: cubic Bézier (0, 0, 0.58, 1).
    static const QEasingCurve easeOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return curve;
    }();
    return easeOut.valueForProgress(local);
}

} // namespace SeasonChooserRules
