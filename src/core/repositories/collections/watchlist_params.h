#pragma once

#include "core/state/query_params.h"

#include <QString>

// The request parameters of the watchlist from its two choices, the type
// ("", "movie", "series") and the kind ("", "foreign", "korean", "anime").
// They stay the empty map until a choice first differs from the defaults;
// from then on every change gives "type" and the three kind flags, "1" for
// the chosen kind and "0" for the others.
class WatchlistParams {
public:
    // The parameters for the choices now on screen.
    const QueryParams &update(const QString &type, const QString &kind);
    const QueryParams &params() const { return _params; }

    static QueryParams forChoice(const QString &type, const QString &kind);

private:
    QString _type;
    QString _kind;
    QueryParams _params;
};
