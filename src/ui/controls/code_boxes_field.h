#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// Boxes for a verification code, written left to right. Only digits are
// taken (Persian and Arabic-Indic digits as their Latin values). A masked
// field shows each digit for half a second and then a dot.
class CodeBoxesField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLength = 5;
    static constexpr int kRevealMs = 500;

    explicit CodeBoxesField(QWidget *parent = nullptr);
    void setMasked(bool masked);
    // Digits in this colour instead of white (an unmasked field).
    void setDigitColor(const QColor &color);
    QString text() const { return _digits; }
    void setText(const QString &text); // keeps its digits only, at most five
    // Whether the digit at `index` is still shown (not yet masked).
    bool isRevealed(int index) const;
    QSize sizeHint() const override { return {kLength * 56 - 8, 48}; }

signals:
    void textChanged(const QString &text);
    // Enter was pressed in the field.
    void submitted(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void _append(QChar digit);

    QString _digits;
    bool _masked = true;
    QColor _digitColor = Qt::white;
    int _revealed = -1; // index of the digit still shown, -1 when none
    QTimer *_mask;
};

