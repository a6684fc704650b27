/*
 * Loads the first library that opens from a list of candidate names, once per object, and explains
 * a failure afterwards.
 */
#include "core/system/lazy_library.h"

LazyLibrary::LazyLibrary(Names names) : m_names(std::move(names)) {}

bool LazyLibrary::load() {
    if (m_tried)
        return m_loaded;
    // Set before trying, so a failure is remembered too and later calls return it without
    // searching again.
    m_tried = true;
    QStringList errors;
    for (const auto &[name, version] : m_names) {
        // A negative version means the name is used without one.
        if (version >= 0)
            m_library.setFileNameAndVersion(name, version);
        else
            m_library.setFileName(name);
        if (m_library.load()) {
            m_loaded = true;
            return true;
        }
        errors << m_library.errorString();
    }
    m_error = errors.join(QStringLiteral("; "));
    return false;
}

QString LazyLibrary::errorString() const {
    if (!m_loaded)
        return m_error;
    if (!m_missing.isEmpty())
        return QStringLiteral("%1 lacks %2").arg(m_library.fileName(), m_missing.join(QStringLiteral(", ")));
    return QString();
}
