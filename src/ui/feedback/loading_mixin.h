#pragma once

#include <QString>

#include <functional>

class QWidget;

// Placeholder views of lists and pages: loading, empty and failed. Each call
// returns a new view for the screen to place (owned by `parent` when given).
class LoadingMixin {
public:
    static QWidget *entryLoading(QWidget *parent = nullptr);
    static QWidget *entryEmpty(const QString &text = QStringLiteral("چیزی پیدا نشد!"),
                               QWidget *parent = nullptr);
    static QWidget *entryEmptyCustomText(const QString &text, QWidget *parent = nullptr);
    // The failure view of account pages; its link opens the logout confirmation.
    static QWidget *entryEmptyWithLogout(QWidget *parent = nullptr);
    // The sign-in prompt of the comment area; both buttons call `openSignIn`
    // (the screen pushes the sign-in screen onto the screen stack).
    static QWidget *entryEmptyWithLogin(std::function<void()> openSignIn, QWidget *parent = nullptr);
};
