#pragma once

#include <QString>

// A text from the service or a user shown on a button as it is: a button
// takes "&" for the mark of its keyboard shortcut and would hide it
// ("Tom & Jerry" read "Tom  Jerry"), so it is doubled.
inline QString buttonText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }
