#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

// The recent searches of the search field, newest first, kept in the store
// across runs. A text searched again moves to the top instead of repeating.
namespace SearchHistory {

inline constexpr int maxEntries = 10;

// The list after adding `text` (normalised; empty texts are not kept).
QStringList added(QStringList history, const QString &text);

QCoro::Task<QStringList> read();
QCoro::Task<QStringList> add(QString text);
QCoro::Task<void> clear();

} // namespace SearchHistory
