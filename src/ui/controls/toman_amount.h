#pragma once

#include "ui/style/text_style.h"

#include <QWidget>

class QLabel;

// An amount of money as the screens show it: the amount text (already
// formatted) followed by the toman symbol, on one line.
class TomanAmount : public QWidget {
    Q_OBJECT
public:
    TomanAmount(const QString &amountText, const TextStyle &style, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &amountText);
    QLabel *amountLabel() const { return _amount; }
    // The amount struck through (an older price).
    void setStruckOut(bool struck);

private:
    QLabel *_amount;
    QLabel *_symbol;
};
