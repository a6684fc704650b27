#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The root message area: code without a screen of its own (the API client's
// failure handling) shows its message bar through whatever presenter the
// app shell installed. Without one the message is skipped.
class RootMessageRegistry {
public:
    using Presenter = std::function<void(const QString &text)>;

    // The presenter stays installed while `owner` lives (or until replaced).
    static void install(QObject *owner, Presenter presenter);
    static void uninstall(QObject *owner);
    static bool installed();

    // Shows the text; returns false when no presenter is installed.
    static bool show(const QString &text);
};
