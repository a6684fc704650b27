/*
 * Checks that an address is a web address and passes it to a replaceable launcher, reporting
 * refusal and launch failure alike as false.
 */
#include "ui/shell/external_links.h"

#include "core/shell/shell_rules.h"

#include <QDebug>
#include <QDesktopServices>

namespace {
bool systemBrowser(const QUrl &url) { return QDesktopServices::openUrl(url); }

ExternalLinks::Launcher &launcher() {
    static ExternalLinks::Launcher current = &systemBrowser;
    return current;
}
} // namespace

namespace ExternalLinks {

bool openWebAddress(const QString &address) {
    if (!ShellRules::isWebAddress(address)) {
        qDebug().noquote() << "Refused to open a non-web address:" << address;
        return false;
    }
    // The URL is built from the trimmed text, so spaces around an accepted address do not reach
    // the launcher.
    if (!launcher()(QUrl(address.trimmed()))) {
        qDebug().noquote() << "Cannot launch " + address;
        return false;
    }
    return true;
}

void setLauncher(Launcher replacement) {
    // An empty launcher puts the system's browser back.
    launcher() = replacement ? std::move(replacement) : Launcher(&systemBrowser);
}

} // namespace ExternalLinks
