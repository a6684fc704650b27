/*
 * Opens and closes a block of content, built on demand, by animating the maximumHeight of the
 * widget that holds it. setOpen picks the end height, and sizeHint and heightForWidth report the
 * content's height cut at the current limit, so the surrounding layout follows each step. The
 * content is placed by hand at its full height, and an event filter on it passes its own height
 * changes outward.
 */
#include "ui/pages/download_picker/collapsible_body.h"

#include <QEvent>
#include <QLayout>
#include <QPropertyAnimation>

CollapsibleBody::CollapsibleBody(Build build, QWidget *parent)
    : QWidget(parent), _build(std::move(build)),
      _animation(new QPropertyAnimation(this, "maximumHeight", this)) {
    setObjectName(QStringLiteral("collapsibleBody"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMaximumHeight(0);
    _animation->setDuration(kDurationMs);
    _animation->setEasingCurve(QEasingCurve::InOutCubic);
    // Runs only when the animation reaches its end: stop() halfway does not emit finished, so an
    // interrupted closing cannot hide a part that has since been reopened.
    connect(_animation, &QPropertyAnimation::finished, this, [this] {
        if (_open)
            setMaximumHeight(QWIDGETSIZE_MAX); // the content may grow later (a nested part opens)
        else
            hide();
    });
    hide();
}

void CollapsibleBody::setOpen(bool open, bool animate) {
    if (open == _open)
        return;
    _open = open;
    _animation->stop();
    if (open && !_content) {
        _content = _build ? _build(this) : new QWidget(this);
        _content->installEventFilter(this);
        _placeContent();
        _content->show();
    }
    // Read before show(): a hidden part starts from 0, while one reversed halfway, say at 120 of
    // 300, goes on from 120 without a jump.
    const int from = isVisible() ? height() : 0;
    const int to = open ? _contentHeight(_openWidth()) : 0;
    if (open)
        show();
    // Ends in the same state as the finished handler: no height limit when open, hidden when
    // closed.
    if (!animate) {
        setMaximumHeight(open ? QWIDGETSIZE_MAX : 0);
        setVisible(open);
        updateGeometry();
        return;
    }
    _animation->setStartValue(from);
    _animation->setEndValue(to);
    _animation->start();
}

bool CollapsibleBody::isSettled() const {
    return _animation->state() == QAbstractAnimation::Stopped;
}

QSize CollapsibleBody::sizeHint() const {
    const int width = _content ? _content->sizeHint().width() : 0;
    return {width, qMin(maximumHeight(), _contentHeight(this->width()))};
}

int CollapsibleBody::heightForWidth(int width) const {
    return qMin(maximumHeight(), _contentHeight(width));
}

bool CollapsibleBody::eventFilter(QObject *watched, QEvent *event) {
    // A change inside the content (a nested part opening) changes this part's height too.
    if (watched == _content && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        _placeContent();
    }
    return QWidget::eventFilter(watched, event);
}

void CollapsibleBody::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _placeContent();
}

int CollapsibleBody::_contentHeight(int width) const {
    if (!_content)
        return 0;
    // Settles pending layout changes first, so the size hints read below are current.
    if (QLayout *layout = _content->layout())
        layout->activate();
    const int wanted =
        _content->hasHeightForWidth() ? _content->heightForWidth(width) : _content->sizeHint().height();
    return qMax(wanted, _content->minimumSizeHint().height());
}

int CollapsibleBody::_openWidth() const {
    // Before its first layout a hidden part has no width of its own: take the room its parent gives it.
    if (isVisible() && width() > 0)
        return width();
    QWidget *parent = parentWidget();
    if (!parent)
        return width();
    const QMargins margins = parent->layout() ? parent->layout()->contentsMargins() : QMargins();
    return qMax(0, parent->width() - margins.left() - margins.right());
}

void CollapsibleBody::_placeContent() {
    if (!_content)
        return;
    const int width = this->width() > 0 ? this->width() : _openWidth();
    _content->setGeometry(0, 0, width, _contentHeight(width));
}

#include "moc_collapsible_body.cpp"
