/*
 * Keeps path, detail and the combined message in step while an error travels outwards and each
 * level adds its segment.
 */
#include "core/models/json_parse_error.h"

// The base class copies detail before the member takes it by move.
JsonParseError::JsonParseError(std::string path, std::string detail)
    : std::runtime_error(detail), m_path(std::move(path)), m_detail(std::move(detail)) {
    rebuildMessage();
}

void JsonParseError::prependPath(std::string_view segment) {
    std::string path(segment);
    if (!m_path.empty()) {
        // A list position attaches without a dot: "items" before "[0].url" gives "items[0].url",
        // but "dl" before "url" gives "dl.url".
        if (m_path.front() != '[')
            path += '.';
        path += m_path;
    }
    m_path = std::move(path);
    rebuildMessage();
}

void JsonParseError::rebuildMessage() {
    m_message = m_path.empty() ? m_detail : m_path + ": " + m_detail;
}
