#pragma once

#include <QSet>
#include <QString>

// Which parts of the download section are open. Everything starts closed and
// nothing is kept when the section goes away. Sections are keyed by their
// title, seasons by their key, quality rows by season key, "-" and position.
class DownloadPickerState {
public:
    enum class Kind { Section, Season, Quality };

    bool isOpen(Kind kind, const QString &key) const { return _open[int(kind)].contains(key); }
    // Returns whether the part is open now.
    bool toggle(Kind kind, const QString &key);

private:
    QSet<QString> _open[3];
};
