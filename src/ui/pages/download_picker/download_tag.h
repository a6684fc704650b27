#pragma once

#include "ui/pages/download_picker/download_picker_rules.h"

#include <QWidget>

// The small coloured tag at the start of a subtitled ("زیرنویس") or dubbed
// ("دوبله") header.
class DownloadTag : public QWidget {
    Q_OBJECT
public:
    DownloadTag(DownloadPickerRules::Leading leading, QWidget *parent = nullptr);

    DownloadPickerRules::Leading leading() const { return _leading; }
    QString text() const { return DownloadPickerRules::tagText(_leading); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DownloadPickerRules::Leading _leading;
};
