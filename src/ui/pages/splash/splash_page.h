#pragma once

#include "core/models/splash_data_model.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

class WindowTitleBar;
class SplashProgressBar;

// The first screen, and the one every app restart returns to: it makes sure
// the program knows its API, reads the start-up content, offers an update
// when the service has a newer version, then gives way to the landing shell
// (or to the connection-failure screen).
class SplashPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString updateText = QStringLiteral("نسخه جدید موجود و آماده دانلود می باشد");
    static inline const QString quitLabel = QStringLiteral("بیخیال ( خروج )");
    static inline const QString updateLabel = QStringLiteral("بروزرسانی");
    static inline const QString installFailedText =
        QStringLiteral("دریافت نسخه جدید ممکن نشد؛ اتصال را بررسی کنید و دوباره تلاش کنید");

    explicit SplashPage(QWidget *parent = nullptr);
    ~SplashPage() override;

    // Installer download progress as the screen keeps it: "0.0" until a
    // download reports its size.
    QString progress() const { return m_progress; }
    QMessageBox *updateOffer() const { return m_offer; }
    WindowTitleBar *titleBar() const { return m_titleBar; }

    // Downloads, verifies and starts the installer, then the program exits so
    // that the installer can replace it. A failure is said and the offer
    // comes back.
    void downloadAndExecuteFile(const QString &address);
    // Tests: what happens once the installer has started (the program exits).
    static void setInstallerStartedActionForTesting(std::function<void()> action);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redirectPage();
    void showUpdateOffer(const SplashDataModel &record);
    void setProgress(double percent);
    static std::function<void()> &installerStartedAction();

    WindowTitleBar *m_titleBar;
    class LottieView *m_loading;
    SplashProgressBar *m_bar;
    QLabel *m_percent;
    QLabel *m_version;
    QPointer<QMessageBox> m_offer;
    QString m_progress = QStringLiteral("0.0");
    std::optional<SplashDataModel> m_record; // the offer's record, to offer again after a failure
    bool m_started = false;
};
