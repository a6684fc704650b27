#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <QCoro/QCoroTask>

class QWidget;

// Remembers the window's size, place and maximised state between runs, in
// the program's store under "windowGeometry". A saved place is fitted into
// the screen as it is now (a screen may have gone or shrunk since); full
// screen is not remembered.
class WindowGeometryMemory : public QObject {
    Q_OBJECT
public:
    static inline const QString storeKey = QStringLiteral("windowGeometry");

    explicit WindowGeometryMemory(QWidget *window, QObject *parent = nullptr);

    // Reads the saved geometry and applies it; then follows the window's changes.
    QCoro::Task<void> restore();

    // A saved frame fitted into the available area: never smaller than the
    // minimum (nor larger than the area), moved inside it.
    static QRect fitted(const QRect &saved, const QRect &available, const QSize &minimum);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save();

    QPointer<QWidget> _window;
    QTimer _saveTimer;
    bool _following = false;
};
