#pragma once

#include <QString>
#include <QVariantAnimation>
#include <QWidget>

// The app-wide progress indicator: a white box with a black circular
// indicator (and an optional text) in the middle of the window. It never takes
// pointer input, so the user can go on working beneath it.
class BusyOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int indicatorSize = 45;
    static constexpr int cornerRadius = 10;

    explicit BusyOverlay(QWidget *parent = nullptr);

    void showBusy(const QString &text = {});
    // Fades out, as the client does when a call ends.
    void dismiss();
    bool isBusy() const { return m_busy; }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect boxRect() const;

    bool m_busy = false;
    QString m_text;
    qreal m_opacity = 0;
    QVariantAnimation m_spin;
    QVariantAnimation m_fade;
};
