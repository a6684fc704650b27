#pragma once

#include "ui/controls/overlay_panel.h"

#include <QCoro/QCoroTask>
#include <optional>

class CaptchaImage;
class QPushButton;
class TarnActionButton;
class TarnTextField;

// Asked before sign-in and registration, inside the window over a dimmed
// backdrop: the captcha picture, a numeric field for its code, "بازگشت" (no
// code) and "ادامه" (the typed code). A tap outside does not close it; Esc
// goes back as "بازگشت" does.
class CaptchaDialog : public OverlayPanel {
    Q_OBJECT
public:
    CaptchaDialog(const QString &imageAddress, QWidget *window);

    // The start-up record's captcha address followed by "?t=" and the current
    // time in milliseconds, so the picture is always fetched anew.
    static QString freshImageAddress();
    // Opens the dialog over `parent`'s window and gives the typed code, or
    // nothing when it was closed without one (also when the window goes first).
    static QCoro::Task<std::optional<QString>> ask(QWidget *parent);

    QString code() const;
    CaptchaImage *image() const { return _image; }
    TarnTextField *codeField() const { return _codeField; }
    QPushButton *backButton() const { return _back; }
    TarnActionButton *continueButton() const { return _continue; }

    // Closes it with the typed code.
    void accept();

signals:
    void accepted(const QString &code);

private:
    CaptchaImage *_image;
    TarnTextField *_codeField;
    QPushButton *_back;
    TarnActionButton *_continue;
};
