/*
 * Collects a short digit code from the keyboard and paints it by hand as a row of boxes, with no
 * inner line edit. Typed digits go through _append, which reveals the newest one and starts the
 * timer that hides it again. Changes to the digits are announced with textChanged, and Enter sends
 * submitted.
 */
#include "ui/controls/code_boxes_field.h"

#include "ui/style/style_constants.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

CodeBoxesField::CodeBoxesField(QWidget *parent) : QWidget(parent), _mask(new QTimer(this)) {
    setObjectName(QStringLiteral("CodeBoxesField"));
    setFocusPolicy(Qt::StrongFocus);
    setLayoutDirection(Qt::LeftToRight);
    setFixedSize(sizeHint());
    _mask->setSingleShot(true);
    _mask->setInterval(kRevealMs);
    connect(_mask, &QTimer::timeout, this, [this] {
        _revealed = -1;
        update();
    });
}

// Digits set from code are never revealed, so a masked field shows them as dots at once.
// textChanged is emitted even when the text ends up the same.
void CodeBoxesField::setText(const QString &text) {
    _digits.clear();
    _revealed = -1;
    for (QChar c : text)
        if (c.isDigit() && _digits.size() < kLength)
            _digits.append(c);
    update();
    emit textChanged(_digits);
}

bool CodeBoxesField::isRevealed(int index) const { return index == _revealed; }

void CodeBoxesField::_append(QChar digit) {
    if (_digits.size() >= kLength)
        return;
    _digits.append(digit);
    // Only one index is held, so typing the next digit masks the previous one immediately, and
    // restarting the timer gives the new digit its full time.
    _revealed = int(_digits.size()) - 1;
    _mask->start();
    update();
    emit textChanged(_digits);
}

void CodeBoxesField::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Sent whatever the number of digits, even none, so the receiver has to check the length.
        emit submitted(_digits);
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        if (!_digits.isEmpty()) {
            _digits.chop(1);
            _revealed = -1;
            update();
            emit textChanged(_digits);
        }
        return;
    }
    // One key event can carry several characters, and each digit among them is added. An event
    // without digits goes to the base class, so that other keys can still reach the parent.
    bool taken = false;
    for (QChar c : event->text())
        if (c.isDigit()) {
            // Persian and Arabic-Indic digits count as their Latin values.
            _append(QChar(u'0' + c.digitValue()));
            taken = true;
        }
    if (!taken)
        QWidget::keyPressEvent(event);
}

void CodeBoxesField::mousePressEvent(QMouseEvent *event) {
    setFocus();
    QWidget::mousePressEvent(event);
}

void CodeBoxesField::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(StyleConstants::textSemiHeader().font);
    for (int i = 0; i < kLength; ++i) {
        const QRectF box(i * 56 + 0.5, 0.5, 47, 47); // 48 by 48, 8 apart
        // The highlighted box is the next one to fill; with all five digits in, the index is held
        // at 4 so that the last box stays marked.
        const bool current = hasFocus() && i == qMin(int(_digits.size()), kLength - 1);
        painter.setPen(QPen(current ? StyleConstants::pink() : StyleConstants::fieldOutline(), 1.5));
        painter.setBrush(QColor::fromRgba(0xFF0D1117));
        painter.drawRoundedRect(box, 8, 8);
        if (i < _digits.size()) {
            painter.setPen(_digitColor);
            const bool shown = !_masked || i == _revealed;
            painter.drawText(box, Qt::AlignCenter, shown ? QString(_digits[i]) : QStringLiteral("•"));
        }
    }
}

void CodeBoxesField::setMasked(bool masked) {
    _masked = masked;
    update();
}

void CodeBoxesField::setDigitColor(const QColor &color) {
    _digitColor = color;
    update();
}

#include "moc_code_boxes_field.cpp"
