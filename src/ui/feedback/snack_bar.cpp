/*
 * Puts a coloured message box over a window and removes it after a set time. The constructor does
 * all the work: it builds the row, fixes the size, places and shows the bar and starts the
 * countdown, so creating one is enough to display it. After that the event filter follows the
 * window's resizes through _place(), and paintEvent() draws the rounded background.
 */
#include "ui/feedback/snack_bar.h"

#include "ui/style/style_constants.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

SnackBar::SnackBar(QWidget *window, const QString &message, const QColor &color, QWidget *action, bool atTop,
                   int durationMs)
    : QWidget(window), _color(color), _atTop(atTop), _durationMs(durationMs) {
    setObjectName(QStringLiteral("SnackBar"));
    // Frees the bar as well when it is closed before its time is up.
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    setFixedWidth(kWidth);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kPaddingH, kPaddingV, kPaddingH, kPaddingV);
    row->setSpacing(8);
    _label = new QLabel(message, this);
    _label->setWordWrap(true);
    _label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    StyleConstants::style(StyleConstants::Yekan::Bold, 14).applyTo(_label);
    row->addWidget(_label, 1);
    if (action) {
        // The action becomes a child of the bar and is deleted with it, so callers must not keep
        // using it afterwards.
        action->setParent(this);
        row->addWidget(action, 0, Qt::AlignVCenter);
    }

    // The width never changes, so the wrapped height can be worked out once. It has to be set
    // before _place(), which reads height(); sizeHint() serves when the layout reports no height
    // for the width.
    setFixedHeight(heightForWidth(kWidth) > 0 ? heightForWidth(kWidth) : sizeHint().height());
    window->installEventFilter(this);
    _place();
    show();
    raise();
    // With the bar as context, the pending call is dropped if the bar is deleted earlier.
    QTimer::singleShot(durationMs, this, &QObject::deleteLater);
}

QString SnackBar::message() const {
    return _label->text();
}

void SnackBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_color);
    painter.drawRoundedRect(rect(), kRadius, kRadius);
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        _place();
    return QWidget::eventFilter(watched, event);
}

void SnackBar::_place() {
    const QWidget *window = parentWidget();
    // In a window 600 high, a bar of 40 sits at y = 600 - 16 - 40 = 544; at the top y is 16 at any
    // window height.
    const int y = _atTop ? kMargin : window->height() - kMargin - height();
    move(kMargin, y); // physical left, whatever the layout direction
}

#include "moc_snack_bar.cpp"
