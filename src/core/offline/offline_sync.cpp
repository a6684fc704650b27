/*
 * Resumes work that waited for the service: starts fetching missing companions, then marks the
 * service reachable before flushing the position outbox, ignoring the flush's result.
 */
#include "core/offline/offline_sync.h"

#include "core/offline/companion_fetcher.h"
#include "core/playback/position_outbox.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

namespace OfflineSync {

void serviceReachable() {
    CompanionFetcher::instance().fetchMissing();
    PositionOutbox::instance().setServiceReachable(true);
    QCoro::connect(PositionOutbox::instance().flush(), QCoreApplication::instance(), [](int) {});
}

} // namespace OfflineSync
