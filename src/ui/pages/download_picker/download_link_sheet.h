#pragma once

#include "ui/controls/overlay_panel.h"
#include "ui/pages/download_picker/download_picker_rules.h"

#include <QList>
#include <functional>

class QLabel;
class QPushButton;

// The bottom sheet that takes one link: to the in-app queue (when offered),
// to the browser, or to the clipboard. What a choice does is up to the
// caller, including when the sheet closes.
class DownloadLinkSheet : public OverlayPanel {
    Q_OBJECT
public:
    using Choose = std::function<void(DownloadPickerRules::SheetEntry entry)>;
    static constexpr int kWidth = 640;

    DownloadLinkSheet(QWidget *window, QString link, const QList<DownloadPickerRules::SheetEntry> &entries,
                      Choose choose);

    QString link() const { return _link; }
    QList<QPushButton *> entries() const { return _entries; }
    QPushButton *entry(DownloadPickerRules::SheetEntry entry) const;
    // A line under the entries (what comes with an in-app download); plain text.
    void setNote(const QString &text);
    QLabel *note() const { return _note; }
    // While a choice is being carried out the entries take no further taps.
    void setBusy(bool busy);
    bool isBusy() const { return _busy; }

private:
    void _follow(int distance);
    void _settle(int distance);

    QString _link;
    QList<QPushButton *> _entries;
    QLabel *_note = nullptr;
    int _restY = -1;
    bool _busy = false;
};
