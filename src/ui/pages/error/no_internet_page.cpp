#include "no_internet_page.h"

#include "ui/controls/lottie_view.h"
#include "ui/controls/window_title_bar.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NoInternetPage::NoInternetPage(QWidget *parent) : QWidget(parent), m_retry(new QPushButton(retryLabel)) {
    setObjectName(QStringLiteral("NoInternetPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, StyleConstants::background());
    setPalette(palette);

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
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addSpacing(40);
}

void NoInternetPage::retry() {
    if (RouteNavigator *navigator = RouteNavigator::of(this))
        navigator->replaceIfCurrent(this, Routes::splash);
}
