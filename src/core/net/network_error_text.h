#pragma once

#include <QString>

class QNetworkReply;

// An English description of a failed reply for diagnostic lines. The reply's
// own error text is translated into the user's language once the standard
// controls' Persian translation is loaded, and diagnostics stay English.
QString networkErrorText(const QNetworkReply *reply);
