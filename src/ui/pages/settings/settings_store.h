#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

// What the settings dialog reads, stores and asks, apart from its widgets.
// Nothing here touches a widget, so the dialog may go while it runs.
namespace SettingsStore {

struct Values {
    bool inAppDownload = false;          // false when nothing is stored
    std::optional<QString> downloadPath; // none when nothing is stored
};

// The two stored values, read afresh each time the dialog opens.
QCoro::Task<Values> read();
QCoro::Task<void> saveInAppDownload(bool on);

// Asks for a folder (with this title on the picker); none when cancelled.
using FolderPicker = std::function<QCoro::Task<std::optional<QString>>(QString title)>;
// The system's folder dialog unless a test set another picker.
void setFolderPicker(FolderPicker picker);
// Asks for the download folder and stores the one chosen; none when the
// user chose none (nothing is changed then).
QCoro::Task<std::optional<QString>> chooseDownloadFolder();

// Reads the start-up record afresh, renews the stored session tokens from it
// as the start-up does, and tells what its version means for this build.
// The caller shows the busy overlay; the API client hides it.
QCoro::Task<QString> checkForUpdate();

} // namespace SettingsStore
