#pragma once

#include <QCheckBox>

// The list's check box: a rounded square that fills pink with a white tick
// when checked, then its text (if any) in reading order.
class TickBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TickBox(const QString &text = QString(), QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
