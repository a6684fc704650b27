#pragma once

#include "core/models/single_data_model.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>
#include <optional>

// Resuming playback from a continue-watching card, decided from the title
// record: a series with online seasons, or a movie with online versions,
// opens the player with the resume arguments; anything else needs a
// subscription.
struct ResumeDecision {
    enum class Kind { OpenPlayer, NeedsSubscription };

    Kind kind = Kind::NeedsSubscription;
    QString titleId;            // the title page pushed under the player
    QVariantMap playerArguments; // the "/player" route's argument map

    static QString subscriptionMessage() { return QStringLiteral("برای استفاده از این بخش نیاز به اشتراک دارید"); }

    // `titleId` is the card's id; `season` and `episode` are its "s" and "e".
    static ResumeDecision decide(const QString &titleId, const std::optional<QString> &season,
                                 const std::optional<QString> &episode, const SingleDataModel &record);
    // The "/player" arguments of a movie: from its position, the record, the
    // title id as text and the cover.
    static QVariantMap moviePlayerArguments(const SingleDataModel &record, const QString &postId);
    // A season or episode number (from 1) as a zero-based index: absent counts
    // as 1; text that is not a whole number, and numbers below 1, also give 0.
    static int indexFrom(const std::optional<QString> &number);

    // The title record as the resume needs it: POST "single" {"id": id}; an
    // answer without a JSON object gives the empty record.
    static QCoro::Task<SingleDataModel> fetchTitleRecord(QString titleId);
};
