/*
 * Supplies the ticket lists: the family creates a controller per filter, which fetches through the
 * API and has its answer turned into list items by parsePage. The constructor also registers the
 * lists as account state, so the container can invalidate them.
 */
#include "core/repositories/tickets/tickets_notifier.h"

#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/state/state_container.h"

namespace {
ListPage<Ticket> parsePage(const nlohmann::ordered_json &data) {
    const TicketsDataModel model = TicketsDataModel::fromJson(data);
    ListPage<Ticket> page;
    page.items.assign(model.list.begin(), model.list.end());
    return page;
}
} // namespace

ListConfig TicketsNotifier::listConfig() {
    ListConfig config;
    config.name = QStringLiteral("tickets");
    config.pageSize = 100;
    config.merge = MergeRule::Append;
    config.end = EndRule::OnePageOnly;
    config.overlay = OverlayRule::Show;
    return config;
}

TicketsNotifier::TicketsNotifier(StateContainer &container)
    : family([](const QString &filter) {
          // The filter text travels as the "action" query parameter, so each filter's list asks
          // the service for its own tickets.
          return std::make_unique<ListFamily<QString, Ticket>::Controller>(
              listConfig(), QueryParams{{QStringLiteral("action"), filter}},
              apiPageFetcher<Ticket, std::monostate>(QString::fromLatin1(EndPoints::ticketList), QStringLiteral("Failed to load tickets"),
                                     &parsePage));
      }) {
    // The callback keeps a plain pointer to this object, which must therefore stay at its address
    // for as long as the container may run it.
    container.registerAccountState(AccountStateOrder::ticketList, [this] { family.invalidateAll(); });
}

ListFamily<QString, Ticket> &ticketsNotifierProvider() {
    return StateContainer::instance().obtain<TicketsNotifier>().family;
}
