#pragma once

#include <QTimer>
#include <QWidget>

// A short text over the picture ("مکث", "۱۰ ثانیه جلو", "صدا ۹۰٪") that says
// what a key did while the controls are hidden, and fades away by itself.
class PlayerKeyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit PlayerKeyIndicator(QWidget *parent = nullptr);

    // Shows the text centred in the upper third of the parent for a moment.
    void indicate(const QString &text);
    QString text() const { return _text; }

    void setDurationForTesting(int ms) { _timer.setInterval(ms); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _text;
    QTimer _timer;
};
