// The two encryptions zip tools use with a password: the traditional PKWARE
// cipher ("ZipCrypto") and WinZip's AES (AE-1 and AE-2, 128/192/256 bits).
#pragma once

#include <QByteArray>
#include <cstdint>

namespace ZipDecryption {

// Thrown for a password that does not fit the entry.
struct WrongPassword {};

// `data` is the entry's stored bytes: a 12-byte header, then the cipher
// text. `checkByte` is what the header's last byte must be (the CRC's or the
// modification time's high byte).
QByteArray traditional(const QByteArray &data, const QByteArray &password, uint8_t checkByte);

// `data`: salt, 2-byte verifier, cipher text, 10-byte authentication code;
// `strength` 1, 2 or 3 for 128, 192, 256 bits. Throws WrongPassword, or
// std::runtime_error when the authentication code does not match.
QByteArray winZipAes(const QByteArray &data, const QByteArray &password, int strength);

} // namespace ZipDecryption
