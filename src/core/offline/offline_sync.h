#pragma once

// What waits for the service while it cannot be reached: the companion files
// of downloads queued without them, and positions played offline.
namespace OfflineSync {
// Called once the service has answered (the start-up reached the shell).
void serviceReachable();
} // namespace OfflineSync
