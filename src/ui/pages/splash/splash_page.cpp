/*
 * Shows the startup screen and decides where the app goes next. The first paint starts the splash
 * flow, whose result either replaces this page with the landing or no-internet route or opens an
 * update offer on top of it. Accepting the offer runs the installer download, which feeds
 * percentages back through setProgress. A download that succeeds ends in the installer-started
 * action, by default quitting the app; one that throws resets the bar and makes the offer again
 * from the stored record.
 */
#include "splash_page.h"

#include "build_settings.h"
#include "core/repositories/splash/splash_flow.h"
#include "core/update/installer_update.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/controls/lottie_view.h"
#include "ui/controls/window_title_bar.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/style/style_constants.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

// The installer download bar: light grey track, pink fill, rounded ends.
class SplashProgressBar : public QWidget {
public:
    using QWidget::QWidget;
    void setFraction(double fraction) {
        // Clamping keeps the fill inside the track: 1.2 is drawn as a full bar and -0.1 as an
        // empty one.
        m_fraction = std::clamp(fraction, 0.0, 1.0);
        update();
    }
    double fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFFE0E0E0u));
        painter.drawRoundedRect(rect(), 8, 8);
        // QRectF keeps fractional widths, so the fill can grow by less than a pixel. With a width
        // of 400 and a fraction of 0.25 it covers 0 to 100, or 300 to 400 when mirrored;
        // QRect::right() is one less than the true edge, hence the + 1 there.
        QRectF fill = rect();
        fill.setWidth(fill.width() * m_fraction);
        // The bar fills from the start of the reading direction.
        if (layoutDirection() == Qt::RightToLeft)
            fill.moveRight(rect().right() + 1);
        painter.setBrush(StyleConstants::pink());
        painter.drawRoundedRect(fill, 8, 8);
    }

private:
    double m_fraction = 0;
};

SplashPage::SplashPage(QWidget *parent)
    : QWidget(parent), m_titleBar(new WindowTitleBar(this)),
      m_loading(new LottieView(QStringLiteral("assets/anims/loading.json"), 150, this)),
      m_bar(new SplashProgressBar(this)), m_percent(new QLabel(this)), m_version(new QLabel(this)) {
    setObjectName(QStringLiteral("SplashPage"));
    StyleConstants::fillWithBackground(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_titleBar);
    column->addStretch(1);
    column->addWidget(m_loading, 0, Qt::AlignHCenter);
    column->addSpacing(80);

    m_bar->setFixedHeight(10);
    column->addWidget(m_bar, 0, Qt::AlignHCenter);
    StyleConstants::style(StyleConstants::Yekan::Regular, 14).applyTo(m_percent);
    m_percent->setAlignment(Qt::AlignCenter);
    column->addWidget(m_percent, 0, Qt::AlignHCenter);
    column->addSpacing(80);

    m_version->setText(QStringLiteral("ورژن %1").arg(QLatin1String(BuildSettings::versionName)));
    StyleConstants::style(StyleConstants::Yekan::Regular, 14).applyTo(m_version);
    m_version->setAlignment(Qt::AlignCenter);
    column->addWidget(m_version, 0, Qt::AlignHCenter);
    column->addSpacing(80);
    // Puts the widgets in the idle state: version visible, bar and percentage hidden.
    setProgress(0);
}

SplashPage::~SplashPage() {
    if (m_offer)
        m_offer->deleteLater();
}

void SplashPage::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    if (m_started)
        return;
    // Paint events recur with every repaint, so the flag is set before the timer is queued and the
    // flow is started from here only once.
    m_started = true;
    // Once the first frame is drawn: the store, the network and the chain
    // stay off the path to it.
    QTimer::singleShot(0, this, &SplashPage::redirectPage);
}

void SplashPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_loading->setDisplayHeight(std::max(1, height() / 4));
    // Half the page width, but leaving at least 240 pixels on each side: 1200 gives 600, 800 gives
    // 320, and 480 or less gives 0.
    m_bar->setFixedWidth(std::max(0, std::min(width() / 2, width() - 2 * 240)));
}

void SplashPage::redirectPage() {
    // Passing this as the context drops the callback if the page is destroyed before the flow
    // finishes.
    QCoro::connect(SplashFlow::redirectPage(), this, [this](const SplashFlow::Result &result) {
        RouteNavigator *navigator = RouteNavigator::of(this);
        if (!navigator)
            return;
        switch (result.outcome) {
        case SplashFlow::Outcome::Landing:
            navigator->replaceIfCurrent(this, Routes::landingPage);
            break;
        case SplashFlow::Outcome::NoInternet:
            navigator->replaceIfCurrent(this, Routes::noInternet);
            break;
        case SplashFlow::Outcome::UpdateOffer:
            // The user may have moved to another screen while the flow ran; the offer must not
            // open over it.
            if (navigator->currentScreen() == this && result.record)
                showUpdateOffer(*result.record);
            break;
        }
    });
}

void SplashPage::showUpdateOffer(const SplashDataModel &record) {
    // Kept for repeating the offer after a failed download. On that path record refers to the
    // value inside m_record itself, so m_record must not be cleared before this point.
    m_record = record;
    if (m_offer)
        m_offer->deleteLater(); // the one answered before a failed download
    auto *box = new QMessageBox(this);
    m_offer = box;
    box->setObjectName(QStringLiteral("UpdateOffer"));
    box->setIcon(QMessageBox::NoIcon);
    box->setText(updateText);
    box->setFont(StyleConstants::yekan(StyleConstants::Yekan::Bold, 16));
    box->setStyleSheet(QStringLiteral("QMessageBox { background: white; } QLabel { color: #010102; }"
                                      " QPushButton { color: #0C62EB; background: transparent; border: none;"
                                      " padding: 6px 12px; }"));
    QPushButton *quit = box->addButton(quitLabel, QMessageBox::RejectRole);
    QPushButton *update = box->addButton(updateLabel, QMessageBox::AcceptRole);
    // Copied because the click handler runs after this function has returned, when the record
    // reference may no longer be valid.
    const QString address = record.dlUrl.value_or(QString());
    connect(quit, &QPushButton::clicked, this, [] { QCoreApplication::exit(0); });
    connect(update, &QPushButton::clicked, this, [this, address] { downloadAndExecuteFile(address); });
    box->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the answer arrives through the button handlers above.
    box->open();
}

void SplashPage::setProgress(double percent) {
    // The text rounded to one decimal decides between idle and downloading: 0.04 becomes "0.0" and
    // stays idle, while 0.06 becomes "0.1" and shows the bar.
    m_progress = QString::number(percent, 'f', 1);
    const bool downloading = m_progress != QLatin1String("0.0");
    m_bar->setVisible(downloading);
    m_percent->setVisible(downloading);
    m_version->setVisible(!downloading);
    m_bar->setFraction(percent / 100.0);
    // Rounded down, so 99.9 reads 99% and 100% appears only when the download reaches it.
    m_percent->setText(QStringLiteral("%1%").arg(int(std::floor(percent))));
}

// Returns a reference to one function shared by all pages, which lets the setter below replace it.
std::function<void()> &SplashPage::installerStartedAction() {
    // The installer replaces the program's files: nothing of it may stay open.
    static std::function<void()> action = [] { QCoreApplication::exit(0); };
    return action;
}

void SplashPage::setInstallerStartedActionForTesting(std::function<void()> action) {
    // An empty function restores the default of quitting, so the stored action can be called
    // without a check.
    installerStartedAction() = action ? std::move(action) : [] { QCoreApplication::exit(0); };
}

void SplashPage::downloadAndExecuteFile(const QString &address) {
    // The download outlives this screen if need be (an app restart).
    static InstallerUpdate *installer = new InstallerUpdate(qApp);
    // The installer can report progress after the page is gone; the guarded pointer turns those
    // calls into no-ops.
    QPointer<SplashPage> self(this);
    auto progress = [self](double percent) {
        if (self)
            self->setProgress(percent);
    };
    QCoro::connect(
        [](InstallerUpdate *installer, QString address, InstallerUpdate::Progress progress) -> QCoro::Task<bool> {
            // The coroutine lambda takes parameters instead of captures: parameters are copied
            // into the coroutine frame, while captures would die with the temporary lambda at the
            // first suspension. Exceptions become false here, so the callback below handles both
            // outcomes.
            try {
                co_await installer->downloadAndExecuteFile(address, progress);
                co_return true;
            } catch (const std::exception &error) {
                qWarning("An error occurred: %s", error.what());
            }
            co_return false;
        }(installer, address, progress),
        this, [this](bool started) {
            if (started) {
                installerStartedAction()();
                return;
            }
            // A way out of a full bar: say so and offer the update again.
            setProgress(0);
            SnackMixin::showError(this, installFailedText);
            if (m_record)
                showUpdateOffer(*m_record);
        });
}

#include "moc_splash_page.cpp"
