/*
 * Shows an amount and its currency word as two labels in one row, so that changing or striking out
 * the number leaves the word as it is.
 */
#include "ui/pages/plans/toman_amount.h"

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
    // The toman symbol: the word in small type after the number.
    _symbol = new QLabel(QStringLiteral("تومان"), this);
    _symbol->setObjectName(QStringLiteral("tomanSymbol"));
    _symbol->setTextFormat(Qt::PlainText);
    // Six tenths of the amount's size, but at least 10: 20 gives 12, while 14 gives 8 and is
    // raised to 10. The multiplication comes first because 6 / 10 alone is 0 in integers.
    const int size = qMax(10, style.font.pixelSize() * 6 / 10);
    StyleConstants::style(StyleConstants::Yekan::Light, size, style.color).applyTo(_symbol);
    row->addWidget(_symbol, 0, Qt::AlignVCenter);
}

QString TomanAmount::text() const { return _amount->text(); }

void TomanAmount::setText(const QString &amountText) { _amount->setText(amountText); }

void TomanAmount::setStruckOut(bool struck) {
    // Starts from the label's current font, so that only the strike-out changes.
    QFont font = _amount->font();
    font.setStrikeOut(struck);
    _amount->setFont(font);
}
