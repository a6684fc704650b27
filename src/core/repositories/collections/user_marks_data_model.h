#pragma once

#include "core/repositories/search/search_data_model.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// One page of the private watchlist ("user_marks"); its entries are title
// summaries with exactly the fields of a search result.
struct UserMarksDataModel {
    using ListElement = Result;

    std::optional<QString> stat;
    std::optional<qint64> totalpage;
    QList<ListElement> list;

    static UserMarksDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const UserMarksDataModel &) const = default;
};
