#pragma once

#include <QWidget>

class DownloadStatusWidget;
class QPushButton;

// The downloads screen on its own, opened from the connection-failure screen:
// the window's title bar, a way back, and the downloads, whose finished
// videos play in the built-in player without the service.
class OfflineDownloadsPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString backLabel = QStringLiteral("بازگشت");
    static inline const QString offlineNote = QStringLiteral("بدون اتصال به سرویس: دانلودهای کامل قابل پخش هستند");

    explicit OfflineDownloadsPage(QWidget *parent = nullptr);

    DownloadStatusWidget *downloads() const { return _downloads; }
    QPushButton *backButton() const { return _back; }

private:
    DownloadStatusWidget *_downloads;
    QPushButton *_back;
};
