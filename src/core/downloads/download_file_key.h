#pragma once

#include <QString>

// The identity of the file behind a download link, the same for every
// signature of it. The service signs its links afresh at every view, so the
// same film taken again (or after its link expired) comes with another
// address; its key stays: the scheme, host, port, path and the query without
// the parameters that only sign or time-limit the link, in a fixed order.
namespace DownloadFileKey {

// Empty for a text that is no http(s) address.
QString of(const QString &link);

} // namespace DownloadFileKey
