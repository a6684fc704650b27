/*
 * Puts together a small confirmation dialog and hands it back unshown, so the caller decides how
 * to open it and reads the choice from the dialog's result. The window given becomes the parent
 * and takes the dialog with it when destroyed; with a null window, deleting it is up to the
 * caller.
 */
#include "ui/feedback/delete_question.h"

#include "ui/style/style_constants.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QDialog *makeDeleteQuestion(QWidget *window, const QString &question, const QString &confirmLabel) {
    auto *dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("deleteConfirmation"));
    dialog->setStyleSheet(QStringLiteral("QDialog { background: #1B2129; }"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto *text = new QLabel(question, dialog);
    // QLabel otherwise guesses the format, and a question quoting something like <b> could be
    // rendered as markup.
    text->setTextFormat(Qt::PlainText);
    StyleConstants::textTitleNormal().applyTo(text);
    column->addWidget(text);
    // Made without a parent: addLayout below hands it to the column, while the buttons already
    // belong to the dialog.
    auto *buttons = new QHBoxLayout;
    auto *confirm = new QPushButton(confirmLabel, dialog);
    auto *cancel = new QPushButton(QStringLiteral("انصراف"), dialog);
    confirm->setObjectName(QStringLiteral("confirm"));
    cancel->setObjectName(QStringLiteral("cancel"));
    for (QPushButton *b : {cancel, confirm}) {
        b->setFont(StyleConstants::textSubTitleBold().font);
        b->setCursor(Qt::PointingHandCursor);
        // Push buttons in a dialog are auto-default, so without this Enter could press one of
        // them, confirm included.
        b->setAutoDefault(false);
    }
    confirm->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: #FF437E; border-radius: 8px; padding: 6px 18px; }"));
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: 1px solid "
                                         "#3F3F3F; border-radius: 8px; padding: 6px 18px; }"));
    buttons->addStretch(1);
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}
