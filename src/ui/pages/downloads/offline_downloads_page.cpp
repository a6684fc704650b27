#include "ui/pages/downloads/offline_downloads_page.h"

#include "ui/controls/window_title_bar.h"
#include "ui/navigation/route_navigator.h"
#include "ui/pages/downloads/download_status_widget.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

OfflineDownloadsPage::OfflineDownloadsPage(QWidget *parent)
    : QWidget(parent), _downloads(new DownloadStatusWidget), _back(new QPushButton(backLabel)) {
    setObjectName(QStringLiteral("OfflineDownloadsPage"));
    StyleConstants::fillWithBackground(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new WindowTitleBar(this));

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(24, 12, 24, 0);
    bar->setSpacing(16);
    _back->setObjectName(QStringLiteral("offlineBackButton"));
    _back->setFont(StyleConstants::yekan(StyleConstants::Yekan::Bold, 13));
    _back->setCursor(Qt::PointingHandCursor);
    _back->setMinimumHeight(36);
    _back->setStyleSheet(QStringLiteral("QPushButton { background: #33FFFFFF; color: white; border: none; "
                                        "border-radius: 12px; padding: 4px 20px; }"
                                        "QPushButton:hover { background: #4DFFFFFF; }"));
    connect(_back, &QPushButton::clicked, this, [this] {
        if (RouteNavigator *navigator = RouteNavigator::of(this))
            navigator->pop();
    });
    bar->addWidget(_back);
    auto *note = new QLabel(offlineNote);
    note->setTextFormat(Qt::PlainText);
    StyleConstants::style(StyleConstants::Yekan::Regular, 12).applyTo(note);
    note->setStyleSheet(QStringLiteral("color: #B3FFFFFF;"));
    bar->addWidget(note);
    bar->addStretch(1);
    column->addLayout(bar);
    column->addWidget(_downloads, 1);

    // Esc goes back, as the back button does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, _back, &QPushButton::click);
}

#include "moc_offline_downloads_page.cpp"
