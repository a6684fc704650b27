#pragma once

#include "ui/controls/overlay_panel.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class QToolButton;
class TarnActionButton;
class TarnTextField;

// Easy sign-in: a code that the user reads from the service's web site. It
// shows over the whole window on a dimmed backdrop; a tap outside its box or
// its close icon closes it. No captcha is asked.
class EasyLoginPage : public OverlayPanel {
    Q_OBJECT
public:
    explicit EasyLoginPage(QWidget *window);

    // Opens it over `context`'s window.
    static EasyLoginPage *open(QWidget *context);

    TarnTextField *codeField() const { return _code; }
    QToolButton *closeButton() const { return _close; }
    TarnActionButton *activateButton() const { return _activate; }

private:
    QCoro::Task<void> _activateCode();

    TarnTextField *_code;
    QToolButton *_close;
    TarnActionButton *_activate;
    bool _busy = false;
};
