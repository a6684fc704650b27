#pragma once

#include "core/models/splash_data_model.h"
#include "core/state/query.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"

#include <QPushButton>

class QVBoxLayout;
class TarnTextController;

// The account entry screen. Signed out: a framed box with the sign-in and
// registration tabs; signed in: the dashboard in its place; while the token
// query loads or failed: nothing. The form texts live with the screen and the
// two forms share the e-mail and password texts.
class SigninPage : public QWidget {
    Q_OBJECT
public:
    enum class Content { Nothing, Dashboard, Forms };

    explicit SigninPage(QWidget *parent = nullptr);
    ~SigninPage() override;

    Content content() const { return _content; }
    QWidget *box() const { return _box; }
    QWidget *dashboard() const { return _dashboard; }
    QPushButton *signInTab() const { return _signInTab; }
    QPushButton *registerTab() const { return _registerTab; }
    // The fields of the shown form, by label (null when not shown).
    TarnTextField *field(const QString &label) const;
    QList<TarnTextField *> fields() const;
    QPushButton *link(const QString &text) const;
    QPushButton *genderButton(int gender) const;
    TarnActionButton *submitButton() const { return _submit; }

    // Sign-in and registration, each after asking the captcha.
    QCoro::Task<void> login();
    QCoro::Task<void> signup();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Inputs {
        Content content = Content::Nothing;
        int tab = 0;
        int gender = 0;
        bool referral = false;
        std::optional<QString> smsCaption; // set when SMS recovery is offered
        bool operator==(const Inputs &) const = default;
    };
    Inputs _currentInputs() const;
    void _refresh();
    void _rebuild(const Inputs &inputs);
    void _buildBox(const Inputs &inputs);
    QWidget *_buildTabs(QWidget *parent);
    void _buildSignInForm(QVBoxLayout *column, QWidget *parent, const Inputs &inputs);
    void _buildRegistrationForm(QVBoxLayout *column, QWidget *parent, const Inputs &inputs);
    TarnTextField *_addField(QVBoxLayout *column, QWidget *parent, const QString &label, const QString &hint,
                             const QString &icon, TarnTextController *text, bool hidden = false,
                             int kind = 0);
    QPushButton *_addLink(QLayout *row, QWidget *parent, const QString &icon, const QString &text,
                          std::function<void()> action);
    void _place();
    void _focusFirstField();
    QCoro::Task<void> _submitWith(QString endPoint, bool registration);

    Query<bool>::Watch _tokenWatch;
    Query<SplashDataModel>::Watch _recordWatch;
    std::optional<Inputs> _built;
    Content _content = Content::Nothing;
    QVBoxLayout *_layout;
    QPointer<QWidget> _box;
    QPointer<QWidget> _dashboard;
    QPointer<QWidget> _logo;
    QPointer<QPushButton> _signInTab;
    QPointer<QPushButton> _registerTab;
    QPointer<TarnActionButton> _submit;
    QList<QPointer<TarnTextField>> _fields;
    QList<QPointer<QPushButton>> _links;
    QList<QPointer<QPushButton>> _genders;
    bool _busy = false;

    TarnTextController *_email;
    TarnTextController *_password;
    TarnTextController *_name;
    TarnTextController *_username;
    TarnTextController *_mobile;
    TarnTextController *_referral;
    TarnTextController *_age;
    TarnTextController *_password2;
};
