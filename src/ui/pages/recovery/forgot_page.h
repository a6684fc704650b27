#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class TarnActionButton;
class TarnTextField;
#include "ui/pages/recovery/code_sheets.h"

// Recovery by e-mail: the address gets a code, typed into a sheet together
// with the new password.
class ForgotPage : public QWidget {
    Q_OBJECT
public:
    explicit ForgotPage(QWidget *parent = nullptr);

    TarnTextField *emailField() const { return _email; }
    TarnActionButton *sendButton() const { return _send; }
    VerifyCode *sheet() const { return _sheet; }

    QCoro::Task<void> sendPasswordReset();
    QCoro::Task<void> submitNewPassword(QString code, QString password);

private:
    TarnTextField *_email;
    TarnActionButton *_send;
    QPointer<VerifyCode> _sheet;
};
