/*
 * Builds the watchlist's request parameters from the two choices and keeps the last map, which is
 * rebuilt only when a choice changes.
 */
#include "core/repositories/collections/watchlist_params.h"

QueryParams WatchlistParams::forChoice(const QString &type, const QString &kind) {
    QueryParams params{{QStringLiteral("type"), type}};
    for (const char *flag : {"anime", "korean", "foreign"}) {
        const QString key = QString::fromLatin1(flag);
        // Kind "korean" gives korean "1", anime "0" and foreign "0"; an empty kind gives "0" for
        // all three.
        params.insert(key, kind == key ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return params;
}

const QueryParams &WatchlistParams::update(const QString &type, const QString &kind) {
    if (type != _type || kind != _kind) {
        _type = type;
        _kind = kind;
        _params = forChoice(type, kind);
    }
    return _params;
}
