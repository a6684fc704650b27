/*
 * Builds the small widgets the artists screens have in common and keeps their look in one place.
 * Labels start from plainLabel, and callers may apply another style on top. Choice buttons carry
 * their state in a "chosen" property, which setChosen writes together with the colours and
 * isChosen reads back.
 */
#include "ui/pages/casts/cast_page_parts.h"

#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The label and rule belong to the parent widget, but the returned layout has no owner yet; the
// caller must add it to a layout or set it on a widget.
QLayout *CastPageParts::titleWithRule(const QString &title, QWidget *parent) {
    auto *column = new QVBoxLayout();
    column->setSpacing(6);
    auto *label = plainLabel(title, parent);
    label->setObjectName(QStringLiteral("screenTitle"));
    StyleConstants::textHeader().applyTo(label);
    column->addWidget(label, 0, Qt::AlignLeading);
    auto *rule = new QWidget(parent);
    rule->setObjectName(QStringLiteral("titleRule"));
    rule->setFixedSize(36, 3);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 1px;").arg(StyleConstants::pink().name()));
    column->addWidget(rule, 0, Qt::AlignLeading);
    return column;
}

void CastPageParts::addShowLabel(QHBoxLayout *row, QWidget *parent) {
    // A sort symbol: three bars, longest first.
    auto *symbol = new QWidget(parent);
    symbol->setObjectName(QStringLiteral("sortSymbol"));
    symbol->setFixedSize(18, 14);
    auto *bars = new QVBoxLayout(symbol);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(3);
    for (int w : {18, 12, 6}) {
        auto *bar = new QWidget(symbol);
        bar->setFixedSize(w, 2);
        bar->setAttribute(Qt::WA_StyledBackground);
        bar->setStyleSheet(QStringLiteral("background: white; border-radius: 1px;"));
        bars->addWidget(bar, 0, Qt::AlignLeading);
    }
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto *show = plainLabel(QStringLiteral("نمایش"), parent);
    StyleConstants::textSubTitleBold().applyTo(show);
    row->addWidget(show);
}

QPushButton *CastPageParts::choiceButton(const QString &text, QWidget *parent) {
    auto *b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(StyleConstants::textSubTitle().font);
    // Gives a new button its colours and a defined state from the start.
    setChosen(b, false);
    return b;
}

// Property and colours change together, so change the state only through here. Both looks have a 1
// px border and equal padding, which keeps the button's size steady when it is toggled.
void CastPageParts::setChosen(QPushButton *button, bool chosen) {
    button->setProperty("chosen", chosen);
    button->setStyleSheet(
        QStringLiteral(
            "QPushButton { color: white; background: %1; border: 1px solid %2; border-radius: 12px; "
            "padding: 6px 14px; }")
            .arg(chosen ? StyleConstants::pink().name() : QStringLiteral("#161D27"),
                 chosen ? StyleConstants::pink().name() : QStringLiteral("#303032")));
}

bool CastPageParts::isChosen(const QPushButton *button) {
    // A null button, or one that never went through setChosen, counts as not chosen.
    return button && button->property("chosen").toBool();
}

QLabel *CastPageParts::plainLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    // Keeps Qt from reading markup in the text, so a name containing tags is shown letter for
    // letter.
    label->setTextFormat(Qt::PlainText);
    StyleConstants::textSubTitle().applyTo(label);
    return label;
}
