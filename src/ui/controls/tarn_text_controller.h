#pragma once

#include <QObject>
#include <QString>

// The text of one or more TarnTextField controls. Screens that show the same
// value in two forms (the sign-in and the registration e-mail) share one
// controller; a field without one makes its own.
class TarnTextController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit TarnTextController(QObject *parent = nullptr);
    explicit TarnTextController(const QString &text, QObject *parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString &text);
    void clear() { setText(QString()); }

signals:
    void textChanged(const QString &text);

private:
    QString _text;
};
