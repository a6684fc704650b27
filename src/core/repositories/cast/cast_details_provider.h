#pragma once

#include "core/repositories/cast/cast_details_data_model.h"
#include "core/state/query_family.h"

#include <QCoro/QCoroTask>

// The person query ("people"), one per person id, dropped when no page
// watches it. Data that is absent or not an object gives the empty record.
class CastDetailsProvider {
public:
    using Fetcher = QueryFamily<QString, CastDetailsDataModel>::Fetcher;
    explicit CastDetailsProvider(Fetcher fetcher = {});

    Query<CastDetailsDataModel> &get(const QString &id) { return _family.get(id); }
    Query<CastDetailsDataModel> *find(const QString &id) const { return _family.find(id); }

    static QCoro::Task<CastDetailsDataModel> fetchFromService(QString id);

private:
    QueryFamily<QString, CastDetailsDataModel> _family;
};

CastDetailsProvider &castDetailsProvider();
