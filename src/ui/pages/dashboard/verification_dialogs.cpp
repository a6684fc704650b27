/*
 * Provides the two dialogs of a verification: one asks for the email address or phone number, the
 * other for the code. The first is used through ask(), which yields the entered text to the
 * waiting caller and sends nothing itself. The second gets the key of the sent request and checks
 * the code in _verify(), closing only on success or when the user goes back. Both are modal and
 * laid out from right to left.
 */
#include "ui/feedback/form_keys.h"
#include "ui/pages/dashboard/verification_dialogs.h"

#include "ui/controls/code_boxes_field.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/dialog_answer.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/style/style_constants.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

QString dialogStyle(const QString &name) {
    // The selector names the dialog, so the colour does not spread to its child widgets. Callers
    // must set the object name before they pass it in.
    return QStringLiteral("QDialog#%1 { background: #161D27; }").arg(name);
}

QPushButton *makeBackButton(QWidget *parent) {
    auto *back = new QPushButton(QStringLiteral("بازگشت"), parent);
    back->setFont(StyleConstants::textSubTitleBold().font);
    back->setCursor(Qt::PointingHandCursor);
    // Push buttons in a QDialog are auto-default, so without this Enter could press Back and throw
    // the input away.
    back->setAutoDefault(false);
    back->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; "
                                       "padding: 6px 14px; } QPushButton:hover { color: #FF437E; }"));
    return back;
}

QLabel *wrapped(const QString &text, const TextStyle &style, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

} // namespace

VerificationTargetDialog::VerificationTargetDialog(VerificationKind kind, const QString &prefill, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("VerificationTargetDialog"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setStyleSheet(dialogStyle(objectName()));
    setMinimumWidth(440);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    column->addWidget(wrapped(VerificationService::dialogTitle(kind), StyleConstants::textTitle(), this));
    column->addWidget(wrapped(VerificationService::explanation(kind), StyleConstants::textCaption(), this));

    TarnTextField::Options options;
    options.inputKind = kind == VerificationKind::Email ? TarnTextField::InputKind::Email
                                                        : TarnTextField::InputKind::Phone;
    options.leftIcon = kind == VerificationKind::Email ? QStringLiteral("assets/images/atsign.svg")
                                                       : QStringLiteral("assets/images/mobile.svg");
    _field = new TarnTextField(VerificationService::fieldHint(kind), QString(), options, this);
    _field->setWidthFraction(0);
    // Addresses and phone numbers read from left to right, so the editor departs from the dialog's
    // direction.
    _field->editor()->setLayoutDirection(Qt::LeftToRight);
    // The field may have no line edit, hence the test before aligning its text.
    if (_field->lineEdit())
        _field->lineEdit()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _field->setText(prefill.trimmed());
    column->addWidget(_field);

    auto *actions = new QHBoxLayout();
    actions->addStretch(1);
    _back = makeBackButton(this);
    _send = new TarnActionButton(VerificationService::sendButtonText(kind), QString(), StyleConstants::pink(), 150,
                                 [this] { accept(); }, this);
    actions->addWidget(_back);
    actions->addWidget(_send);
    column->addLayout(actions);
    FormKeys::submitOnEnter(this, _send);
    connect(_back, &QPushButton::clicked, this, &QDialog::reject);
}

// Not a coroutine itself: the dialog is built at once and askDialog's task is handed back. The
// lambda reads the text from the dialog, so the dialog must still exist when it runs. Using the
// parent's window puts the dialog over the whole window; without a parent it is a top-level
// window.
QCoro::Task<std::optional<QString>> VerificationTargetDialog::ask(QWidget *parent, VerificationKind kind,
                                                                    QString prefill) {
    auto *dialog = new VerificationTargetDialog(kind, prefill, parent ? parent->window() : nullptr);
    return askDialog(dialog, [dialog] { return dialog->field()->text(); });
}

VerificationCodeDialog::VerificationCodeDialog(VerificationKind kind, const QString &title, const QString &secKey,
                                               QWidget *parent)
    : QDialog(parent), _kind(kind), _secKey(secKey) {
    setObjectName(QStringLiteral("VerificationCodeDialog"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setStyleSheet(dialogStyle(objectName()));
    setMinimumWidth(400);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    column->addWidget(wrapped(title, StyleConstants::textTitle(), this));
    _code = new CodeBoxesField(this);
    column->addWidget(_code, 0, Qt::AlignHCenter);
    auto *actions = new QHBoxLayout();
    actions->addStretch(1);
    _back = makeBackButton(this);
    // The task of _verify() is dropped and runs on by itself, so a second press can arrive while
    // the first check is still waiting; _busy deals with that.
    _confirm = new TarnActionButton(QStringLiteral("تایید کد"), QString(), StyleConstants::pink(), 130,
                                    [this] { _verify(); }, this);
    actions->addWidget(_back);
    actions->addWidget(_confirm);
    column->addLayout(actions);
    FormKeys::submitOnEnter(this, _confirm);
    connect(_back, &QPushButton::clicked, this, &QDialog::reject);
    _code->setFocus();
}

// One check runs at a time: a press during the wait returns at once. The dialog and its parent are
// held through QPointers because either may be deleted before the answer comes. A refused code
// leaves the dialog open with _busy reset, so the user can try again.
QCoro::Task<void> VerificationCodeDialog::_verify() {
    if (_busy)
        co_return;
    _busy = true;
    QPointer<VerificationCodeDialog> self = this;
    QPointer<QWidget> owner = parentWidget();
    const VerificationOutcome outcome = co_await VerificationService::verifyCodeProcess(_code->text(), _secKey, _kind);
    // Bars go to the window beneath, which stays when the dialog closes.
    QWidget *context = owner ? owner.data() : self.data();
    if (outcome.kind == VerificationOutcome::Kind::Done) {
        if (context)
            SnackMixin::showSuccess(context, outcome.message);
        // The message is shown first because accept() closes the dialog. With WA_DeleteOnClose the
        // deletion is deferred to the event loop, so self can still be tested below.
        if (self)
            accept();
    } else if (outcome.kind == VerificationOutcome::Kind::Refused && context) {
        SnackMixin::showError(context, outcome.message);
    }
    if (self)
        _busy = false;
}

#include "moc_verification_dialogs.cpp"
