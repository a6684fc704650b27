#pragma once

#include <QWidget>

class QPushButton;

// The connection-failure screen: an illustration, the advice to check the
// connection, a retry that starts the whole start-up flow again, and the
// downloads, which play without the service.
class NoInternetPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString message = QStringLiteral("اتصال اینترنت خود را بررسی نمایید");
    static inline const QString retryLabel = QStringLiteral("تلاش مجدد");
    static inline const QString downloadsLabel = QStringLiteral("دانلودها");

    explicit NoInternetPage(QWidget *parent = nullptr);

    QPushButton *retryButton() const { return m_retry; }
    QPushButton *downloadsButton() const { return m_downloads; }

    // Replaces this screen with the splash, without growing the route stack.
    void retry();
    // Opens the downloads, which work without the service.
    void openDownloads();

private:
    QPushButton *m_retry;
    QPushButton *m_downloads;
};
