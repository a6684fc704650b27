#pragma once

#include <QWidget>

class QPushButton;

// The connection-failure screen: an illustration, the advice to check the
// connection and a retry that starts the whole start-up flow again.
class NoInternetPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString message = QStringLiteral("اتصال اینترنت خود را بررسی نمایید");
    static inline const QString retryLabel = QStringLiteral("تلاش مجدد");

    explicit NoInternetPage(QWidget *parent = nullptr);

    QPushButton *retryButton() const { return m_retry; }

    // Replaces this screen with the splash, without growing the route stack.
    void retry();

private:
    QPushButton *m_retry;
};
