/*
 * Shows texts one at a time in a bar over the window's bottom edge. showMessage() puts each text
 * in a queue, and the single-shot timer serves as both display clock and busy flag: while it runs,
 * new texts wait. Its timeout hides the bar and lets _showNext() take the next text. The bar
 * presents the registry's messages from its constructor to its destructor, and an event filter on
 * the window keeps it in place.
 */
#include "ui/feedback/root_message_area.h"

#include "core/state/root_message_registry.h"
#include "ui/style/style_constants.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

RootMessageArea::RootMessageArea(QWidget *window) : QWidget(window) {
    setObjectName(QStringLiteral("RootMessageArea"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    _label = new QLabel(this);
    _label->setWordWrap(true);
    _label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    StyleConstants::style(StyleConstants::Yekan::Regular, 14).applyTo(_label);
    layout->addWidget(_label);
    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    connect(_timer, &QTimer::timeout, this, [this]() {
        hide();
        _label->clear();
        _showNext();
    });
    hide();
    // A child widget is not told when its parent is resized, so the bar watches the window's
    // events. The window must not be null.
    window->installEventFilter(this);
    // Registered last, because a message needs the label and timer to exist.
    RootMessageRegistry::install(this, [this](const QString &text) { showMessage(text); });
}

// The registered callback holds a bare pointer to this object, so it has to be withdrawn before
// the object goes.
RootMessageArea::~RootMessageArea() {
    RootMessageRegistry::uninstall(this);
}

// Equal texts are not merged. Three messages sent at once appear at about 0, 2 and 4 seconds, and
// pendingCount() is 2 right after, since the shown text has already left the queue.
void RootMessageArea::showMessage(const QString &text) {
    _queue << text;
    if (!_timer->isActive())
        _showNext();
}

QString RootMessageArea::currentText() const {
    return isVisible() ? _label->text() : QString();
}

void RootMessageArea::_showNext() {
    if (_queue.isEmpty())
        return;
    _label->setText(_queue.takeFirst());
    // The text must be set first, as the height depends on how it wraps. raise() then lifts the
    // bar above siblings added since it was last shown.
    _place();
    show();
    raise();
    _timer->start(kDisplayMs);
}

void RootMessageArea::_place() {
    const QWidget *window = parentWidget();
    // A window 800 wide gives a bar of 768; one narrower than the two margins gives 0 rather than
    // a negative width.
    const int width = qMax(0, window->width() - 2 * kMarginH);
    const int height =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    // In a window 600 high, a bar of 48 starts at y = 600 - 32 - 48 = 520.
    setGeometry(kMarginH, window->height() - kMarginBottom - height, width, height);
}

void RootMessageArea::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(StyleConstants::pink());
    painter.drawRoundedRect(rect(), kRadius, kRadius);
}

bool RootMessageArea::eventFilter(QObject *watched, QEvent *event) {
    // A hidden bar can skip this, because _showNext() places it again before showing it.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        _place();
    return QWidget::eventFilter(watched, event);
}

#include "moc_root_message_area.cpp"
