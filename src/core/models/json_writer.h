#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>
#include <concepts>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

// A record that writes itself as JSON.
template <typename T>
concept JsonRecord = requires(const T &record) {
    { record.toJson() } -> std::convertible_to<nlohmann::ordered_json>;
};

// Builds a record's JSON object in the order of its field table, writing only
// the fields that hold a value (lists are always written).
class JsonWriter {
public:
    using Json = nlohmann::ordered_json;

    // Writes the value when present: texts, integers, numbers, booleans,
    // date-times, nested records (their toJson()) and lists of any of these.
    template <typename T> JsonWriter &put(std::string_view key, const std::optional<T> &value) {
        if (value)
            m_object[std::string(key)] = toValue(*value);
        return *this;
    }
    template <typename T> JsonWriter &put(std::string_view key, const QList<T> &list) {
        m_object[std::string(key)] = toValue(list);
        return *this;
    }
    // A raw JSON value, written unless null; also the escape hatch for conversions.
    JsonWriter &put(std::string_view key, const Json &value) {
        if (!value.is_null())
            m_object[std::string(key)] = value;
        return *this;
    }
    JsonWriter &put(std::string_view key, bool value) {
        m_object[std::string(key)] = value;
        return *this;
    }

    Json take() { return std::move(m_object); }

    static Json toValue(const QString &text) { return text.toStdString(); }
    static Json toValue(qint64 value) { return value; }
    static Json toValue(double value) { return value; }
    static Json toValue(bool value) { return value; }
    // ISO 8601; milliseconds only when there are any, the zone as parsed.
    static Json toValue(const QDateTime &dateTime);
    static Json toValue(const Json &value) { return value; }
    template <typename T> static Json toValue(const QList<T> &list) {
        Json array = Json::array();
        for (const T &element : list)
            array.push_back(toValue(element));
        return array;
    }
    template <JsonRecord T> static Json toValue(const T &record) { return record.toJson(); }

private:
    Json m_object = Json::object();
};
