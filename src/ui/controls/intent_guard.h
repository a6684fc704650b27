#pragma once

#include <QObject>

// One user intent is one action. A double click is two clicks to Qt, and a
// button that opens, pays, sends or navigates would act twice on it (two
// payments, two players). Every such action asks `IntentGuard::accept()`
// first: it refuses an action started by a mouse click that follows the
// click of the last accepted action within the double-click interval, by the
// events' own time stamps, so the two halves of one double click act once.
//
// Actions run outside any click (a test's `click()`, a key, a timer) and
// nested actions of the same click (a tile and the navigator it calls) are
// never refused.
class IntentGuard : public QObject {
    Q_OBJECT
public:
    static IntentGuard &instance();
    // Whether the action asked for now may run; records it when it may.
    static bool accept();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    IntentGuard();
    bool acceptNow();

    bool _clickSeen = false;     // a mouse button event has been seen
    quint64 _clickStamp = 0;     // time stamp of the latest mouse button event
    bool _accepted = false;      // an action was accepted during a click
    quint64 _acceptedStamp = 0;  // that click's time stamp
};
