#pragma once

#include "route_settings.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QStackedLayout;

// The route stack of the root view. The top route fills the view; routes
// beneath it stay alive, as they were, until popped.
class RouteNavigator : public QWidget {
    Q_OBJECT
public:
    explicit RouteNavigator(QWidget *parent = nullptr);

    // The navigator that holds `widget`, or null.
    static RouteNavigator *of(const QWidget *widget);

    void push(const QString &name, const QVariantMap &arguments = {});
    // Replaces the top route (the replaced screen is destroyed).
    void pushReplacement(const QString &name, const QVariantMap &arguments = {});
    // Replaces the route whose screen is `screen`, only while it is still the
    // top route; returns whether it did. Screens use this to leave themselves.
    bool replaceIfCurrent(const QWidget *screen, const QString &name, const QVariantMap &arguments = {});
    bool pop();
    // Replaces the whole stack with the route `name`, only while `screen` is
    // the top route; returns whether it did. For going back to the start.
    bool restartWith(const QWidget *screen, const QString &name, const QVariantMap &arguments = {});

    int depth() const { return static_cast<int>(m_entries.size()); }
    QString currentName() const;
    QWidget *currentScreen() const;
    QStringList names() const;

signals:
    void routeChanged(const QString &name);

private:
    struct Entry {
        RouteSettings settings;
        QPointer<QWidget> screen;
    };
    void showTop();
    void dropTop();

    QStackedLayout *m_layout;
    std::vector<Entry> m_entries;
};
