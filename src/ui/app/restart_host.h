#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

// A subtree that can be thrown away and built anew: the app restart rebuilds
// every view below it, while the state container above it lives on.
class RestartHost : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(QWidget *parent)>;

    explicit RestartHost(Builder builder, QWidget *parent = nullptr);

    // Discards the current subtree and builds a new one. Safe to call from
    // inside the subtree: the old views are deleted once control returns to
    // the event loop.
    void rebuild();

    QWidget *child() const { return m_child; }
    int generation() const { return m_generation; }

signals:
    void rebuilt();

private:
    Builder m_builder;
    QPointer<QWidget> m_child;
    int m_generation = 0;
};
