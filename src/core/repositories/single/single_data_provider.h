#pragma once

#include "core/models/single_data_model.h"
#include "core/state/query_family.h"

#include <QCoro/QCoroTask>
#include <QString>

// The title records, one query per title id (as text). A query lives while a
// view watches it and is dropped when the last watcher leaves, so the next
// use fetches the title again; invalidating an id makes its watchers refetch.
struct SingleDataProvider {
    SingleDataProvider();
    QueryFamily<QString, SingleDataModel> family;
};

// The app-wide family of title queries.
QueryFamily<QString, SingleDataModel> &singleDataProvider();
// The title query of one id.
Query<SingleDataModel> &singleDataProvider(const QString &id);

// Fetches the title record: POST "single" with {"id": id}. A response that is
// not a JSON object (for example the empty result of a transport failure)
// gives the empty record; the API client's exceptions and a parse failure
// propagate.
QCoro::Task<SingleDataModel> fetchSingleData(QString id);

// Reads the title record once, holding the query only for the read, so that
// a one-off reader (starting playback from a row) leaves nothing behind.
QCoro::Task<SingleDataModel> readSingleData(QString id);
