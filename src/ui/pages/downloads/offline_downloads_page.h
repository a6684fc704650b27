#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <chrono>

class DownloadStatusWidget;
class QLabel;
class QPushButton;
class QTimer;

// The downloads screen on its own, opened from the connection-failure screen:
// the window's title bar, a way back, the downloads, whose finished videos
// play in the built-in player without the service, and a retry. While it is
// open the download queue is held (nothing can be fetched); it looks every few
// seconds whether the service answers again and then offers the normal start.
class OfflineDownloadsPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString backLabel = QStringLiteral("بازگشت");
    static inline const QString offlineNote = QStringLiteral("بدون اتصال به سرویس: دانلودهای کامل قابل پخش هستند");
    static inline const QString retryLabel = QStringLiteral("تلاش مجدد");
    static inline const QString tryingLabel = QStringLiteral("در حال تلاش…");
    static inline const QString stillOffline = QStringLiteral("سرویس هنوز در دسترس نیست");
    static inline const QString onlineNote = QStringLiteral("اتصال به سرویس برقرار شد");
    static inline const QString startLabel = QStringLiteral("ورود به برنامه");

    explicit OfflineDownloadsPage(QWidget *parent = nullptr);
    ~OfflineDownloadsPage() override;

    DownloadStatusWidget *downloads() const { return _downloads; }
    QPushButton *backButton() const { return _back; }
    QPushButton *retryButton() const { return _retry; }
    QLabel *note() const { return _note; }
    bool serviceBack() const { return _serviceBack; }

    // Tests only: how often the service is looked at, and how long one look may take.
    static void setProbeTimesForTesting(std::chrono::milliseconds interval, std::chrono::milliseconds timeout);

private:
    // The user's retry: busy until the look answers, then the normal start
    // or a message that the service is still out of reach.
    void _retryNow();
    // One look at the service; unasked, a success only offers the normal start.
    QCoro::Task<void> _probe();
    void _offerStart();
    void _start();

    DownloadStatusWidget *_downloads = nullptr;
    QPushButton *_back;
    QPushButton *_retry;
    QLabel *_note;
    QTimer *_probeTimer;
    bool _probing = false;
    bool _userWaiting = false;
    bool _serviceBack = false;
};
