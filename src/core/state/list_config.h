#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// How a fetched page joins the items already shown.
enum class MergeRule {
    Append,             // always append
    RestartAtFirstPage, // page 1: show loading, empty the list, then take the page
    ReplaceAtFirstPage, // page 1: the page replaces the list (no loading view)
};

// When a list stops asking for further pages.
enum class EndRule {
    None,            // ask again whenever the end is reached
    StopAtShortPage, // stop once a page came back shorter than the page size
    OnePageOnly,     // fetched once with page "1"; no further pages
    StopAtEmptyPage, // stop once a page came back empty (for lists with no stated end)
};

// Whether a fetch shows the busy overlay.
enum class OverlayRule { Show, NoOverlay, CallerDecides };

// The variant of one list kind.
struct ListConfig {
    QString name;                // for diagnostics, e.g. "tickets"
    std::optional<int> pageSize; // sent as "per_page" when set
    MergeRule merge = MergeRule::Append;
    EndRule end = EndRule::None;
    OverlayRule overlay = OverlayRule::Show;
    // A one-page list that still records that its page came back short.
    bool marksShortPage = false;
    // When set, a fetch fails with "JWT token does not exist or is invalid."
    // before any request unless this yields true.
    std::function<QCoro::Task<bool>()> signedIn;
    // Discard the controller as soon as no screen watches it.
    bool autoDispose = false;
};
