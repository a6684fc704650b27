#pragma once

#include "ui/controls/overlay_panel.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <QLabel>
class QVariantAnimation;
class QVBoxLayout;
class StateNotifier;

// The user's notices in a dialog over the window (a tap outside closes it).
// Unread notices pulse in red and are marked as read when clicked.
class NotificationsPage : public OverlayPanel {
    Q_OBJECT
public:
    explicit NotificationsPage(QWidget *window);
    static NotificationsPage *open(QWidget *context);

    QList<QWidget *> cards() const;
    QLabel *banner() const { return _banner; }
    // The pulse: fade 0.4..1.0 and scale 0.95..1.05, back and forth every 2 s.
    double fade() const;
    double scale() const;

    QCoro::Task<void> markRead(QString id);

private:
    void _rebuild();

    QVariantAnimation *_pulse;
    QPointer<StateNotifier> _watched;
    QVBoxLayout *_body;
    QPointer<QWidget> _content;
    QPointer<QLabel> _banner;
};
