#pragma once

#include <QMap>
#include <QString>

#include <memory>

// Parameters of a page or record request: text keys to text values.
using QueryParams = QMap<QString, QString>;

// A parameter map used as a key by identity: a screen that builds its own map
// gets a fresh query or list each time it opens, even for equal contents.
using ParamsKey = std::shared_ptr<const QueryParams>;

inline ParamsKey makeParamsKey(QueryParams params) {
    return std::make_shared<const QueryParams>(std::move(params));
}
