/*
 * Shows a modal-style question for the picture code and hands the answer back to a coroutine. The
 * static entry point builds the dialog, which starts loading its picture at once, then waits until
 * the dialog object is destroyed. A typed code travels by signal into a shared result before the
 * dialog closes; closing by any other way leaves that result empty. The caller therefore resumes
 * exactly when the dialog is gone, and must not expect to reach its widgets afterwards.
 */
#include "ui/feedback/form_keys.h"
#include "ui/pages/signin/captcha_dialog.h"

#include "core/repositories/splash/splash_flow.h"
#include "core/state/async_event.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/pages/signin/captcha_image.h"
#include "ui/style/style_constants.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

CaptchaDialog::CaptchaDialog(const QString &imageAddress, QWidget *window) : OverlayPanel(window, 400) {
    setObjectName(QStringLiteral("CaptchaDialog"));
    setClosesOnTapOutside(false);
    QWidget *box = this->box();

    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(14);
    auto *title = new QLabel(QStringLiteral("بررسی کد کپچا"), box);
    StyleConstants::textTitle().applyTo(title);
    column->addWidget(title);

    _image = new CaptchaImage(box);
    column->addWidget(_image);

    TarnTextField::Options options;
    options.inputKind = TarnTextField::InputKind::Number;
    options.leftIcon = QStringLiteral("assets/images/unlock.svg");
    _codeField = new TarnTextField(QStringLiteral("کد بالا را وارد نمایید"), QStringLiteral("کد کپجا"), options, box);
    _codeField->setObjectName(QStringLiteral("captchaCode"));
    _codeField->setWidthFraction(0);
    column->addWidget(_codeField);

    auto *actions = new QHBoxLayout();
    actions->setSpacing(8);
    // The stretch comes first, so it pushes both buttons together to the end of the row.
    actions->addStretch(1);
    _back = new QPushButton(QStringLiteral("بازگشت"), box);
    _back->setObjectName(QStringLiteral("captchaBack"));
    _back->setFont(StyleConstants::textSubTitleBold().font);
    _back->setCursor(Qt::PointingHandCursor);
    _back->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; "
                                        "padding: 6px 14px; } QPushButton:hover { color: #FF437E; }"));
    _continue = new TarnActionButton(QStringLiteral("ادامه"), QString(), StyleConstants::pink(), 120,
                                     [this] { accept(); }, box);
    _continue->setObjectName(QStringLiteral("captchaContinue"));
    // Right to left: the way back first, the way on at the far (left) end.
    actions->addWidget(_back);
    actions->addWidget(_continue);
    column->addLayout(actions);

    // Going back emits nothing, so ask() ends with no value.
    connect(_back, &QPushButton::clicked, this, &QWidget::close);
    FormKeys::submitOnEnter(box, _continue);
    // Nothing here listens to the picture's status: the dialog stays open and the code can still
    // be sent whatever becomes of the load.
    _image->load(imageAddress);
}

QString CaptchaDialog::code() const { return _codeField->text(); }

// Emits before closing, because ask() reads the result once the dialog is destroyed. The
// visibility check makes a second press, after the dialog has been hidden, do nothing.
void CaptchaDialog::accept() {
    if (!isVisible())
        return;
    emit accepted(code());
    close();
}

QString CaptchaDialog::freshImageAddress() {
    return SplashFlow::captchaUrl() + QStringLiteral("?t=") + QString::number(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<std::optional<QString>> CaptchaDialog::ask(QWidget *parent) {
    // Without a parent there is no window to cover; the caller gets the same empty answer as for a
    // dialog that was closed.
    if (!parent)
        co_return std::nullopt;
    auto *dialog = new CaptchaDialog(freshImageAddress(), parent->window());
    // Both objects are shared between the slots and this suspended coroutine, so they stay valid
    // after the dialog is deleted.
    auto typed = std::make_shared<std::optional<QString>>();
    auto closed = std::make_shared<AsyncEvent>();
    connect(dialog, &CaptchaDialog::accepted, dialog, [typed](const QString &code) { *typed = code; });
    // Closing deletes it (later); the waiter resumes from the event loop, never
    // inside the dialog's own closing.
    connect(dialog, &QObject::destroyed, qApp,
            [closed] { QTimer::singleShot(0, qApp, [closed] { closed->fire(); }); });
    dialog->present();
    if (dialog->isVisible())
        dialog->codeField()->editor()->setFocus(Qt::PopupFocusReason);
    // Past this point neither the dialog nor the parent is touched, since both may be gone.
    co_await *closed;
    // Continuing with an empty field gives an empty string, not nullopt; callers have to handle
    // both.
    co_return *typed;
}

#include "moc_captcha_dialog.cpp"
