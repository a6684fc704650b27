/*
 * Shows a text either cut or whole, with both the label and the button caption derived from one
 * expanded flag. The button exists only for a text over the limit, so its presence also tells the
 * other methods whether there is anything to expand. A click flips the flag through setExpanded(),
 * which rewrites the label and then animates its height.
 */
#include "ui/controls/expandable_text.h"

#include "ui/style/style_constants.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

ExpandableText::ExpandableText(const QString &text, int maxLength, QWidget *parent)
    : QWidget(parent), _text(text), _maxLength(maxLength), _label(new QLabel(this)) {
    setObjectName(QStringLiteral("ExpandableText"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    _label->setWordWrap(true);
    _label->setAlignment(Qt::AlignJustify | Qt::AlignTop);
    StyleConstants::textSubTitle().applyTo(_label);
    column->addWidget(_label);
    if (_text.size() > _maxLength) {
        _toggle = new QPushButton(this);
        _toggle->setObjectName(QStringLiteral("expandToggle"));
        _toggle->setFont(StyleConstants::textCaptionBold().font);
        _toggle->setCursor(Qt::PointingHandCursor);
        _toggle->setStyleSheet(QStringLiteral("QPushButton { color: #FF437E; background: transparent; border: none; "
                                              "padding: 0; text-align: right; }"));
        connect(_toggle, &QPushButton::clicked, this, [this] { setExpanded(!_expanded); });
        column->addWidget(_toggle, 0, Qt::AlignLeading);
    }
    _show();
}

void ExpandableText::setExpanded(bool expanded) {
    // A text without a button is already whole, so asking to expand it leaves the flag false.
    if (expanded == _expanded || !_toggle)
        return;
    _expanded = expanded;
    // Read before _show() changes the text, because the animation starts from the old height.
    const int from = _label->height();
    _show();
    // The text's height changes smoothly.
    const int to = _label->heightForWidth(_label->width() > 0 ? _label->width() : 400);
    auto *animation = new QPropertyAnimation(_label, "maximumHeight", this);
    animation->setDuration(300);
    animation->setStartValue(from);
    animation->setEndValue(qMax(to, 1));
    // Lifts the cap once the animation ends, so the label can grow again when a narrower width
    // needs more lines.
    connect(animation, &QPropertyAnimation::finished, _label, [this] { _label->setMaximumHeight(QWIDGETSIZE_MAX); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QString ExpandableText::shownText() const { return _label->text(); }

void ExpandableText::_show() {
    // With a limit of 100, a text of 100 characters stays whole and one of 101 is cut to 100 plus
    // the dots.
    const bool cut = _text.size() > _maxLength && !_expanded;
    _label->setText(cut ? _text.left(_maxLength) + QStringLiteral("...") : _text);
    if (_toggle)
        _toggle->setText(_expanded ? QStringLiteral("نمایش کمتر") : QStringLiteral("نمایش بیشتر"));
}

#include "moc_expandable_text.cpp"
