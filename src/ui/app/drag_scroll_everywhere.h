#pragma once

#include <QObject>

// The program's scroll behaviour reaches every scrollable view, not only the
// ones a screen remembered to set up: each scroll area gets it when it is
// first polished (text editors keep the mouse for selecting text). A view
// that must not be dragged sets the property "noDragScroll". Installed once
// on the application.
class DragScrollEverywhere : public QObject {
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
