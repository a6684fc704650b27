#pragma once

#include "core/models/json_parse_error.h"
#include "test_support.h"

#include <QFile>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace modelfixtures {

using Json = nlohmann::ordered_json;

// A fixture file of tests/unit/models/fixtures, decoded.
inline Json load(const char *name) {
    QFile file(testsupport::sourceDir() + "/tests/unit/models/fixtures/" + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing fixture ") + name);
    const QByteArray bytes = file.readAll();
    return Json::parse(bytes.constBegin(), bytes.constEnd());
}

// The document with the value at a JSON pointer replaced (given as JSON text).
inline Json patched(Json document, const std::string &pointer, const std::string &valueText) {
    document[Json::json_pointer(pointer)] = Json::parse(valueText);
    return document;
}

// A patch that must fail the whole record with this message.
struct BadValue {
    const char *pointer;
    const char *value;
    const char *message;
};

// Reads every patched document with parse and checks the error's full message.
template <typename Parse>
void expectParseErrors(const Json &base, const std::vector<BadValue> &cases, Parse parse) {
    for (const BadValue &c : cases) {
        const Json document = patched(base, c.pointer, c.value);
        try {
            parse(document);
            ADD_FAILURE() << c.pointer << " = " << c.value << " was accepted";
        } catch (const JsonParseError &error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.pointer << " = " << c.value;
        }
    }
}

} // namespace modelfixtures
