/*
 * Builds a row of two labels, the amount and its symbol, and lets the amount's text and
 * strike-through change afterwards. The symbol is sized and coloured once, in the constructor, so
 * later calls touch only the amount.
 */
#include "ui/controls/toman_amount.h"

#include "ui/controls/brand_mark.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>

TomanAmount::TomanAmount(const QString &amountText, const TextStyle &style, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TomanAmount"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    _amount = new QLabel(amountText, this);
    _amount->setObjectName(QStringLiteral("amount"));
    _amount->setTextFormat(Qt::PlainText);
    style.applyTo(_amount);
    row->addWidget(_amount, 0, Qt::AlignVCenter);
    // The toman symbol after the number, in the amount's colour, about as
    // tall as its digits.
    const int pixels = style.font.pixelSize() > 0 ? style.font.pixelSize() : 14;
    // Nine tenths of the font's pixel size, cut to whole pixels and never under 12: 20 gives 18,
    // the fallback 14 gives 12.
    _symbol = BrandMark::label(BrandMark::toman(), qMax(12, pixels * 9 / 10), this, style.color);
    _symbol->setObjectName(QStringLiteral("tomanSymbol"));
    row->addWidget(_symbol, 0, Qt::AlignVCenter);
}

QString TomanAmount::text() const { return _amount->text(); }

void TomanAmount::setText(const QString &amountText) { _amount->setText(amountText); }

void TomanAmount::setStruckOut(bool struck) {
    // Starts from the label's current font, so the style's family and size stay.
    QFont font = _amount->font();
    font.setStrikeOut(struck);
    _amount->setFont(font);
}

#include "moc_toman_amount.cpp"
