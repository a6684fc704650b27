#pragma once

#include "core/models/single_data_model.h"
#include "core/repositories/seen/seen_data_model.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The watch-history screen's decisions, apart from its views.
namespace SeenPageRules {

// One choice of the filter sheet: the filter ("" for none) and its label.
struct FilterChoice {
    QString filter;
    QString label;
};
// In the sheet's order: none, "foreign", "korean", "anime".
QList<FilterChoice> filterChoices();

// "S" + s + "E" + e for a series (each part empty when absent), else "(" + release + ")".
QString episodeText(const ListElement &entry);
// The share watched, "d" / 100 held to 0..1 (0 when absent).
double watchedShare(const ListElement &entry);

// Resuming an entry, decided from the title record.
struct Resume {
    enum class Kind { OpenPlayer, NeedsSubscription };
    Kind kind = Kind::NeedsSubscription;
    QVariantMap playerArguments; // the "/player" route's argument map
};
// A series entry opens its regular seasons at the entry's season and episode
// (numbers from 1; absent or unreadable counts as the first), resuming where
// the record says; without regular seasons it needs a subscription. A movie
// always opens, with the record as its data.
Resume resume(const ListElement &entry, const SingleDataModel &record);

QString subscriptionMessage();
QString deleteQuestion();

} // namespace SeenPageRules
