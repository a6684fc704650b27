#pragma once

#include "ui/controls/overlay_panel.h"

#include <QCoro/QCoroTask>
#include <functional>

class CodeBoxesField;
class QLabel;
class QPushButton;
class QTimer;
class TarnActionButton;
class TarnTextField;

// The e-mail code sheet: five digits, a 60-second resend countdown, and the
// new password twice. "تایید" appears with the fifth digit.
class VerifyCode : public OverlayPanel {
    Q_OBJECT
public:
    using Resend = std::function<void()>;
    using Submit = std::function<void(const QString &code, const QString &password)>;
    static constexpr int kCountdown = 60;

    VerifyCode(QWidget *window, Resend resend, Submit submit);

    CodeBoxesField *codeField() const { return _code; }
    TarnTextField *passwordField() const { return _password; }
    TarnTextField *repeatField() const { return _repeat; }
    QPushButton *resendButton() const { return _resend; }
    TarnActionButton *confirmButton() const { return _confirm; }
    QLabel *mismatchLabel() const { return _mismatch; }
    int countdown() const { return _seconds; }
    void tick(); // one second of the countdown

private:
    void _refresh();

    Resend _onResend;
    Submit _onSubmit;
    int _seconds = kCountdown;
    CodeBoxesField *_code;
    QLabel *_countdownLabel;
    QPushButton *_resend;
    TarnTextField *_password;
    TarnTextField *_repeat;
    QLabel *_mismatch;
    TarnActionButton *_confirm;
    QTimer *_timer;
};

// The SMS code sheet: five digits before the code expires, the time left as
// mm:ss (red from 29 seconds), and resending once it has expired.
class VerifySmsCode : public OverlayPanel {
    Q_OBJECT
public:
    using Resend = std::function<void()>;
    using Submit = std::function<void(const QString &code)>;

    VerifySmsCode(QWidget *window, Resend resend, Submit submit, int expireSeconds, QString expireMessage,
                  const QString &message);

    CodeBoxesField *codeField() const { return _code; }
    QLabel *timeLabel() const { return _time; }
    QPushButton *resendButton() const { return _resend; }
    TarnActionButton *confirmButton() const { return _confirm; }
    bool expired() const { return _expired; }
    int secondsLeft() const { return _left; }
    void tick();

private:
    void _refresh();

    Resend _onResend;
    Submit _onSubmit;
    int _expireSeconds;
    QString _expireMessage;
    int _left;
    bool _expired = false;
    QLabel *_expiry;
    CodeBoxesField *_code;
    QLabel *_time;
    QPushButton *_resend;
    TarnActionButton *_confirm;
    QTimer *_timer;
};
