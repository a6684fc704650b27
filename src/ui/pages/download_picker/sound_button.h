#pragma once

#include <QAbstractButton>

// A square button with a music note: the separate audio file of a version.
class SoundButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 40;

    explicit SoundButton(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool _hovered = false;
};
