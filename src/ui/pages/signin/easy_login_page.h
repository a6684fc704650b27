#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QToolButton;
class TarnActionButton;
class TarnTextField;

// Easy sign-in: a code that the user reads from the service's web site. It
// shows over the whole window on a dimmed backdrop; a tap outside its box or
// its close icon closes it. No captcha is asked.
class EasyLoginPage : public QWidget {
    Q_OBJECT
public:
    explicit EasyLoginPage(QWidget *window);

    // Opens it over `context`'s window.
    static EasyLoginPage *open(QWidget *context);

    QWidget *box() const { return _box; }
    TarnTextField *codeField() const { return _code; }
    QToolButton *closeButton() const { return _close; }
    TarnActionButton *activateButton() const { return _activate; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> _activateCode();
    void _place();

    QWidget *_box;
    TarnTextField *_code;
    QToolButton *_close;
    TarnActionButton *_activate;
    bool _busy = false;
};
