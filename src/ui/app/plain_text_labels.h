#pragma once

#include <QObject>

// Every label shows its text as plain text unless it was explicitly made a
// rich-text label: a title, a name or a comment that happens to start with
// markup must show that markup as characters, never render it (styled, huge,
// or loading a file). Installed once on the application.
class PlainTextLabels : public QObject {
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
