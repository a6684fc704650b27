#pragma once

#include "core/api/service_action.h"

#include <QCoro/QCoroTask>
#include <QString>

// The ticket actions at the service. The fields go out as typed; the service
// checks them. Each shows the busy overlay while it runs.
namespace TicketActions {
// Department 0 is finance and sales ("mali"), 1 support and technical ("support").
QString departmentType(int department);
QCoro::Task<ActionOutcome> addTicket(QString title, QString body, int department);
QCoro::Task<ActionOutcome> sendMessage(QString ticketId, QString body);
QCoro::Task<ActionOutcome> closeTicket(QString ticketId);
} // namespace TicketActions
