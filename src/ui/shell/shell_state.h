#pragma once

#include "core/state/state_cell.h"

#include <QString>
#include <optional>

// What the shell shows of the signed-in account (user panel, account menu):
// filled from the account record once it is read, empty while it is absent,
// loading or failed.
struct AccountSummary {
    QString userName;
    bool subscriptionActive = false;
    std::optional<QString> wallet;
    bool operator==(const AccountSummary &) const = default;
};

// The landing shell's app-wide cells; they keep their values while the
// process lives (also across app restarts).
class StateContainer;

struct ShellState {
    // Registers the account summary with the account data that sign-in and
    // logout drop, so another account's name never lingers in the menu.
    explicit ShellState(StateContainer &container);

    StateCell<bool> openingMenu{true};       // side menu expanded
    StateCell<bool> searchOpened{false};     // the search panel is shown
    StateCell<bool> showCategoriesWidget{false};
    StateCell<int> downloadQueueCount{0};    // downloads waiting in the queue
    StateCell<std::optional<AccountSummary>> account{std::nullopt};
};

ShellState &shellState();
StateCell<bool> &openingMenuProvider();
StateCell<bool> &searchOpenedProvider();
StateCell<bool> &showCategoriesWidgetProvider();
StateCell<int> &downloadQueueCountProvider();
StateCell<std::optional<AccountSummary>> &accountSummaryProvider();
