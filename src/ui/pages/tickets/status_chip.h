#pragma once

#include <QColor>
#include <QWidget>

// A ticket's status: its text and border in the status colour, on the same
// colour at 20 % opacity.
class StatusChip : public QWidget {
    Q_OBJECT
public:
    StatusChip(const QString &text, const QColor &color, QWidget *parent = nullptr);

    QString text() const { return _text; }
    QColor color() const { return _color; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _text;
    QColor _color;
};
