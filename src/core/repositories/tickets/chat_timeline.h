#pragma once

#include "core/repositories/tickets/messages_notifier.h"

#include <QDateTime>
#include <QList>
#include <QString>

// How the chat view lays out a conversation: a date header before the first
// message and before any message more than 15 minutes after the one before;
// messages of one author less than a minute apart form one group.
struct ChatTimelineEntry {
    ChatMessage message;
    bool own = false;            // written by the signed-in user
    QString dateHeader;          // shown above the message when not empty
    bool startsGroup = true;     // first of its group (the author is named)
};

namespace ChatTimeline {
QList<ChatTimelineEntry> build(const QList<ChatMessage> &messages, const QString &userId);
// "<weekday> <dd> <month> - <HH>:<mm>" in the Persian (Jalali) calendar, local time.
QString dateHeader(const QDateTime &time);
} // namespace ChatTimeline
