/*
 * Flips one part between open and closed within its kind's key set.
 */
#include "ui/pages/download_picker/download_picker_state.h"

bool DownloadPickerState::toggle(Kind kind, const QString &key) {
    QSet<QString> &open = _open[int(kind)];
    if (open.remove(key))
        return false;
    open.insert(key);
    return true;
}
