#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "ui/controls/overlay_panel.h"
#include "ui/pages/recovery/code_sheets.h"
class TarnActionButton;
class TarnTextField;

// Recovery by SMS: a texted code is confirmed, then the new password is set
// with the reset code the service returns.
class ForgotSmsPage : public QWidget {
    Q_OBJECT
public:
    explicit ForgotSmsPage(const QString &formCaption, QWidget *parent = nullptr);

    TarnTextField *mobileField() const { return _mobile; }
    TarnActionButton *sendButton() const { return _send; }
    VerifySmsCode *codeSheet() const { return _codeSheet; }
    OverlayPanel *passwordSheet() const { return _passwordSheet; }

    QCoro::Task<void> sendSmsCode();
    QCoro::Task<void> checkSmsCode(QString code);
    QCoro::Task<void> submitNewPassword(QString resetCode, QString password, QString password2);

private:
    void _openPasswordSheet(const QString &resetCode, const QString &message);
    void _showSuccess(const QString &message);

    TarnTextField *_mobile;
    TarnActionButton *_send;
    QPointer<VerifySmsCode> _codeSheet;
    QPointer<OverlayPanel> _passwordSheet;
};
