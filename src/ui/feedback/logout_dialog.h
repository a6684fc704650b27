#pragma once

#include <QDialog>

class QPushButton;

// The logout confirmation. "انصراف" closes it; "خروج" removes the session
// tokens, clears the store, drops the account state and restarts the app
// (which takes the dialog away with everything else).
class LogoutDialog : public QDialog {
    Q_OBJECT
public:
    explicit LogoutDialog(QWidget *parent = nullptr);

    // Opens the confirmation over `parent`'s window; it deletes itself when closed.
    static LogoutDialog *confirm(QWidget *parent);

    QPushButton *cancelButton() const { return _cancel; }
    QPushButton *exitButton() const { return _exit; }

private:
    void _logout();

    QPushButton *_cancel;
    QPushButton *_exit;
};
