#pragma once

#include "core/home/search_opening.h"

#include <QString>
#include <QVariantMap>

#include <functional>

// Where the home rows lead. Each link opens its screen on the landing
// shell's stack when that screen exists; a screen that this build does not
// have is not opened (nothing visible happens). Tests replace the links to
// observe them.
class HomeLinks {
public:
    using TitleOpener = std::function<void(const QString &id)>;
    using SearchOpener = std::function<void(const SearchOpening &opening)>;
    using HistoryOpener = std::function<void()>;
    // Opens "/player" with its arguments; empty while there is no player.
    using PlayerOpener = std::function<void(const QVariantMap &arguments)>;

    static void openTitle(const QString &id);
    static void openSearch(const SearchOpening &opening);
    static void openWatchHistory();
    static bool hasPlayer();
    static void openPlayer(const QVariantMap &arguments);

    static void setTitleOpener(TitleOpener opener);
    static void setSearchOpener(SearchOpener opener);
    static void setHistoryOpener(HistoryOpener opener);
    static void setPlayerOpener(PlayerOpener opener);
    // Back to the links of the screens this build has.
    static void reset();
};
