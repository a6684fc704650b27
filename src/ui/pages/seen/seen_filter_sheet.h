#pragma once

#include "ui/controls/overlay_panel.h"

#include <QList>
#include <functional>

class QPushButton;

// The history's kind filter as a bottom sheet (35 % of the window high): no
// filter, foreign, East Asian, anime; the current one in pink. Choosing one
// hands it over and closes the sheet.
class SeenFilterSheet : public OverlayPanel {
    Q_OBJECT
public:
    using Choose = std::function<void(const QString &filter)>;
    static constexpr double heightShare = 0.35;

    SeenFilterSheet(QWidget *window, const QString &current, Choose choose);

    QList<QPushButton *> options() const { return _options; }

private:
    QList<QPushButton *> _options;
};
