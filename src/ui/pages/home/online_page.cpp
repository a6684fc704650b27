#include "ui/pages/home/online_page.h"

#include "core/state/busy_indicator.h"
#include "ui/controls/custom_scroll_behavior.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/pages/home/home_items_widget1.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/home/home_row_header.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
struct Found {
    QList<TitleSummary> items;
    bool failed = false;
};

QCoro::Task<Found> search(QueryParams params) {
    Found found;
    try {
        found.items = co_await TitleSummary::searchFirstPage(std::move(params));
    } catch (...) {
        found.failed = true;
    }
    co_return found;
}
} // namespace

OnlinePage::OnlinePage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OnlinePage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("onlineScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: #010102; }"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 40);
    column->setSpacing(18);
    // The overlay goes when the first search ends (the API client dismisses it).
    BusyIndicator::instance().show();
    const auto rows = OnlineRowCatalog::rows();
    for (int i = 0; i < rows.size(); ++i) {
        auto *slot = new QWidget(content);
        slot->setObjectName(QStringLiteral("onlineRow%1").arg(i));
        auto *slotLayout = new QVBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(slot);
        _fill(i, slot, rows.at(i));
    }
    column->addStretch();
    scroll->setWidget(content);
    MyCustomScrollBehavior::apply(scroll);
    outer->addWidget(scroll);
}

void OnlinePage::_fill(int, QWidget *slot, const OnlineRowSpec &spec) {
    QPointer<QWidget> target = slot;
    QCoro::connect(search(spec.params), this, [this, target, spec](Found found) {
        ++_finished;
        if (!target)
            return;
        auto *layout = static_cast<QVBoxLayout *>(target->layout());
        if (found.failed || found.items.isEmpty()) {
            layout->addWidget(LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), target));
            return;
        }
        auto *header = new HomeRowHeader(spec.title, QString(), target);
        header->addViewAll(QStringLiteral("مشاهده همه"));
        connect(header, &HomeRowHeader::viewAllClicked, this,
                [spec] { HomeLinks::openSearch(OnlineRowCatalog::viewAll(spec)); });
        layout->addWidget(header);
        layout->addWidget(new HomeItemsWidget1(found.items, target));
    });
}
