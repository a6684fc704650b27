/*
 * Turns a text or a caught exception into a floating bar on the window of the given widget. The
 * public calls choose colour, duration and text, and _showCustomSnack() creates the bar. The
 * returned bar deletes itself when its time ends, so callers should not hold the pointer beyond
 * that.
 */
#include "ui/feedback/snack_mixin.h"

#include "core/api/api_exceptions.h"
#include "ui/feedback/snack_bar.h"

#include <QWidget>

SnackBar *SnackMixin::showError(QWidget *context, const QString &text) {
    return _showCustomSnack(nullptr, errorColor(), context, _extractErrorMessage(text));
}

SnackBar *SnackMixin::showError(QWidget *context, std::exception_ptr error) {
    return _showCustomSnack(nullptr, errorColor(), context, _extractErrorMessage(error));
}

SnackBar *SnackMixin::showSuccess(QWidget *context, const QString &message, QWidget *action) {
    return _showCustomSnack(action, successColor(), context, message, false, kSuccessMs);
}

QString SnackMixin::_extractErrorMessage(std::exception_ptr error) {
    try {
        // Rethrowing is how the stored exception's type is found out. A null pointer throws
        // nothing and falls through to the general text.
        if (error)
            std::rethrow_exception(error);
    } catch (const HttpClientFailure &failure) {
        const auto &data = failure.responseData();
        // The data must be present and a JSON object before its key is looked up.
        if (data && data->is_object() && data->contains("message")) {
            const auto &message = (*data)["message"];
            // A string is taken without the quotes dump() would add; any other value is shown as
            // JSON text, so a message of 42 reads "42".
            return QString::fromStdString(message.is_string() ? message.get<std::string>() : message.dump());
        }
        return QString::fromUtf8(failure.what());
    } catch (...) {
    }
    return QStringLiteral("An unexpected error occurred");
}

SnackBar *SnackMixin::_showCustomSnack(QWidget *action, const QColor &color, QWidget *context,
                                       const QString &message, bool atTop, int durationMs) {
    // Without a context there is no window to show on: the result is null and the action stays
    // with the caller.
    if (!context)
        return nullptr;
    return new SnackBar(context->window(), message, color, action, atTop, durationMs);
}

QColor SnackMixin::errorColor() {
    return QColor::fromRgba(0xFFBA1A1A);
}

QColor SnackMixin::successColor() {
    return QColor::fromRgba(0xFF4CAF50);
}
