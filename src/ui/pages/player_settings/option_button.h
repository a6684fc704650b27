#pragma once

#include "core/repositories/player_settings/item_selection.h"

#include <QAbstractButton>
#include <QColor>

// One choice of a preference row: its label with two blanks on each side on
// a rounded box, pink while its cell holds its value, dark otherwise. It
// follows its cell by itself. A disabled choice is drawn faded and ignores
// presses.
class OptionButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    static constexpr int kCompactHeight = 34; // in the panel over the player
    static constexpr qreal kRadius = 10;

    static QColor selectedColor() { return QColor::fromRgba(0xFFFF437E); }
    static QColor idleColor() { return QColor::fromRgba(0xFF161D27); }

    OptionButton(const ItemSelection &option, int height, QWidget *parent = nullptr);

    const ItemSelection &option() const { return _option; }
    QColor background() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ItemSelection _option;
    int _height;
};
