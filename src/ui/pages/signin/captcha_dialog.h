#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <optional>

class CaptchaImage;
class QPushButton;
class TarnActionButton;
class TarnTextField;

// Asked before sign-in and registration: the captcha picture, a numeric field
// for its code, "بازگشت" (no code) and "ادامه" (the typed code). A tap
// outside does not close it.
class CaptchaDialog : public QDialog {
    Q_OBJECT
public:
    explicit CaptchaDialog(const QString &imageAddress, QWidget *parent = nullptr);

    // The start-up record's captcha address followed by "?t=" and the current
    // time in milliseconds, so the picture is always fetched anew.
    static QString freshImageAddress();
    // Opens the dialog over `parent`'s window and gives the typed code, or
    // nothing when it was closed without one.
    static QCoro::Task<std::optional<QString>> ask(QWidget *parent);

    QString code() const;
    CaptchaImage *image() const { return _image; }
    TarnTextField *codeField() const { return _codeField; }
    QPushButton *backButton() const { return _back; }
    TarnActionButton *continueButton() const { return _continue; }

private:
    CaptchaImage *_image;
    TarnTextField *_codeField;
    QPushButton *_back;
    TarnActionButton *_continue;
};
