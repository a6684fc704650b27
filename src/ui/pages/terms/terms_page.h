#pragma once

#include "ui/shell/service_html_view.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;

// The service's terms of use: a title bar "قوانین" and the HTML fragment the
// service sends, or a message when there is nothing to show or the request
// failed. The shell's top bar offers the way back.
class TermsPage : public QWidget {
    Q_OBJECT
public:
    explicit TermsPage(QWidget *parent = nullptr);

    QString html() const { return _html; }
    QString message() const { return _message; }
    ServiceHtmlView *view() const { return _view; }
    QLabel *messageLabel() const { return _messageLabel; }

signals:
    void contentChanged();

private:
    QCoro::Task<void> _load();
    void _show();

    QString _html;
    QString _message;
    ServiceHtmlView *_view;
    QLabel *_messageLabel;
};
