#pragma once

#include <QObject>
#include <QString>

// State of the app-wide busy overlay. Screens show it right before an API
// call; the API client and the list controllers dismiss it when the call
// ends. The app shell draws it (and lets pointer input through).
class BusyIndicator : public QObject {
    Q_OBJECT
public:
    static BusyIndicator &instance();

    void show(const QString &text = QString());
    void dismiss();

    bool isShowing() const { return _showing; }
    QString text() const { return _text; }

signals:
    void changed();

private:
    using QObject::QObject;
    bool _showing = false;
    QString _text;
};
