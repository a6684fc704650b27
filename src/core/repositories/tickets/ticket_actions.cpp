/*
 * Builds the JSON request for each ticket action and posts it through ServiceAction, whose outcome
 * is returned unchanged. The texts are taken by value because each action is a coroutine: its
 * copies live in the coroutine frame, whatever happens to the caller's strings.
 */
#include "core/repositories/tickets/ticket_actions.h"

#include "core/api/end_points.h"

namespace TicketActions {

// Only 1 selects support; every other number, not just 0, falls to "mali".
QString departmentType(int department) {
    return department == 1 ? QStringLiteral("support") : QStringLiteral("mali");
}

QCoro::Task<ActionOutcome> addTicket(QString title, QString body, int department) {
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    request["title"] = title.toStdString();
    request["body"] = body.toStdString();
    request["type"] = departmentType(department).toStdString();
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::ticketAdd), std::move(request));
}

QCoro::Task<ActionOutcome> sendMessage(QString ticketId, QString body) {
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    request["id"] = ticketId.toStdString();
    request["body"] = body.toStdString();
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::ticketMessage), std::move(request));
}

QCoro::Task<ActionOutcome> closeTicket(QString ticketId) {
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    request["id"] = ticketId.toStdString();
    co_return co_await ServiceAction::post(QString::fromLatin1(EndPoints::ticketClose), std::move(request));
}

} // namespace TicketActions
