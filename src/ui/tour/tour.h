#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

// A scripted walk through the program's screens that saves a picture of the
// window at each stop, for machines without a display (scripts/run there).
// Each stop runs its action, waits until its condition holds (or its time-out
// passes), lets animations settle, then grabs the window.
class Tour : public QObject {
    Q_OBJECT
public:
    struct Stop {
        QString name;
        std::function<void()> action;
        std::function<bool()> ready;   // null: ready at once
        int timeoutMs = 15000;
        int settleMs = 600;
    };

    Tour(QWidget *window, QString folder, QObject *parent = nullptr);

    void add(Stop stop) { m_stops.push_back(std::move(stop)); }
    // Starts the walk; quits the application with 0 when every picture was
    // written, 1 otherwise.
    void start();

    // Stops registered by the screens' libraries, run in registration order.
    static void registerStops(std::function<void(Tour &)> adder);
    static void addRegisteredStops(Tour &tour);

    QWidget *window() const { return m_window; }

private:
    void runStop(size_t index);
    void capture(size_t index);

    QPointer<QWidget> m_window;
    QString m_folder;
    std::vector<Stop> m_stops;
    bool m_failed = false;
};
