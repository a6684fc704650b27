// The account, list and screen records over the strict JSON reader, and the
// two small files of the program's own that it reads back from disk (the
// offline catalogue's entries, the player's series memory). The first byte
// picks the reader; a wrong type must end in JsonParseError, never a crash.
#include "core/models/comments_data_model.h"
#include "core/models/dashboard_data_model.h"
#include "core/models/json_parse_error.h"
#include "core/models/notifications_data_model.h"
#include "core/models/ticket_chat_data_model.h"
#include "core/models/ticket_data_model.h"
#include "core/offline/offline_entry.h"
#include "core/playback/series_playback_memory.h"
#include "core/repositories/cast/cast_archive_data_model.h"
#include "core/repositories/cast/cast_details_data_model.h"
#include "core/repositories/collections/collection_archive_data_model.h"
#include "core/repositories/collections/my_archive_list_data_model.h"
#include "core/repositories/plans/payment_methods_data_model.h"
#include "core/repositories/plans/plans_data_model.h"
#include "core/repositories/plans/subscription_history_data_model.h"
#include "core/repositories/player_settings/player_settings_data_model.h"
#include "core/repositories/profile/profile_data_model.h"
#include "core/repositories/requests/requests_data_model.h"
#include "core/repositories/search/search_data_model.h"
#include "core/repositories/seen/seen_data_model.h"
#include "fuzz_support.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
template <typename T> void read(const Json &json) { (void)T::fromJson(json); }

const std::function<void(const Json &)> kReaders[] = {
    read<DashboardDataModel>,
    read<CommentsDataModel>,
    read<NotificationsDataModel>,
    read<TicketsDataModel>,
    read<TicketChatDataModel>,
    read<SearchDataModel>,
    read<FilterCategoryDataModel>,
    read<SeenDataModel>,
    read<CastArchiveDataModel>,
    read<CastDetailsDataModel>,
    read<CollectionArchiveDataModel>,
    read<MyArchiveListDataModel>,
    read<PlansDataModel>,
    read<PaymentMethodsDataModel>,
    read<SubscriptionHistoryDataModel>,
    read<PlayerSettingsDataModel>,
    read<UserProfileDataModel>,
    read<UserRequestsDataModel>,
    [](const Json &json) { (void)OfflineEntry::fromJson(json); },
    [](const Json &json) { (void)SeriesPlaybackMemory::readable(json); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::quiet();
    if (size < 1)
        return 0;
    const auto json = Json::parse(data + 1, data + size, nullptr, false);
    if (json.is_discarded())
        return 0;
    try {
        kReaders[data[0] % std::size(kReaders)](json);
    } catch (const JsonParseError &) {
    }
    return 0;
}
