#pragma once

#include "core/account/verification_service.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>
#include <optional>

class CodeBoxesField;

class QLabel;
class QPushButton;
class QTimer;
class TarnActionButton;
class TarnTextField;

// First step: where the code goes. Prefilled with the account's address or
// number; "بازگشت" ends the flow, the send button gives the field's text.
class VerificationTargetDialog : public QDialog {
    Q_OBJECT
public:
    VerificationTargetDialog(VerificationKind kind, const QString &prefill, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<QString>> ask(QWidget *parent, VerificationKind kind, QString prefill);

    TarnTextField *field() const { return _field; }
    QPushButton *backButton() const { return _back; }
    TarnActionButton *sendButton() const { return _send; }

private:
    TarnTextField *_field;
    QPushButton *_back;
    TarnActionButton *_send;
};

// Second step: the code. "تایید کد" checks what is typed (complete or not);
// on success the dialog closes with the service's message, on refusal it
// stays open for another attempt.
class VerificationCodeDialog : public QDialog {
    Q_OBJECT
public:
    VerificationCodeDialog(VerificationKind kind, const QString &title, const QString &secKey,
                           QWidget *parent = nullptr);

    CodeBoxesField *codeField() const { return _code; }
    QPushButton *backButton() const { return _back; }
    TarnActionButton *confirmButton() const { return _confirm; }

private:
    QCoro::Task<void> _verify();

    VerificationKind _kind;
    QString _secKey;
    CodeBoxesField *_code;
    QPushButton *_back;
    TarnActionButton *_confirm;
    bool _busy = false;
};
