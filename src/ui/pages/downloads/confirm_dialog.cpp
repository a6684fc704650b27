/*
 * Builds a right-to-left question from a title, a message and one or two buttons, and turns the
 * way it closes into a yes or no. make() only assembles the dialog and wires its buttons to accept
 * and reject; ask() passes that dialog to askDialog() and waits for the result.
 */
#include "ui/pages/downloads/confirm_dialog.h"

#include "ui/feedback/dialog_answer.h"
#include "ui/style/style_constants.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ConfirmDialog {

QDialog *make(QWidget *window, const QString &title, const QString &message, const QString &confirmText,
              const QString &cancelText) {
    // As a child of `window`, the dialog is destroyed with it at the latest.
    auto *dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    dialog->setLayoutDirection(Qt::RightToLeft);
    dialog->setWindowTitle(title);
    // The object name in the selector keeps this background off the labels and buttons inside.
    dialog->setStyleSheet(QStringLiteral("QDialog#confirmDialog { background: #1B2129; }"));
    dialog->setMinimumWidth(420);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(12);

    auto *heading = new QLabel(title, dialog);
    heading->setObjectName(QStringLiteral("title"));
    // Markup characters in the title or message are shown as typed.
    heading->setTextFormat(Qt::PlainText);
    StyleConstants::textTitle().applyTo(heading);
    column->addWidget(heading);
    auto *text = new QLabel(message, dialog);
    text->setObjectName(QStringLiteral("message"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    StyleConstants::textSubTitle().applyTo(text);
    column->addWidget(text);
    column->addSpacing(6);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto *confirm = new QPushButton(confirmText, dialog);
    confirm->setObjectName(QStringLiteral("confirm"));
    confirm->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #FF437E; border: none; "
                                          "border-radius: 8px; padding: 6px 18px; }"));
    // Enter presses it.
    confirm->setDefault(true);
    // In right-to-left order the confirming action comes last, at the left.
    QList<QPushButton *> all;
    if (!cancelText.isEmpty()) {
        auto *cancel = new QPushButton(cancelText, dialog);
        cancel->setObjectName(QStringLiteral("cancel"));
        // Push buttons in a dialog are auto-default, and a focused one would take Enter. With this
        // off, Enter goes to the confirming button even while cancel has the focus.
        cancel->setAutoDefault(false);
        cancel->setStyleSheet(
            QStringLiteral("QPushButton { color: white; background: transparent; "
                           "border: 1px solid #3F3F3F; border-radius: 8px; padding: 6px 18px; }"));
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
        all.append(cancel);
    }
    all.append(confirm);
    for (QPushButton *button : all) {
        button->setFont(StyleConstants::textSubTitleBold().font);
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

// The strings come by value, so the coroutine holds its own copies across the wait.
QCoro::Task<bool> ask(QWidget *window, QString title, QString message, QString confirmText,
                      QString cancelText) {
    QDialog *dialog = make(window, title, message, confirmText, cancelText);
    const std::optional<QString> answer =
        co_await askDialog(dialog, [] { return QStringLiteral("confirm"); });
    // Only the presence of an answer counts; the text "confirm" is not read.
    co_return answer.has_value();
}

} // namespace ConfirmDialog
