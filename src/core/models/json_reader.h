#pragma once

#include "core/models/json_parse_error.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Reads one JSON object key by key with a strict type per key:
// - an absent key and a JSON null both give an empty value (std::nullopt, an empty list);
// - a value of another JSON type throws JsonParseError naming the key path;
// - nothing is converted unless a helper says so (no number is parsed from text,
//   a JSON float is never an integer).
// Records read like their field tables:
//     const JsonReader r(json);
//     record.id = r.integer("id");
//     record.genre = r.records<Genre>("genre");
class JsonReader {
public:
    using Json = nlohmann::ordered_json;
    // What readValue(const Json &) gives.
    template <typename F> using ValueOf = std::decay_t<std::invoke_result_t<F &, const Json &>>;

    // Throws JsonParseError when the value is not a JSON object. The reader
    // refers to the object, which must outlive it (a temporary is fine within
    // one expression).
    explicit JsonReader(const Json &object);

    // The value under key, or nullptr when the key is absent or null.
    const Json *find(std::string_view key) const;

    std::optional<QString> text(std::string_view key) const { return optional(key, &toText); }
    std::optional<qint64> integer(std::string_view key) const { return optional(key, &toInteger); }
    std::optional<double> number(std::string_view key) const { return optional(key, &toNumber); }
    std::optional<bool> boolean(std::string_view key) const { return optional(key, &toBoolean); }
    std::optional<QDateTime> dateTime(std::string_view key) const { return optional(key, &toDateTime); }
    // Any JSON value in its text form (see anyToText).
    std::optional<QString> anyText(std::string_view key) const { return optional(key, &anyToText); }
    // An integer flag: yes only when the key holds exactly the integer 1.
    bool integerFlag(std::string_view key) const { return integer(key) == 1; }

    // A nested record (T::fromJson), empty when absent or null.
    template <typename T> std::optional<T> record(std::string_view key) const {
        return optional(key, &toRecord<T>);
    }
    // A list of nested records: every element must be an object.
    template <typename T> QList<T> records(std::string_view key) const { return list(key, &toRecord<T>); }

    // A value read by readValue(const Json &), empty when absent or null; errors name the key.
    template <typename F>
    auto optional(std::string_view key, F &&readValue) const -> std::optional<ValueOf<F>> {
        using T = ValueOf<F>;
        const Json *value = find(key);
        if (!value)
            return std::optional<T>();
        return std::optional<T>(JsonParseError::within(key, [&] { return readValue(*value); }));
    }
    // A JSON list whose elements are read by readElement; empty when absent or null.
    template <typename F> auto list(std::string_view key, F &&readElement) const -> QList<ValueOf<F>> {
        using T = ValueOf<F>;
        const Json *value = find(key);
        if (!value)
            return QList<T>();
        return JsonParseError::within(key, [&] { return toList(*value, readElement); });
    }

    // Conversions of a single value. Their errors carry no path; the keyed
    // helpers above (and toList) add it.
    static QString toText(const Json &value);
    static qint64 toInteger(const Json &value);
    static double toNumber(const Json &value);
    static bool toBoolean(const Json &value);
    // ISO 8601 date and time, with or without fractional seconds and zone;
    // a text that is not a valid date-time is an error.
    static QDateTime toDateTime(const Json &value);
    // The value as text: a text as it is, any other value in its compact JSON
    // text form (12 -> "12", 7.5 -> "7.5", true -> "true", {"a":1} -> "{\"a\":1}").
    static QString anyToText(const Json &value);
    template <typename T> static T toRecord(const Json &value) { return T::fromJson(value); }

    // Every element of a JSON list read by readElement, in order; the list
    // itself must be a JSON list, and an element's error names its position.
    template <typename F> static auto toList(const Json &value, F &&readElement) -> QList<ValueOf<F>> {
        using T = ValueOf<F>;
        if (!value.is_array())
            throw mismatch("list", value);
        QList<T> result;
        result.reserve(qsizetype(value.size()));
        for (std::size_t i = 0; i < value.size(); ++i) {
            result.append(
                JsonParseError::within("[" + std::to_string(i) + "]", [&] { return readElement(value[i]); }));
        }
        return result;
    }
    // The lenient form: a value that is not a list gives an empty list and
    // elements that are not objects are skipped.
    template <typename F> static auto objectsOf(const Json &value, F &&readElement) -> QList<ValueOf<F>> {
        using T = ValueOf<F>;
        QList<T> result;
        if (!value.is_array())
            return result;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i].is_object()) {
                result.append(JsonParseError::within("[" + std::to_string(i) + "]",
                                                     [&] { return readElement(value[i]); }));
            }
        }
        return result;
    }

    // "text", "integer", "float", "boolean", "list", "object" or "null".
    static const char *typeName(const Json &value);
    // The error for a value of the wrong type: "expected <expected>, got <type> (<value>)".
    static JsonParseError mismatch(std::string_view expected, const Json &value);

    const Json &object() const { return m_object; }

private:
    const Json &m_object;
};

// The integer flag rule: yes only when the value is exactly 1.
inline bool isFlagSet(const std::optional<qint64> &value) {
    return value == 1;
}

// A map key as a path segment: ["00"].
std::string jsonKeySegment(std::string_view key);
