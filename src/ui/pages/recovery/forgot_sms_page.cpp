/*
 * Resets a password by SMS in a chain of steps. sendSmsCode() opens the code sheet, checkSmsCode()
 * exchanges the typed code for a reset code, _openPasswordSheet() collects the new password, and
 * submitNewPassword() sends it and ends in _showSuccess(). Each request moves the chain on only
 * when its outcome is done; a refusal shows its message, and another outcome ends the step
 * quietly. The reset code travels through parameters and the lambda, and the phone number is read
 * from the field for each request.
 */
#include "ui/feedback/form_keys.h"
#include "ui/pages/recovery/forgot_sms_page.h"

#include "core/account/password_recovery.h"
#include "ui/controls/overlay_panel.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/recovery/code_sheets.h"
#include "ui/pages/recovery/recovery_parts.h"
#include "ui/shell/screens_notifier.h"
#include "ui/shell/screen_registry.h"
#include "ui/style/style_constants.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

ForgotSmsPage::ForgotSmsPage(const QString &formCaption, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ForgotSmsPage"));
    QVBoxLayout *column = buildRecoveryForm(this, QStringLiteral("بازگردانی رمز عبور از طریق پیامک"));
    QWidget *form = column->parentWidget();
    if (!formCaption.isEmpty()) {
        auto *caption = new QLabel(formCaption, form);
        caption->setWordWrap(true);
        StyleConstants::textSubTitle().applyTo(caption);
        column->addWidget(caption);
    }
    TarnTextField::Options options;
    options.inputKind = TarnTextField::InputKind::Phone;
    options.leftIcon = QStringLiteral("assets/images/mobile.svg");
    _mobile = new TarnTextField(QStringLiteral("شماره موبایل را وارد کنید"), QStringLiteral("شماره موبایل"), options, form);
    _mobile->setWidthFraction(0);
    column->addWidget(_mobile);
    _send = new TarnActionButton(QStringLiteral("ارسال کد پیامکی"), QString(), StyleConstants::pink(), 434,
                                 [this] { sendSmsCode(); }, form);
    column->addWidget(_send);
    FormKeys::submitOnEnter(form, _send);
}

QCoro::Task<void> ForgotSmsPage::sendSmsCode() {
    // Only emptiness is checked here, before a request is made; the form of the number is not
    // examined.
    if (_mobile->text().isEmpty()) {
        SnackMixin::showError(this, QStringLiteral("لطفاً شماره موبایل خود را وارد کنید"));
        co_return;
    }
    QPointer<ForgotSmsPage> self = this;
    const PasswordRecovery::SmsCodeSent sent = co_await PasswordRecovery::sendSmsCode(_mobile->text());
    // The page may have been destroyed during the wait, so no member is touched before this check.
    if (!self)
        co_return;
    if (sent.outcome.kind == ActionOutcome::Kind::Refused) {
        SnackMixin::showError(this, sent.outcome.message);
        co_return;
    }
    if (!sent.outcome.done())
        co_return;
    // A sheet from an earlier request would stay up with its own timer running, so it is closed
    // before the pointer is replaced.
    if (_codeSheet)
        _codeSheet->close();
    _codeSheet = new VerifySmsCode(
        window(),
        [this] {
            // The old sheet goes before the new request is made. If that request is refused or
            // unanswered, no sheet is open and the user starts again from the page's send button.
            if (_codeSheet)
                _codeSheet->close();
            sendSmsCode();
        },
        [this](const QString &code) { checkSmsCode(code); }, sent.expireTimer, sent.expireMessage, sent.message);
    _codeSheet->present();
}

// The code is taken by value because it must outlive the wait; the sheet's string may be gone by
// the time the coroutine resumes.
QCoro::Task<void> ForgotSmsPage::checkSmsCode(QString code) {
    QPointer<ForgotSmsPage> self = this;
    const PasswordRecovery::SmsCodeChecked checked = co_await PasswordRecovery::checkSmsCode(_mobile->text(), code);
    if (!self)
        co_return;
    // The code sheet is left open on a refusal, so the user can correct the digits while time
    // remains.
    if (checked.outcome.kind == ActionOutcome::Kind::Refused) {
        SnackMixin::showError(this, checked.outcome.message);
        co_return;
    }
    if (!checked.outcome.done())
        co_return;
    if (_codeSheet)
        _codeSheet->close();
    // The reset code from this answer, not the digits the user typed, is what authorises the new
    // password in the next step.
    _openPasswordSheet(checked.resetCode, checked.message);
}

void ForgotSmsPage::_openPasswordSheet(const QString &resetCode, const QString &message) {
    auto *sheet = new OverlayPanel(window(), 0.5);
    sheet->setObjectName(QStringLiteral("NewPasswordSheet"));
    sheet->setBottomSheet(true);
    auto *column = new QVBoxLayout(sheet->box());
    column->setContentsMargins(28, 22, 28, 24);
    column->setSpacing(14);
    auto *title = new QLabel(QStringLiteral("رمز عبور جدید"), sheet->box());
    StyleConstants::textTitle().applyTo(title);
    column->addWidget(title);
    if (!message.isEmpty()) {
        auto *note = new QLabel(message, sheet->box());
        note->setWordWrap(true);
        StyleConstants::textSubTitle().applyTo(note);
        column->addWidget(note);
    }
    TarnTextField::Options hidden;
    hidden.hiddenText = true;
    hidden.leftIcon = QStringLiteral("assets/images/password.svg");
    auto *password = new TarnTextField(QStringLiteral("رمز عبور جدید را وارد نمایید"), QStringLiteral("رمز عبور جدید"),
                                       hidden, sheet->box());
    auto *repeat = new TarnTextField(QStringLiteral("تکرار رمز عبور جدید را وارد نمایید"),
                                     QStringLiteral("تکرار رمز عبور جدید"), hidden, sheet->box());
    password->setObjectName(QStringLiteral("newPassword"));
    repeat->setObjectName(QStringLiteral("repeatPassword"));
    for (TarnTextField *field : {password, repeat}) {
        field->setWidthFraction(0);
        column->addWidget(field);
    }
    // The capture copies resetCode itself, although the parameter is a reference, so it is still
    // there when the button is pressed later. The field pointers are captured too; fields and
    // button share the sheet's box as parent.
    auto *confirm = new TarnActionButton(QStringLiteral("تایید"), QString(), StyleConstants::pink(), 200, [=, this] {
        // Emptiness is tested first because two empty fields are equal and would pass the
        // comparison below.
        if (password->text().isEmpty() || repeat->text().isEmpty()) {
            SnackMixin::showError(this, QStringLiteral("لطفاً تمام فیلدها را پر کنید"));
            return;
        }
        if (password->text() != repeat->text()) {
            SnackMixin::showError(this, QStringLiteral("رمز عبور وارد شده یکسان نیست"));
            return;
        }
        // Both entries are passed on, since the request takes the password and its repeat
        // separately.
        submitNewPassword(resetCode, password->text(), repeat->text());
    }, sheet->box());
    confirm->setObjectName(QStringLiteral("confirmNewPassword"));
    column->addWidget(confirm, 0, Qt::AlignHCenter);
    FormKeys::submitOnEnter(sheet->box(), confirm);
    // Remembered so that submitNewPassword() can close the sheet once the password has been
    // accepted.
    _passwordSheet = sheet;
    sheet->present();
}

QCoro::Task<void> ForgotSmsPage::submitNewPassword(QString resetCode, QString password, QString password2) {
    QPointer<ForgotSmsPage> self = this;
    const ActionOutcome outcome =
        co_await PasswordRecovery::submitSmsPassword(_mobile->text(), resetCode, password, password2);
    if (!self)
        co_return;
    // The password sheet stays open after a refusal or a missing answer, so the user can try again
    // with the same reset code.
    if (outcome.kind == ActionOutcome::Kind::Refused) {
        SnackMixin::showError(this, outcome.message);
        co_return;
    }
    if (!outcome.done())
        co_return;
    if (_passwordSheet)
        _passwordSheet->close();
    _showSuccess(outcome.message);
}

// The dialog belongs to the top-level window and not to this page, and it deletes itself when
// closed.
void ForgotSmsPage::_showSuccess(const QString &message) {
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("recoverySuccess"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setLayoutDirection(Qt::RightToLeft);
    dialog->setStyleSheet(QStringLiteral("QDialog#recoverySuccess { background: #161D27; }"));
    dialog->setMinimumWidth(380);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(14);
    auto *title = new QLabel(QStringLiteral("با موفقیت انجام شد"), dialog);
    StyleConstants::textTitle().applyTo(title);
    title->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(message, dialog);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    StyleConstants::textSubTitle().applyTo(text);
    column->addWidget(title);
    column->addWidget(text);
    auto *signIn = new TarnActionButton(QStringLiteral("ورود به پنل کاربری"), QString(), StyleConstants::pink(), 332,
                                        [dialog] {
                                            dialog->accept();
                                            // The zero timer puts off opening the sign-in screen
                                            // until control is back in the event loop, after the
                                            // click handler and the dialog's closing have
                                            // finished. The inner lambda captures nothing, so it
                                            // depends on neither the dialog nor this page.
                                            QTimer::singleShot(0, qApp, [] {
                                                ScreenRegistry::open(QStringLiteral("SigninPage"), nullptr, true);
                                            });
                                        },
                                        dialog);
    signIn->setObjectName(QStringLiteral("successSignIn"));
    column->addWidget(signIn);
    // open() returns at once, unlike exec(), so submitNewPassword() finishes without waiting for
    // the user to close the dialog.
    dialog->open();
}

#include "moc_forgot_sms_page.cpp"
