#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>

// How an action at the service ended ("stat" "ok" or not).
struct ActionOutcome {
    enum class Kind {
        NoAnswer, // the call failed or its data was no JSON object: the API
                  // client has reported what it could, nothing more is shown
        Refused,  // "stat" was not "ok"; `message` is the "error_message"
        Done,     // "stat" "ok"; `message` is the answer's "message"
    };
    Kind kind = Kind::NoAnswer;
    QString message;
    nlohmann::ordered_json data; // the answer's data when it was an object

    bool done() const { return kind == Kind::Done; }
};

namespace ServiceAction {
// A value of an answer as text, whatever JSON type it came as ("" when absent).
QString textOf(const nlohmann::ordered_json &data, const char *key);

// POSTs an action with the busy overlay (dismissed when the call ends) and
// reads its envelope. Never throws.
QCoro::Task<ActionOutcome> post(QString endPoint, nlohmann::ordered_json body);
} // namespace ServiceAction
