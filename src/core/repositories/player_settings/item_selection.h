#pragma once

#include "core/state/state_cell.h"

#include <QString>

// One option of the preference views: pressing it sets `cell` to `value`;
// `key` names the preference at the service.
struct ItemSelection {
    QString label;
    int value = 0;
    StateCell<int> *cell = nullptr;
    QString key;
    bool enabled = true;

    bool selected() const { return cell && cell->value() == value; }
};
