/*
 * Sends a person's id to the replacement opener when one is set, and otherwise opens the page
 * through the screen registry.
 */
#include "ui/pages/casts/cast_links.h"

#include "core/shell/navigation_target.h"
#include "ui/shell/screen_registry.h"

namespace {
CastLinks::PersonOpener &opener() {
    // Created on first use, so start-up order does not matter.
    static CastLinks::PersonOpener current;
    return current;
}
} // namespace

void CastLinks::openPerson(const QString &id) {
    if (opener()) {
        opener()(id);
        return;
    }
    NavigationTarget target;
    target.identifier = QStringLiteral("CastDetailsPage");
    target.searchParams.insert(QStringLiteral("id"), id);
    ScreenRegistry::open(target);
}

void CastLinks::setPersonOpener(PersonOpener opener_) {
    opener() = std::move(opener_);
}
