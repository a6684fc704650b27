#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens the service's web site and social pages in the system's browser.
// Only web addresses (http, https) are handed over; anything else, which the
// service's record could carry, is refused with a diagnostic line.
namespace ExternalLinks {

// Returns whether the address was handed to the browser.
bool openWebAddress(const QString &address);

// The browser launcher (the desktop's default; tests put their own; an
// empty one restores the default).
using Launcher = std::function<bool(const QUrl &)>;
void setLauncher(Launcher launcher);

} // namespace ExternalLinks
