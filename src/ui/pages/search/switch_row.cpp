/*
 * Draws an on/off knob and puts it in a labelled row. The checked state lives in the knob alone:
 * clicks on the knob, clicks on the row and setOn all change it there, and its toggled signal is
 * passed on as the row's own.
 */
#include "ui/pages/search/switch_row.h"

#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

SwitchKnob::SwitchKnob(QWidget *parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void SwitchKnob::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? StyleConstants::pink().darker(140) : StyleConstants::inactiveGrey());
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // On sits at the end of the reading direction, as switches do in a right-to-left layout.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Checked in a right-to-left layout, or unchecked in a left-to-right one, puts the knob left.
    // At 44 by 24 its diameter is 22, so x is 1 or 21.
    const bool atLeft = isChecked() == rtl;
    const qreal d = height() - 2;
    const QRectF knob(atLeft ? 1 : width() - d - 1, 1, d, d);
    p.setBrush(isChecked() ? StyleConstants::pink() : StyleConstants::dottedGrey());
    p.drawEllipse(knob);
}

SwitchRow::SwitchRow(const QString &label, QWidget *parent) : QWidget(parent), _knob(new SwitchKnob(this)) {
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    auto *text = new QLabel(label, this);
    text->setTextFormat(Qt::PlainText);
    StyleConstants::textSubTitle().applyTo(text);
    row->addWidget(text);
    row->addStretch(1);
    row->addWidget(_knob);
    connect(_knob, &QAbstractButton::toggled, this, &SwitchRow::toggled);
}

void SwitchRow::mouseReleaseEvent(QMouseEvent *event) {
    // A release outside the row cancels the click. The knob handles its own clicks, so they do not
    // flip it twice.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        _knob->toggle();
    QWidget::mouseReleaseEvent(event);
}

#include "moc_switch_row.cpp"
