// An inflater for Deflate64 ("enhanced deflate", zip method 9), which 7-Zip
// and WinZip write and zlib does not read: deflate with a 64 KiB window,
// length code 285 carrying 16 extra bits and distance codes 30 and 31.
#pragma once

#include <QByteArray>

namespace Inflate64 {

// Inflates a whole raw stream into at most `maxOutput` bytes. Throws
// std::runtime_error on damaged data or when the output would exceed the cap.
QByteArray inflate(const QByteArray &input, qsizetype maxOutput);

} // namespace Inflate64
