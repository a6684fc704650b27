/*
 * Takes an e-mail address, requests a code for it and then sets a new password.
 * sendPasswordReset() opens a VerifyCode sheet on success, and the sheet's callbacks lead back to
 * it for a resend or on to submitNewPassword(). Both are coroutines that can resume after the page
 * has been destroyed, so they check a QPointer before touching members. submitNewPassword() reads
 * the address from the field again, so the field must stay read-only for the code and the address
 * to belong together.
 */
#include "ui/feedback/form_keys.h"
#include "ui/pages/recovery/forgot_page.h"

#include "core/account/password_recovery.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/recovery/code_sheets.h"
#include "ui/pages/recovery/recovery_parts.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ForgotPage::ForgotPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ForgotPage"));
    QVBoxLayout *column = buildRecoveryForm(this, QStringLiteral("بازگردانی رمز عبور"));
    QWidget *form = column->parentWidget();
    auto *prompt = new QLabel(QStringLiteral("لطفا ایمیل حساب کاربری خود را وارد کنید:"), form);
    StyleConstants::textSubTitle().applyTo(prompt);
    column->addWidget(prompt);
    TarnTextField::Options options;
    options.inputKind = TarnTextField::InputKind::Email;
    options.leftIcon = QStringLiteral("assets/images/atsign.svg");
    _email = new TarnTextField(QStringLiteral("آدرس ایمیل"), QStringLiteral("نام کاربری یا پست الکترونیک"), options, form);
    _email->setWidthFraction(0);
    column->addWidget(_email);
    _send = new TarnActionButton(QStringLiteral("بازگردانی رمز عبور"), QString(), StyleConstants::pink(), 434,
                                 [this] { sendPasswordReset(); }, form);
    column->addWidget(_send);
    FormKeys::submitOnEnter(form, _send);
}

QCoro::Task<void> ForgotPage::sendPasswordReset() {
    QPointer<ForgotPage> self = this;
    // The address stays fixed while a code for it is outstanding.
    _email->lineEdit()->setReadOnly(true);
    const ActionOutcome outcome = co_await PasswordRecovery::sendPasswordReset(_email->text());
    if (!self)
        co_return;
    if (outcome.done()) {
        // Closes a sheet that is still open, so that only the one for the newest code remains.
        if (_sheet)
            _sheet->close();
        _sheet = new VerifyCode(
            window(),
            [this] {
                if (_sheet)
                    _sheet->close();
                sendPasswordReset();
            },
            [this](const QString &code, const QString &password) { submitNewPassword(code, password); });
        _sheet->present();
        co_return;
    }
    // Reached when no code was sent, whether refused or unanswered, so the address can be edited
    // again. Only a refusal shows a message.
    _email->lineEdit()->setReadOnly(false);
    if (outcome.kind == ActionOutcome::Kind::Refused)
        SnackMixin::showError(this, outcome.message);
}

// The strings are taken by value so the coroutine keeps its own copies while suspended; references
// to the caller's strings could dangle.
QCoro::Task<void> ForgotPage::submitNewPassword(QString code, QString password) {
    QPointer<ForgotPage> self = this;
    const ActionOutcome outcome = co_await PasswordRecovery::submitNewPassword(_email->text(), code, password);
    if (!self)
        co_return;
    // Without an answer the address stays locked and the sheet stays open, so the same code can be
    // submitted again.
    if (outcome.kind == ActionOutcome::Kind::NoAnswer)
        co_return;
    // Any real answer unlocks the address, but a refusal leaves the sheet open while success
    // closes it.
    _email->lineEdit()->setReadOnly(false);
    if (outcome.done()) {
        SnackMixin::showSuccess(this, outcome.message);
        if (_sheet)
            _sheet->close();
    } else {
        SnackMixin::showError(this, outcome.message);
    }
}

#include "moc_forgot_page.cpp"
