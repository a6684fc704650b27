#pragma once

#include <QObject>
#include <QTimer>

// One user intent is one action. A double click is two clicks to Qt, and a
// button that opens, pays, sends or navigates would act twice on it (two
// payments, two players). Such actions ask `IntentGuard::accept()` first,
// and so do the places every navigation passes through (the route stack,
// the shell's screen stack, its dialogs): an action started by the second
// click of a double click, while the first click's action was accepted, is
// refused. The clicks are told apart by their events' own time stamps.
//
// Actions run outside a click (a test's `click()`, a key, a timer, an answer
// that arrived later) and nested actions of the same click (a tile and the
// navigation it asks for, also a moment later) are never refused.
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

    bool _inClick = false;      // a mouse button event was handled a moment ago
    QTimer _clickEnd;           // clears `_inClick`
    quint64 _clickStamp = 0;    // time stamp of the latest mouse button event
    bool _accepted = false;     // an action was accepted during a click
    quint64 _acceptedStamp = 0; // that click's time stamp
};
