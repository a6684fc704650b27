/*
 * Keeps a dimmed layer stretched over its window, with a box centred in it or resting on its
 * bottom edge. All geometry is worked out in _place(), which runs again when the window or the
 * layer is resized, when the box's layout asks for it, and when the sheet or height setting
 * changes. The content goes into box() and present() shows the result; closing deletes the panel,
 * so plain pointers to it go stale then.
 */
#include "ui/controls/overlay_panel.h"
#include "ui/navigation/intent_guard.h"

#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

OverlayPanel::OverlayPanel(QWidget *window, double boxWidth) : QWidget(window), _boxWidth(boxWidth) {
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    _box = new QWidget(this);
    _box->setObjectName(QStringLiteral("OverlayBox"));
    _box->setAttribute(Qt::WA_StyledBackground);
    _box->setStyleSheet(QStringLiteral("QWidget#OverlayBox { background: #161D27; border-radius: 16px; }"));
    window->installEventFilter(this);
    _box->installEventFilter(this); // its content may grow or shrink
}

void OverlayPanel::setBottomSheet(bool sheet) {
    _sheet = sheet;
    _box->setStyleSheet(sheet ? QStringLiteral("QWidget#OverlayBox { background: #0B0F14; border-top-left-radius: 20px; "
                                               "border-top-right-radius: 20px; }")
                              : QStringLiteral("QWidget#OverlayBox { background: #161D27; border-radius: 16px; }"));
    _place();
}

void OverlayPanel::setBoxHeightShare(double share) {
    _heightShare = share;
    _place();
}

void OverlayPanel::present() {
    // The caller may still use its pointer when this returns, so a refused panel is hidden now and
    // deleted later from the event loop.
    if (!IntentGuard::accept()) { // the second half of a double click: one panel is enough
        hide();
        deleteLater();
        return;
    }
    _place();
    show();
    raise();
    // Keys go to the panel (and its fields), not to the screen beneath.
    if (!isAncestorOf(QApplication::focusWidget())) {
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    }
}

void OverlayPanel::keyPressEvent(QKeyEvent *event) {
    // Esc cancels, as a tap outside does.
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OverlayPanel::mousePressEvent(QMouseEvent *event) {
    if (_tapOutsideCloses && !_box->geometry().contains(event->position().toPoint()))
        close();
    event->accept();
}

void OverlayPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 150));
}

bool OverlayPanel::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == parentWidget() && event->type() == QEvent::Resize) ||
        (watched == _box && event->type() == QEvent::LayoutRequest))
        _place();
    return QWidget::eventFilter(watched, event);
}

void OverlayPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _place();
}

void OverlayPanel::_place() {
    // Resizing a visible panel re-enters this method through resizeEvent(); the geometry check
    // ends that recursion, because the second pass finds the sizes equal.
    if (QWidget *window = parentWidget(); window && geometry() != window->rect())
        setGeometry(window->rect());
    // In a window 1000 wide, 0.9 gives 900 and 480 stays 480; a result under 320 is raised to 320.
    const int width = _boxWidth <= 1.0 ? qRound(this->width() * _boxWidth) : qRound(_boxWidth);
    _box->setFixedWidth(qMax(320, width));
    QLayout *layout = _box->layout();
    int wanted = _box->sizeHint().height();
    if (_heightShare > 0)
        wanted = qRound(height() * _heightShare);
    else if (layout) {
        // Activating the layout first makes the hints below reflect content that has just changed.
        layout->activate();
        wanted = qMax(layout->totalMinimumSize().height(), layout->totalSizeHint().height());
        if (layout->hasHeightForWidth())
            wanted = qMax(wanted, layout->totalHeightForWidth(_box->width()));
    }
    _box->setFixedHeight(qMin(wanted, qMax(1, height())));
    // With a panel 800 high and a box of 300, y is 500 for a sheet and 250 otherwise.
    const int y = _sheet ? height() - _box->height() : (height() - _box->height()) / 2;
    _box->move((this->width() - _box->width()) / 2, qMax(0, y));
}

#include "moc_overlay_panel.cpp"
