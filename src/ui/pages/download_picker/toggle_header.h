#pragma once

#include <QAbstractButton>

// The header of a section, season or quality row: a tap anywhere on it (or
// space and enter when it has the keyboard focus) opens or closes its part.
// It holds its own row of texts, tags and the arrow.
class ToggleHeader : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleHeader(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool _hovered = false;
};
