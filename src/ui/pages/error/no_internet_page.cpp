/*
 * Lays out a column under the title bar and passes both button presses to the route navigator.
 * Retry swaps this page for the splash, while the downloads are pushed on top, so this page stays
 * beneath them. The page does not test the connection itself and keeps no state besides its two
 * buttons.
 */
#include "no_internet_page.h"

#include "ui/controls/lottie_view.h"
#include "ui/controls/window_title_bar.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NoInternetPage::NoInternetPage(QWidget *parent)
    : QWidget(parent), m_retry(new QPushButton(retryLabel)), m_downloads(new QPushButton(downloadsLabel)) {
    setObjectName(QStringLiteral("NoInternetPage"));
    StyleConstants::fillWithBackground(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The window has no system frame: this screen too must let the user
    // move, minimise and close it.
    column->addWidget(new WindowTitleBar(this));
    column->addStretch(1);

    auto *animation = new LottieView(QStringLiteral("assets/anims/internet.json"), 200);
    column->addWidget(animation, 0, Qt::AlignHCenter);
    column->addSpacing(32);

    auto *text = new QLabel(message);
    StyleConstants::style(StyleConstants::Yekan::Regular, 14).applyTo(text);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addSpacing(32);

    m_retry->setFont(StyleConstants::yekan(StyleConstants::Yekan::Bold, 14));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setMinimumSize(140, 44);
    m_retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 20px;"
                                          " padding: 8px 24px; }")
                               .arg(StyleConstants::pink().name()));
    connect(m_retry, &QPushButton::clicked, this, &NoInternetPage::retry);

    m_downloads->setObjectName(QStringLiteral("offlineDownloadsButton"));
    m_downloads->setFont(StyleConstants::yekan(StyleConstants::Yekan::Bold, 14));
    m_downloads->setCursor(Qt::PointingHandCursor);
    m_downloads->setMinimumSize(140, 44);
    // The first two hex digits are alpha: 66 draws the border in 40 % white, and 1A fills the
    // button with about 10 % white on hover.
    m_downloads->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: white; border: 1px solid "
                                              "#66FFFFFF; border-radius: 20px; padding: 8px 24px; }"
                                              "QPushButton:hover { background: #1AFFFFFF; }"));
    connect(m_downloads, &QPushButton::clicked, this, &NoInternetPage::openDownloads);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(m_retry);
    buttons->addWidget(m_downloads);
    buttons->addStretch(1);
    // The buttons were created without a parent; adding this layout to the page's column gives
    // them one, and with it an owner.
    column->addLayout(buttons);
    column->addStretch(1);
    // The stretches above and below are equal, so these 40 extra pixels lift the content by about
    // 20 above the middle.
    column->addSpacing(40);
}

// Passes itself as the page to be replaced. Without a navigator the press does nothing.
void NoInternetPage::retry() {
    if (RouteNavigator *navigator = RouteNavigator::of(this))
        navigator->replaceIfCurrent(this, Routes::splash);
}

// Pushes instead of replacing, so the way back from the downloads leads here.
void NoInternetPage::openDownloads() {
    if (RouteNavigator *navigator = RouteNavigator::of(this))
        navigator->push(Routes::offlineDownloads);
}

#include "moc_no_internet_page.cpp"
