/*
 * Holds the download queue while the service is out of reach and watches for its return. The
 * constructor takes the hold, builds the screen and starts a repeating timer; the destructor
 * releases the hold. Timer ticks and the retry button both lead to _probe(), which lets one look
 * run at a time. Three flags steer what follows: _probing marks a running look, _userWaiting a
 * pressed retry, and _serviceBack a success that was offered, after which the same button starts
 * the application instead of probing.
 */
#include "ui/pages/downloads/offline_downloads_page.h"

#include "core/config/service_probe.h"
#include "core/downloads/download_manager.h"
#include "ui/controls/window_title_bar.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/pages/downloads/download_status_widget.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Shared by all pages. The interval is copied into the timer when a page is built, so a change
// reaches later pages only, while the timeout is read at the start of each look.
std::chrono::milliseconds g_probeInterval{5000};
std::chrono::milliseconds g_probeTimeout{3000};

// Colours are #AARRGGBB: 33 is 51 of 255, so 20 % white, and 4D gives 30 % on hover. The disabled
// rule dims the retry button while an answer is awaited.
const QString kButtonStyle = QStringLiteral("QPushButton { background: #33FFFFFF; color: white; border: none; "
                                            "border-radius: 12px; padding: 4px 20px; }"
                                            "QPushButton:hover { background: #4DFFFFFF; }"
                                            "QPushButton:disabled { color: #99FFFFFF; }");
} // namespace

void OfflineDownloadsPage::setProbeTimesForTesting(std::chrono::milliseconds interval,
                                                   std::chrono::milliseconds timeout) {
    g_probeInterval = interval;
    g_probeTimeout = timeout;
}

OfflineDownloadsPage::OfflineDownloadsPage(QWidget *parent)
    : QWidget(parent), _back(new QPushButton(backLabel)), _retry(new QPushButton(retryLabel)),
      _note(new QLabel(offlineNote)), _probeTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("OfflineDownloadsPage"));
    StyleConstants::fillWithBackground(this);
    // Nothing can be fetched now: queued downloads wait instead of failing
    // one after another. Held before the list wakes the queue up.
    DownloadManager::instance().setHeld(true);
    _downloads = new DownloadStatusWidget;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new WindowTitleBar(this));

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(24, 12, 24, 0);
    bar->setSpacing(16);
    for (QPushButton *button : {_back, _retry}) {
        button->setFont(StyleConstants::yekan(StyleConstants::Yekan::Bold, 13));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(36);
        button->setStyleSheet(kButtonStyle);
    }
    _back->setObjectName(QStringLiteral("offlineBackButton"));
    _retry->setObjectName(QStringLiteral("offlineRetryButton"));
    connect(_back, &QPushButton::clicked, this, [this] {
        if (RouteNavigator *navigator = RouteNavigator::of(this))
            navigator->pop();
    });
    // The button's job is chosen at click time, so _offerStart() can turn retry into start without
    // reconnecting anything.
    connect(_retry, &QPushButton::clicked, this, [this] {
        if (_serviceBack)
            _start();
        else
            _retryNow();
    });
    bar->addWidget(_back);
    bar->addWidget(_retry);
    _note->setObjectName(QStringLiteral("offlineNote"));
    _note->setTextFormat(Qt::PlainText);
    StyleConstants::style(StyleConstants::Yekan::Regular, 12).applyTo(_note);
    _note->setStyleSheet(QStringLiteral("color: #B3FFFFFF;"));
    bar->addWidget(_note);
    bar->addStretch(1);
    // Adding the bar to the page's layout makes the page the parent of both buttons and the note,
    // which were created without one.
    column->addLayout(bar);
    column->addWidget(_downloads, 1);

    // Esc goes back, as the back button does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits Esc to focus on this page or its children; the default context would cover the whole
    // window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, _back, &QPushButton::click);

    // The first look comes one full interval after opening, 5 s by default, not at once.
    _probeTimer->setInterval(g_probeInterval);
    connect(_probeTimer, &QTimer::timeout, this, [this] { _probe(); });
    _probeTimer->start();
}

// Undoes the constructor's hold. exists() is asked first, so nothing is released when there is no
// manager left.
OfflineDownloadsPage::~OfflineDownloadsPage() {
    if (DownloadManager::exists())
        DownloadManager::instance().setHeld(false);
}

void OfflineDownloadsPage::_retryNow() {
    if (_userWaiting)
        return;
    // The look that may already be on its way answers this retry too.
    _userWaiting = true;
    _retry->setEnabled(false);
    _retry->setText(tryingLabel);
    // The flag and the label must be set before this call: _probe() resets both when its look
    // ends, and set afterwards they could outlast a look that finished at once.
    if (!_probing)
        _probe();
}

// Callers drop the returned task; the coroutine starts at once and runs on by itself. A tick
// during a running look, or after a success was offered, returns without effect.
QCoro::Task<void> OfflineDownloadsPage::_probe() {
    if (_probing || _serviceBack)
        co_return;
    _probing = true;
    QPointer<OfflineDownloadsPage> self = this;
    const bool back = co_await ServiceProbe::reachable(g_probeTimeout);
    // The page may have been closed during the wait, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    _probing = false;
    // Kept in a local because the flag is cleared before the branches below need it.
    const bool asked = _userWaiting;
    _userWaiting = false;
    // Must precede the branches, since _offerStart() puts its own label on this button.
    _retry->setEnabled(true);
    _retry->setText(retryLabel);
    // A look that failed unasked matches no branch and stays silent; the next tick tries again.
    if (back && asked)
        _start();
    else if (back)
        _offerStart();
    else if (asked)
        SnackMixin::showError(this, stillOffline);
}

// Nothing clears _serviceBack again, so later calls of _probe() return early and the offer stays.
void OfflineDownloadsPage::_offerStart() {
    // Only offered: a video may be playing from here, and leaving is the user's choice.
    _serviceBack = true;
    _probeTimer->stop();
    _note->setText(onlineNote);
    _note->setStyleSheet(QStringLiteral("color: #4CAF50;"));
    _retry->setText(startLabel);
    _retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                         "border-radius: 12px; padding: 4px 20px; }")
                              .arg(StyleConstants::pink().name()));
}

void OfflineDownloadsPage::_start() {
    // After the click is over: the start replaces this screen and the one beneath.
    QPointer<OfflineDownloadsPage> self = this;
    // With this page as context, the shot is dropped if the page dies first. Without a navigator
    // nothing happens.
    QTimer::singleShot(0, this, [self] {
        if (RouteNavigator *navigator = self ? RouteNavigator::of(self) : nullptr)
            navigator->restartWith(self, Routes::splash);
    });
}

#include "moc_offline_downloads_page.cpp"
