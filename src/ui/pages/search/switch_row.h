#pragma once

#include <QAbstractButton>
#include <QWidget>

// A knob that slides between off (grey) and on (pink).
class SwitchKnob : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchKnob(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {44, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A labelled switch; pressing the row anywhere flips it, as does the knob.
class SwitchRow : public QWidget {
    Q_OBJECT
public:
    SwitchRow(const QString &label, QWidget *parent = nullptr);
    bool isOn() const { return _knob->isChecked(); }
    void setOn(bool on) { _knob->setChecked(on); }
    SwitchKnob *knob() const { return _knob; }

signals:
    void toggled(bool on);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SwitchKnob *_knob;
};
