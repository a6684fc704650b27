#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A JSON value that does not fit the record being read. The error names the
// path of the offending value from the record's root, e.g.
// "dl.series[\"2\"].items[0].url: expected text, got integer (12)".
class JsonParseError : public std::runtime_error {
public:
    JsonParseError(std::string path, std::string detail);

    // Path of the offending value ("" for the record itself) and what was wrong with it.
    const std::string &path() const noexcept { return m_path; }
    const std::string &detail() const noexcept { return m_detail; }
    const char *what() const noexcept override { return m_message.c_str(); }

    // Puts one more outer segment in front of the path: a key ("dl"), a list
    // position ("[2]") or a quoted map key ("[\"00\"]").
    void prependPath(std::string_view segment);

    // Runs read() and prefixes the path of any error it raises with segment.
    template <typename F> static decltype(auto) within(std::string_view segment, F &&read) {
        try {
            return read();
        } catch (JsonParseError &error) {
            error.prependPath(segment);
            throw;
        }
    }

private:
    void rebuildMessage();

    std::string m_path;
    std::string m_detail;
    std::string m_message;
};
