#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <functional>

// The standard filled button: 50 high, the given width, rounded corners, a
// white label and an optional icon after it ("assets/images/<name>.svg").
// Without an action the button is inert: it neither reacts to the pointer nor
// takes focus, and it keeps its look.
class TarnActionButton : public QAbstractButton {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    static constexpr int kHeight = 50;
    static constexpr int kLeftMargin = 8; // free space on the button's left side
    static constexpr int kPadding = 16;
    static constexpr int kIconGap = 8;
    static constexpr qreal kRadius = 16;

    TarnActionButton(const QString &label, const QString &iconName, const QColor &background, int width,
                     Action action = {}, QWidget *parent = nullptr);

    QString label() const { return text(); }
    QString iconName() const { return _iconName; }
    QColor background() const { return _background; }
    void setBackground(const QColor &color);
    // The button's own width, without the margin.
    int buttonWidth() const { return _width; }
    void setButtonWidth(int width);

    bool hasAction() const { return bool(_action); }
    void setAction(Action action);

    // The painted area of the button inside the widget (the margin excluded).
    QRect buttonRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void _refreshIcon();
    void _applyActionState();

    QString _iconName;
    QColor _background;
    int _width;
    Action _action;
    QPixmap _icon;
    QSize _iconSize;
    bool _keyboardFocus = false; // focus ring only when reached by keyboard
};
