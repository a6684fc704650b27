#include "ui/feedback/form_keys.h"
#include "ui/pages/signin/captcha_dialog.h"

#include "core/repositories/splash/splash_flow.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/dialog_answer.h"
#include "ui/pages/signin/captcha_image.h"
#include "ui/style/style_constants.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CaptchaDialog::CaptchaDialog(const QString &imageAddress, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CaptchaDialog"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog#CaptchaDialog { background: #161D27; }"));
    setMinimumWidth(380);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(14);
    auto *title = new QLabel(QStringLiteral("بررسی کد کپچا"), this);
    StyleConstants::textTitle().applyTo(title);
    column->addWidget(title);

    _image = new CaptchaImage(this);
    column->addWidget(_image);

    TarnTextField::Options options;
    options.inputKind = TarnTextField::InputKind::Number;
    options.leftIcon = QStringLiteral("assets/images/unlock.svg");
    _codeField = new TarnTextField(QStringLiteral("کد بالا را وارد نمایید"), QStringLiteral("کد کپجا"), options, this);
    _codeField->setObjectName(QStringLiteral("captchaCode"));
    _codeField->setWidthFraction(0);
    column->addWidget(_codeField);

    auto *actions = new QHBoxLayout();
    actions->setSpacing(8);
    actions->addStretch(1);
    _back = new QPushButton(QStringLiteral("بازگشت"), this);
    _back->setObjectName(QStringLiteral("captchaBack"));
    _back->setFont(StyleConstants::textSubTitleBold().font);
    _back->setCursor(Qt::PointingHandCursor);
    _back->setAutoDefault(false);
    _back->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; "
                                        "padding: 6px 14px; } QPushButton:hover { color: #FF437E; }"));
    _continue = new TarnActionButton(QStringLiteral("ادامه"), QString(), StyleConstants::pink(), 120,
                                     [this] { accept(); }, this);
    _continue->setObjectName(QStringLiteral("captchaContinue"));
    // Right to left: the way back first, the way on at the far (left) end.
    actions->addWidget(_back);
    actions->addWidget(_continue);
    column->addLayout(actions);

    connect(_back, &QPushButton::clicked, this, &QDialog::reject);
    FormKeys::submitOnEnter(this, _continue);
    _image->load(imageAddress);
}

QString CaptchaDialog::code() const { return _codeField->text(); }

QString CaptchaDialog::freshImageAddress() {
    return SplashFlow::captchaUrl() + QStringLiteral("?t=") + QString::number(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<std::optional<QString>> CaptchaDialog::ask(QWidget *parent) {
    auto *dialog = new CaptchaDialog(freshImageAddress(), parent ? parent->window() : nullptr);
    return askDialog(dialog, [dialog] { return dialog->code(); });
}

#include "moc_captcha_dialog.cpp"
