/*
 * Implements the strict conversions behind JsonReader's keyed helpers. A keyed read looks its
 * value up with find(), then passes it to one of the static converters, which checks the JSON type
 * before extracting anything. Converters throw with an empty path, and the keyed and list helpers
 * prefix the key or position as the exception passes through them.
 */
#include "core/models/json_reader.h"

#include <limits>

using Json = nlohmann::ordered_json;

namespace {

// Compact JSON text; strings from the parser are valid UTF-8, and anything
// else is replaced rather than thrown on.
std::string dumpCompact(const Json &value) {
    // Indent -1 keeps the output on one line, and false leaves non-ASCII characters unescaped.
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

// A short sample of the offending value for error messages.
std::string sample(const Json &value) {
    // For these the type name is enough, and containers could be very long.
    if (value.is_object() || value.is_array() || value.is_null())
        return {};
    std::string text = dumpCompact(value);
    constexpr std::size_t limit = 40;
    if (text.size() > limit) {
        std::size_t cut = limit;
        // Bytes of the form 10xxxxxx continue a character. If a two-byte character occupies bytes
        // 39 and 40, text[40] is a continuation, so cut steps back to 39 and the whole character
        // is dropped.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut; // do not split a UTF-8 sequence
        text = text.substr(0, cut) + "...";
    }
    return " (" + text + ")";
}

} // namespace

JsonReader::JsonReader(const Json &object) : m_object(object) {
    // Later lookups rely on the value being an object, so this is checked once, here.
    if (!object.is_object())
        throw mismatch("object", object);
}

const Json *JsonReader::find(std::string_view key) const {
    // Null is treated like a missing key, which is why the keyed helpers never pass null to a
    // converter.
    const auto it = m_object.find(key);
    if (it == m_object.end() || it->is_null())
        return nullptr;
    return &*it;
}

QString JsonReader::toText(const Json &value) {
    if (!value.is_string())
        throw mismatch("text", value);
    return QString::fromStdString(value.get_ref<const std::string &>());
}

qint64 JsonReader::toInteger(const Json &value) {
    // The library's is_number_integer() is also true for unsigned values, so the second test sends
    // those to the range check below.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        // 9223372036854775807 passes; one more would turn negative in the cast, so it is rejected.
        if (unsignedValue > std::uint64_t(std::numeric_limits<qint64>::max()))
            throw JsonParseError({}, "integer out of range" + sample(value));
        return qint64(unsignedValue);
    }
    // Floats end up here too, even whole ones such as 12.0.
    throw mismatch("integer", value);
}

double JsonReader::toNumber(const Json &value) {
    // Integers are accepted as well: 7 becomes 7.0.
    if (!value.is_number())
        throw mismatch("number", value);
    return value.get<double>();
}

bool JsonReader::toBoolean(const Json &value) {
    if (!value.is_boolean())
        throw mismatch("boolean", value);
    return value.get<bool>();
}

QDateTime JsonReader::toDateTime(const Json &value) {
    if (!value.is_string())
        throw mismatch("date-time text", value);
    const QDateTime dateTime = QDateTime::fromString(toText(value), Qt::ISODateWithMs);
    // Qt reports unparsable text through an invalid QDateTime, not an exception, so it has to be
    // tested.
    if (!dateTime.isValid())
        throw JsonParseError({}, "not an ISO 8601 date-time" + sample(value));
    return dateTime;
}

QString JsonReader::anyToText(const Json &value) {
    // Dumping a text would add quotes and escapes, so it is returned directly.
    if (value.is_string())
        return toText(value);
    return QString::fromStdString(dumpCompact(value));
}

const char *JsonReader::typeName(const Json &value) {
    switch (value.type()) {
    case Json::value_t::string:
        return "text";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "integer";
    case Json::value_t::number_float:
        return "float";
    case Json::value_t::boolean:
        return "boolean";
    case Json::value_t::array:
        return "list";
    case Json::value_t::object:
        return "object";
    case Json::value_t::null:
        return "null";
    default:
        return "unsupported value";
    }
}

JsonParseError JsonReader::mismatch(std::string_view expected, const Json &value) {
    return JsonParseError({},
                          "expected " + std::string(expected) + ", got " + typeName(value) + sample(value));
}

std::string jsonKeySegment(std::string_view key) {
    // Dumping the key quotes it and escapes any quotes inside, so the segment stays unambiguous.
    return "[" + nlohmann::json(std::string(key)).dump() + "]";
}
