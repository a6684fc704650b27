#include "ui/feedback/logout_dialog.h"

#include "core/state/session_logout.h"
#include "ui/style/style_constants.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Runs the logout to its end; a failure was already written to the
// diagnostic output and only closes the dialog.
QCoro::Task<bool> logoutQuietly() {
    try {
        co_await SessionLogout::logout();
    } catch (...) {
        co_return false;
    }
    co_return true;
}
} // namespace

LogoutDialog::LogoutDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LogoutDialog"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QString());
    setStyleSheet(QStringLiteral(
        "QDialog#LogoutDialog { background: #FFFFFF; }"
        "QPushButton { border: none; padding: 6px 12px; color: #0C62EB; background: transparent; }"
        "QPushButton:hover { background: #EEF3FD; border-radius: 6px; }"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 12);
    column->setSpacing(16);
    auto *text = new QLabel(QStringLiteral("شما در حال خروج از حساب کاربری خود هستید. اطمینان دارید؟"), this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    StyleConstants::style(StyleConstants::Yekan::Regular, 14, StyleConstants::background()).applyTo(text);
    column->addWidget(text);

    auto *actions = new QHBoxLayout();
    actions->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("انصراف"), this);
    _exit = new QPushButton(QStringLiteral("خروج"), this);
    for (QPushButton *button : {_cancel, _exit}) {
        button->setFont(StyleConstants::yekan(StyleConstants::Yekan::Regular, 14));
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
    }
    // In right-to-left order the confirming action comes last, at the left.
    actions->addWidget(_cancel);
    actions->addWidget(_exit);
    column->addLayout(actions);
    setMinimumWidth(420);

    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_exit, &QPushButton::clicked, this, &LogoutDialog::_logout);
}

LogoutDialog *LogoutDialog::confirm(QWidget *parent) {
    auto *dialog = new LogoutDialog(parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void LogoutDialog::_logout() {
    _cancel->setEnabled(false);
    _exit->setEnabled(false);
    // The logout runs to its end even if the dialog goes first; only the
    // closing touches the dialog, and is skipped when it is gone.
    QCoro::connect(logoutQuietly(), this, [this](bool) { accept(); });
}

#include "moc_logout_dialog.cpp"
