#pragma once

#include "core/account/verification_service.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;
class TarnActionButton;
class TarnTextField;

// Five boxes for a verification code, written left to right. Only digits are
// taken; each digit shows for half a second and is then masked.
class CodeBoxesField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLength = 5;
    static constexpr int kRevealMs = 500;

    explicit CodeBoxesField(QWidget *parent = nullptr);
    QString text() const { return _digits; }
    void setText(const QString &text); // keeps its digits only, at most five
    // Whether the digit at `index` is still shown (not yet masked).
    bool isRevealed(int index) const;
    QSize sizeHint() const override { return {kLength * 56 - 8, 56}; }

signals:
    void textChanged(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void _append(QChar digit);

    QString _digits;
    int _revealed = -1; // index of the digit still shown, -1 when none
    QTimer *_mask;
};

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
