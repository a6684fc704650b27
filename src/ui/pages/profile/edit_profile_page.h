/*
 * Declares a form page that shows one of three views over a single DashboardDataModel query and
 * has separate coroutines for the profile edit and the password change. The link to the query has
 * several parts: a plain pointer to the query, a watch held by value, and guarded pointers to
 * notifiers. The accessors hand out plain pointers to widgets the page holds, so callers must not
 * keep them beyond the page's life.
 */
#pragma once

#include "core/models/dashboard_data_model.h"
#include "core/repositories/profile/profile_actions.h"
#include "core/state/query.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class EditProfileTextField;
class QLabel;
class QStackedWidget;
class SideChoice;
class StateNotifier;
class TarnActionButton;
class TarnTextController;

// The signed-in user's own data and the password change, in two panels side
// by side. The fields start from the account record when it first arrives
// and keep what the user typed through later redraws; a save sends only what
// the user changed.
class EditProfilePage : public QWidget {
    Q_OBJECT
public:
    enum class View { Loading, Failed, Form };

    explicit EditProfilePage(QWidget *parent = nullptr);
    ~EditProfilePage() override;

    View view() const { return _view; }
    EditProfileTextField *displayNameField() const { return _displayName; }
    EditProfileTextField *userNameField() const { return _userName; }
    EditProfileTextField *emailField() const { return _email; }
    EditProfileTextField *ageField() const { return _age; }
    EditProfileTextField *mobileField() const { return _mobile; }
    EditProfileTextField *currentPasswordField() const { return _oldPassword; }
    EditProfileTextField *newPasswordField() const { return _newPassword; }
    EditProfileTextField *repeatPasswordField() const { return _repeatPassword; }
    SideChoice *genderChoice() const { return _gender; }
    SideChoice *visibilityChoice() const { return _visibility; }
    TarnActionButton *saveButton() const { return _save; }
    TarnActionButton *passwordButton() const { return _changePassword; }
    QLabel *badgeLabel() const { return _badge; }
    // Returns the stored number, not a reading of the visibilityChoice() widget, so the two agree
    // only while the page keeps them in step.
    int visibility() const { return _visibilityValue; }

    // The values as the form holds them now.
    ProfileEditValues currentValues() const;
    // A QCoro task starts running when it is called and goes on even if the returned Task is
    // dropped. Code after a co_await can therefore resume later, when the page's state may have
    // changed.
    QCoro::Task<void> editProfile();
    QCoro::Task<void> editPassword();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _syncRecord();
    void _showGender();
    void _showVisibility();
    void _placePanels();
    QWidget *_buildEditPanel(QWidget *parent);
    QWidget *_buildPasswordPanel(QWidget *parent);

    Query<DashboardDataModel> *_query = nullptr;
    Query<DashboardDataModel>::Watch _watch;
    // A QPointer turns null when its notifier is destroyed, so it can be tested before
    // disconnecting; the plain _query pointer gives no such sign.
    QPointer<StateNotifier> _followed;
    QPointer<StateNotifier> _genderFollowed;
    View _view = View::Loading;
    bool _filled = false;
    ProfileEditValues _start;
    int _visibilityValue = 1;
    QString _accountId;
    // Kept apart from _changingPassword, so that one operation can be under way without marking
    // the other as busy.
    bool _saving = false;
    bool _changingPassword = false;

    QStackedWidget *_stack = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_failed = nullptr;
    QWidget *_panels = nullptr;
    QWidget *_editPanel = nullptr;
    QWidget *_passwordPanel = nullptr;
    QLabel *_badge = nullptr;
    EditProfileTextField *_displayName = nullptr;
    EditProfileTextField *_userName = nullptr;
    EditProfileTextField *_email = nullptr;
    EditProfileTextField *_age = nullptr;
    EditProfileTextField *_mobile = nullptr;
    EditProfileTextField *_oldPassword = nullptr;
    EditProfileTextField *_newPassword = nullptr;
    EditProfileTextField *_repeatPassword = nullptr;
    SideChoice *_gender = nullptr;
    SideChoice *_visibility = nullptr;
    TarnActionButton *_save = nullptr;
    TarnActionButton *_changePassword = nullptr;
};
