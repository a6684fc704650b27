#pragma once

#include "ui/controls/overlay_panel.h"

#include <QString>

class QLabel;
class QPushButton;
class QToolButton;
class ToggleSwitch;

// The program's settings in a dialog half the window wide: the in-app
// download switch, the download folder, the version and an update check.
// It reads the stored values each time it opens and stores a change at
// once. Its close button, a tap outside and Esc close it.
class SettingsPage : public OverlayPanel {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget *window);
    static SettingsPage *open(QWidget *context);

    // The stored values have been read into the dialog.
    bool isLoaded() const { return _loaded; }

    void chooseFolder();
    void checkForUpdate();

    // Parts, for tests.
    ToggleSwitch *inAppSwitch() const { return _inApp; }
    QLabel *pathLabel() const { return _path; }
    // The whole folder text (the label may show it cut in the middle).
    QString pathText() const { return _pathText; }
    QPushButton *chooseButton() const { return _choose; }
    QLabel *versionLabel() const { return _version; }
    QPushButton *updateButton() const { return _update; }
    QLabel *statusLabel() const { return _status; }
    QToolButton *closeButton() const { return _close; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_row(const QString &heading, QWidget *parent);
    void _showPath(const QString &path);
    void _fitPath();
    void _showStatus(const QString &status);

    bool _loaded = false;
    QString _pathText;
    ToggleSwitch *_inApp;
    QLabel *_path;
    QPushButton *_choose;
    QLabel *_version;
    QPushButton *_update;
    QLabel *_status;
    QToolButton *_close;
};
