#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// A shared library opened when it is first needed instead of at start: every
// library linked into the program is loaded and relocated before its first
// window can paint, whether the run ever uses it or not.
class LazyLibrary {
public:
    // The names to try in turn: a file name and, on Unix, its major version
    // (-1 for none), as QLibrary takes them.
    using Names = std::vector<std::pair<QString, int>>;

    explicit LazyLibrary(Names names);

    // Opens the library (once; later calls repeat the first answer).
    bool load();
    // Looks a function up; a missing one is remembered for errorString().
    template <typename Function> void bind(const char *name, Function &slot) {
        slot = reinterpret_cast<Function>(m_library.resolve(name));
        if (!slot)
            m_missing << QLatin1String(name);
    }
    // Opened and every bound function found.
    bool complete() const { return m_loaded && m_missing.isEmpty(); }
    QString errorString() const;

private:
    Names m_names;
    QLibrary m_library;
    bool m_tried = false;
    bool m_loaded = false;
    QString m_error;
    QStringList m_missing;
};
