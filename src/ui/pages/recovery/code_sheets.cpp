/*
 * Builds two bottom sheets in which the user types a received code. In both, a one-second timer
 * drives tick(), which changes the counters, and _refresh() then derives the labels, the enabled
 * states and the visibility of the confirm button from those counters and the typed code. The
 * sheets send nothing themselves; they pass their values to the Resend and Submit callbacks.
 * _refresh() touches most of the child widgets, so the constructors call it last.
 */
#include "ui/feedback/form_keys.h"
#include "ui/pages/recovery/code_sheets.h"

#include "core/account/password_recovery.h"
#include "ui/controls/code_boxes_field.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *label(const QString &text, const TextStyle &style, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    style.applyTo(l);
    l->setWordWrap(true);
    return l;
}

QPushButton *textButton(const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setFont(StyleConstants::textSubTitleBold().font);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #FF437E; background: transparent; border: none; }"
                                         "QPushButton:disabled { color: #55FF437E; }"));
    return button;
}

// The label comes first here but the hint comes first in the TarnTextField constructor, so the two
// are swapped on the way through.
TarnTextField *newPasswordField(const QString &label, const QString &hint, QWidget *parent) {
    TarnTextField::Options options;
    options.hiddenText = true;
    options.leftIcon = QStringLiteral("assets/images/password.svg");
    auto *field = new TarnTextField(hint, label, options, parent);
    field->setWidthFraction(0);
    return field;
}

CodeBoxesField *codeEntry(QWidget *parent) {
    auto *code = new CodeBoxesField(parent);
    code->setMasked(false);
    // fromRgba() reads the number as alpha, red, green, blue, so the leading FF makes the colour
    // opaque.
    code->setDigitColor(QColor::fromRgba(0xFF8BE28B)); // light green
    return code;
}

} // namespace

// The callbacks are moved into members because they run long after the constructor has returned.
// The window must not be null, since its width is read below.
VerifyCode::VerifyCode(QWidget *window, Resend resend, Submit submit)
    : OverlayPanel(window, 0.5), _onResend(std::move(resend)), _onSubmit(std::move(submit)), _timer(new QTimer(this)) {
    setObjectName(QStringLiteral("VerifyCode"));
    setBottomSheet(true);
    auto *column = new QVBoxLayout(box());
    column->setContentsMargins(28, 22, 28, 24);
    column->setSpacing(14);
    column->addWidget(label(QStringLiteral("بازگردانی رمز عبور"), StyleConstants::textTitle(), box()));
    _code = codeEntry(box());
    column->addWidget(_code, 0, Qt::AlignHCenter);
    auto *row = new QHBoxLayout();
    _countdownLabel = label(QString(), StyleConstants::textCaptionSemiWhite(), box());
    _resend = textButton(QStringLiteral("ارسال مجدد"), box());
    _resend->setObjectName(QStringLiteral("resendCode"));
    row->addWidget(_countdownLabel);
    row->addStretch(1);
    row->addWidget(_resend);
    column->addLayout(row);
    _password = newPasswordField(QStringLiteral("رمز عبور جدید"), QStringLiteral("رمز عبور جدید را وارد نمایید"), box());
    _repeat = newPasswordField(QStringLiteral("تکرار رمز عبور جدید"), QStringLiteral("تکرار رمز عبور جدید را وارد نمایید"),
                            box());
    column->addWidget(_password);
    column->addWidget(_repeat);
    _mismatch = label(QStringLiteral("رمز عبور وارد شده یکسان نیست"), StyleConstants::textCaption(), box());
    _mismatch->setStyleSheet(QStringLiteral("color: %1;").arg(SnackMixin::errorColor().name()));
    // Starts hidden and is changed only by the confirm handler, so once shown it stays until a
    // confirm with matching passwords; typing does not clear it.
    _mismatch->hide();
    column->addWidget(_mismatch);
    _confirm = new TarnActionButton(QStringLiteral("تایید"), QString(), StyleConstants::pink(),
                                    qMax(160, int(window->width() * 0.3)), [this] {
                                        // The two passwords are compared here, so the Submit
                                        // callback receives just one of them and is not called on
                                        // a mismatch.
                                        if (_password->text() != _repeat->text()) {
                                            _mismatch->show();
                                            return;
                                        }
                                        _mismatch->hide();
                                        if (_onSubmit)
                                            _onSubmit(_code->text(), _password->text());
                                    },
                                    box());
    _confirm->setObjectName(QStringLiteral("confirmCode"));
    column->addWidget(_confirm, 0, Qt::AlignHCenter);
    FormKeys::submitOnEnter(box(), _confirm);

    connect(_code, &CodeBoxesField::textChanged, this, &VerifyCode::_refresh);
    connect(_resend, &QPushButton::clicked, this, [this] {
        _seconds = kCountdown;
        _timer->start();
        // Called last because the owner may close this sheet from the callback, as ForgotPage
        // does.
        if (_onResend)
            _onResend();
    });
    _timer->setInterval(1000);
    connect(_timer, &QTimer::timeout, this, &VerifyCode::tick);
    _timer->start();
    _refresh();
}

// Counts down from 60. The sixtieth tick reaches 0, stops the timer and puts the value back to
// kCountdown, which _refresh() takes as the sign that resending is allowed.
void VerifyCode::tick() {
    --_seconds;
    if (_seconds <= 0) {
        _timer->stop();
        _seconds = kCountdown;
    }
    _refresh();
}

void VerifyCode::_refresh() {
    _countdownLabel->setText(QStringLiteral("ارسال مجدد کد در ") + QString::number(_seconds) + QStringLiteral(" ثانیه"));
    // kCountdown doubles as the resting value: 59 down to 1 disable the button, 60 enables it.
    _resend->setEnabled(_seconds == kCountdown);
    // Depends on the current length, so deleting a digit hides the button again.
    _confirm->setVisible(_code->text().size() == CodeBoxesField::kLength);
}

VerifySmsCode::VerifySmsCode(QWidget *window, Resend resend, Submit submit, int expireSeconds, QString expireMessage,
                             const QString &message)
    : OverlayPanel(window, 0.5), _onResend(std::move(resend)), _onSubmit(std::move(submit)),
      _expireSeconds(expireSeconds), _expireMessage(std::move(expireMessage)), _left(expireSeconds),
      _timer(new QTimer(this)) {
    setObjectName(QStringLiteral("VerifySmsCode"));
    setBottomSheet(true);
    auto *column = new QVBoxLayout(box());
    column->setContentsMargins(28, 22, 28, 24);
    column->setSpacing(14);
    column->addWidget(label(QStringLiteral("تایید کد پیامکی"), StyleConstants::textTitle(), box()));
    if (!message.isEmpty())
        column->addWidget(label(message, StyleConstants::textSubTitle(), box()));
    // Reads the member, because the expireMessage parameter has already been moved from. The label
    // is hidden at first and _refresh() shows it on expiry.
    _expiry = label(_expireMessage, StyleConstants::textSubTitle(), box());
    _expiry->hide();
    column->addWidget(_expiry);
    _code = codeEntry(box());
    column->addWidget(_code, 0, Qt::AlignHCenter);
    auto *row = new QHBoxLayout();
    _time = label(QString(), StyleConstants::textSubTitleBold(), box());
    _time->setObjectName(QStringLiteral("smsTimeLeft"));
    _resend = textButton(QStringLiteral("ارسال مجدد"), box());
    _resend->setObjectName(QStringLiteral("resendSms"));
    row->addWidget(_time);
    row->addStretch(1);
    row->addWidget(_resend);
    column->addLayout(row);
    _confirm = new TarnActionButton(QStringLiteral("تایید"), QString(), StyleConstants::pink(), 200, [this] {
        if (_onSubmit)
            _onSubmit(_code->text());
    }, box());
    _confirm->setObjectName(QStringLiteral("confirmSms"));
    column->addWidget(_confirm, 0, Qt::AlignHCenter);
    FormKeys::submitOnEnter(box(), _confirm);

    connect(_code, &CodeBoxesField::textChanged, this, &VerifySmsCode::_refresh);
    connect(_resend, &QPushButton::clicked, this, [this] {
        // The whole state is reset before the callback runs: full time, not expired, empty code,
        // timer running. The explicit _refresh() means the display does not depend on setText()
        // signalling a change.
        _left = _expireSeconds;
        _expired = false;
        _code->setText(QString());
        _timer->start();
        _refresh();
        if (_onResend)
            _onResend();
    });
    _timer->setInterval(1000);
    connect(_timer, &QTimer::timeout, this, &VerifySmsCode::tick);
    _timer->start();
    _refresh();
}

// With 2 seconds left, the first tick leaves 1 and the second reaches 0 and expires the code. A
// starting value of 0 or less expires on the first tick.
void VerifySmsCode::tick() {
    // tick() is public and can be called after the timer has stopped; this check keeps the expiry
    // message from being shown again.
    if (_expired)
        return;
    --_left;
    if (_left <= 0) {
        // Keeps a value that went below zero from reaching the time label.
        _left = 0;
        _timer->stop();
        _expired = true;
        if (!_expireMessage.isEmpty())
            SnackMixin::showError(this, _expireMessage);
    }
    _refresh();
}

void VerifySmsCode::_refresh() {
    _time->setText(PasswordRecovery::timeLeftText(_left));
    // 30 seconds left is still white; 29 is the first red value.
    _time->setStyleSheet(_left > 29 ? QStringLiteral("color: white;") : QStringLiteral("color: #ED6167;"));
    _expiry->setVisible(_expired);
    _code->setEnabled(!_expired);
    // The reverse of the code field: typing is possible until expiry, resending only after it.
    _resend->setEnabled(_expired);
    // Both conditions are needed, since a complete code may still be in the field when the time
    // runs out.
    _confirm->setVisible(_code->text().size() == CodeBoxesField::kLength && !_expired);
}

#include "moc_code_sheets.cpp"
