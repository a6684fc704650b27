#pragma once

#include "core/models/splash_data_model.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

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

    explicit SplashPage(QWidget *parent = nullptr);
    ~SplashPage() override;

    // Installer download progress as the screen keeps it: "0.0" until a
    // download reports its size.
    QString progress() const { return m_progress; }
    QMessageBox *updateOffer() const { return m_offer; }
    WindowTitleBar *titleBar() const { return m_titleBar; }

    // Downloads, verifies and starts the installer; failures are diagnostics.
    void downloadAndExecuteFile(const QString &address);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redirectPage();
    void showUpdateOffer(const SplashDataModel &record);
    void setProgress(double percent);

    WindowTitleBar *m_titleBar;
    class LottieView *m_loading;
    SplashProgressBar *m_bar;
    QLabel *m_percent;
    QLabel *m_version;
    QPointer<QMessageBox> m_offer;
    QString m_progress = QStringLiteral("0.0");
    bool m_started = false;
};
