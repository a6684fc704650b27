#pragma once

#include <QColor>
#include <QString>

#include <exception>

class QWidget;
class SnackBar;

// Message bars for screens: errors and successes float at the bottom-left of
// the window for a few seconds. Screens take these in as a mix-in (or call
// them directly); `context` is any widget of the screen.
class SnackMixin {
public:
    static constexpr int kErrorMs = 4500;
    static constexpr int kSuccessMs = 2500;

    static SnackBar *showError(QWidget *context, const QString &text);
    // The general "server error, try again" text.
    static QString serverErrorText() { return QStringLiteral("خطای سرور! مجدد امتحان نمایید"); }
    static SnackBar *showError(QWidget *context, std::exception_ptr error);
    // `action`, when given, is shown after the text and owned by the bar.
    static SnackBar *showSuccess(QWidget *context, const QString &message = QString(),
                                 QWidget *action = nullptr);

    // The text itself; for a failure of an HTTP client the response data's
    // "message" when it has one, else the failure's own message; for anything
    // else "An unexpected error occurred".
    static QString _extractErrorMessage(const QString &text) { return text; }
    static QString _extractErrorMessage(std::exception_ptr error);

    static SnackBar *_showCustomSnack(QWidget *action, const QColor &color, QWidget *context,
                                      const QString &message, bool atTop = false, int durationMs = kErrorMs);

    static QColor errorColor();   // the theme's error colour
    static QColor successColor(); // the standard material green
};
