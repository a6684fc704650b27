#pragma once

#include <QCoro/QCoroTask>

#include <chrono>

// A light, silent look at whether the service can be reached again: one GET
// of the stored API address (of the configuration host while none is stored,
// as the start-up would ask it), without a session and without the busy
// overlay or any message. Any HTTP answer, whatever its status, counts as
// reachable; no answer within the time-out does not.
namespace ServiceProbe {

QCoro::Task<bool> reachable(std::chrono::milliseconds timeout);

} // namespace ServiceProbe
