/*
 * Reads the first entry listed in a zip archive, decrypting and decompressing it in memory.
 * ZipFirstEntry::read() loads the file, finds the entry through the central directory, locates its
 * data through the local header, decrypts if the flags ask for it, then decompresses and checks
 * size and CRC. Offsets and lengths taken from the archive are compared with its real size before
 * they are used. Decoders throw std::runtime_error, which read() turns into ConfigException, so
 * callers see one kind of failure.
 */
#include "zip_first_entry.h"

#include "config_exception.h"
#include "inflate64.h"
#include "zip_decryption.h"

#include <QFile>

#include <bzlib.h>
#include <cstdlib>
#include <optional>
#include <lzma.h>
#include <stdexcept>
#include <zlib.h>

namespace {

// Values of the zip method field. WinZipAes names no compression: it says that the real method is
// in the AES extra field.
enum Method : uint16_t { Stored = 0, Deflate = 8, Deflate64 = 9, BZip2 = 12, Lzma = 14, WinZipAes = 99 };

// Little-endian, as all zip numbers are. The uint8_t casts stop a char above 0x7F from being
// sign-extended, and the caller must make sure that at + 1 is inside the array.
uint16_t u16(const QByteArray &b, qsizetype at) {
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}
uint32_t u32(const QByteArray &b, qsizetype at) { return uint32_t(u16(b, at)) | (uint32_t(u16(b, at + 2)) << 16); }

// This and the next two helpers differ only in which part they blame: the archive, an entry that
// cannot be handled, or damaged data. [[noreturn]] lets callers go on without a return of their
// own.
[[noreturn]] void cannotOpen(const QString &why) {
    throw ConfigException(QStringLiteral("The archive cannot be opened: %1").arg(why));
}
[[noreturn]] void cannotRead(const QString &why) {
    throw ConfigException(QStringLiteral("The archive's first entry cannot be read: %1").arg(why));
}
[[noreturn]] void damaged(const QString &why) {
    throw ConfigException(QStringLiteral("The archive's first entry is damaged: %1").arg(why));
}

// Taken from the central directory because the local header may hold zeros for CRC and sizes when
// a data descriptor follows the data.
struct CentralEntry {
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t modifiedTime = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    uint32_t localHeader = 0;
    QString name;
    QByteArray extra;
};

// The end-of-central-directory record is within the last 64 KiB + 22 bytes
// (its comment is at most 65535 bytes); the last signature that fits wins.
CentralEntry firstCentralEntry(const QByteArray &zip) {
    qsizetype end = -1;
    for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 65535; --at) {
        // The signature could also occur inside the comment, so the stated comment length must end
        // exactly at the end of the file: with a 5-byte comment the record has to start 27 bytes
        // before it.
        if (u32(zip, at) == 0x06054b50u && at + 22 + u16(zip, at + 20) == zip.size()) {
            end = at;
            break;
        }
    }
    if (end < 0)
        cannotOpen(QStringLiteral("not a zip archive"));
    const uint16_t entries = u16(zip, end + 10);
    const uint32_t directorySize = u32(zip, end + 12);
    const uint32_t directoryOffset = u32(zip, end + 16);
    // All bits set in these fields means that the real value is in a zip64 record.
    if (entries == 0xFFFF || directoryOffset == 0xFFFFFFFFu)
        cannotOpen(QStringLiteral("zip64 archives are not supported"));
    if (entries == 0)
        throw ConfigException(QStringLiteral("The archive is empty"));
    // The first header can be read below without further checks because of this: its fixed part is
    // 46 bytes and the directory ends before the end record.
    if (qsizetype(directoryOffset) + qsizetype(directorySize) > end || directorySize < 46)
        cannotOpen(QStringLiteral("the central directory lies outside the archive"));
    // "First" means first in the directory; its data may lie anywhere in the file.
    const qsizetype at = directoryOffset;
    if (u32(zip, at) != 0x02014b50u)
        cannotOpen(QStringLiteral("the central directory is damaged"));
    CentralEntry entry;
    entry.flags = u16(zip, at + 8);
    entry.method = u16(zip, at + 10);
    entry.modifiedTime = u16(zip, at + 12);
    entry.crc = u32(zip, at + 16);
    entry.compressedSize = u32(zip, at + 20);
    entry.size = u32(zip, at + 24);
    const uint16_t nameLength = u16(zip, at + 28), extraLength = u16(zip, at + 30);
    entry.localHeader = u32(zip, at + 42);
    // mid() would quietly return less if name and extra field ran too far, so this is tested
    // beforehand.
    if (at + 46 + nameLength + extraLength > qsizetype(directoryOffset) + qsizetype(directorySize))
        cannotOpen(QStringLiteral("the central directory is damaged"));
    const QByteArray rawName = zip.mid(at + 46, nameLength);
    // Bit 11: the name is UTF-8; otherwise the tools' old code page, of
    // which the ASCII part is all a configuration entry needs.
    entry.name = (entry.flags & 0x0800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
    entry.extra = zip.mid(at + 46 + nameLength, extraLength);
    if (entry.compressedSize == 0xFFFFFFFFu || entry.size == 0xFFFFFFFFu)
        cannotRead(QStringLiteral("zip64 entries are not supported"));
    return entry;
}

// The WinZip AES extra field (0x9901): vendor version, strength, real method.
struct AesField {
    int version = 0;
    int strength = 0;
    uint16_t method = 0;
};

// The extra field is a chain of records: 2-byte id, 2-byte length, then that many bytes. A 5-byte
// record at 0 puts the next one at 9. A record that claims more than is left ends the search.
std::optional<AesField> aesField(const QByteArray &extra) {
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const uint16_t id = u16(extra, at), length = u16(extra, at + 2);
        if (at + 4 + length > extra.size())
            break;
        // The 7 bytes are version (2), "AE" (2), strength (1) and method (2), so a length of 7
        // keeps the reads up to at + 10 inside the record.
        if (id == 0x9901 && length >= 7 && extra[at + 6] == 'A' && extra[at + 7] == 'E')
            return AesField{u16(extra, at + 4), uint8_t(extra[at + 8]), u16(extra, at + 9)};
        at += 4 + length;
    }
    return std::nullopt;
}

QByteArray inflateDeflate(const QByteArray &input, qsizetype maxOutput) {
    z_stream stream{};
    // Negative window bits select raw deflate: zip entries have no zlib header or checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw std::runtime_error("the inflater cannot start");
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
    stream.avail_in = uInt(input.size());
    char buffer[16384];
    int result = Z_OK;
    // Goes on while input is left or the last call filled the buffer, since more output may be
    // pending then. Data that stops early leaves the loop without Z_STREAM_END and is rejected
    // below.
    do {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        // Tested after each piece, so `out` passes the cap by at most one buffer before the throw.
        // zlib's state has to be released by hand first.
        if (out.size() > maxOutput) {
            inflateEnd(&stream);
            throw std::runtime_error("the entry is larger than it may be");
        }
    } while (result == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0));
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("the deflate data is damaged");
    return out;
}

// Same loop as inflateDeflate(), and the same rule: only an explicit end of stream counts as
// success.
QByteArray unBzip2(const QByteArray &input, qsizetype maxOutput) {
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
        throw std::runtime_error("the bzip2 decoder cannot start");
    QByteArray out;
    stream.next_in = const_cast<char *>(input.constData());
    stream.avail_in = unsigned(input.size());
    char buffer[16384];
    int result = BZ_OK;
    do {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        result = BZ2_bzDecompress(&stream);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        if (out.size() > maxOutput) {
            BZ2_bzDecompressEnd(&stream);
            throw std::runtime_error("the entry is larger than it may be");
        }
    } while (result == BZ_OK && (stream.avail_in > 0 || stream.avail_out == 0));
    BZ2_bzDecompressEnd(&stream);
    if (result != BZ_STREAM_END)
        throw std::runtime_error("the bzip2 data is damaged");
    return out;
}

// Zip's LZMA: a 4-byte header (version, properties size), the 5 properties
// bytes, then a raw LZMA1 stream, with or without an end marker.
QByteArray unLzma(const QByteArray &input, qsizetype expected, qsizetype maxOutput) {
    // 9 bytes are the 4-byte header and the 5 properties bytes; the number at offset 2 is the
    // properties size.
    if (input.size() < 9 || u16(input, 2) != 5)
        throw std::runtime_error("the LZMA header is damaged");
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, reinterpret_cast<const uint8_t *>(input.constData()) + 4, 5) !=
        LZMA_OK)
        throw std::runtime_error("the LZMA properties are damaged");
    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret started = lzma_raw_decoder(&stream, filters);
    // lzma_properties_decode() allocated the options with malloc. The decoder no longer needs them
    // once it is set up, and freeing them before the check covers both outcomes.
    free(filters[0].options);
    if (started != LZMA_OK)
        throw std::runtime_error("the LZMA decoder cannot start");
    QByteArray out;
    stream.next_in = reinterpret_cast<const uint8_t *>(input.constData()) + 9;
    stream.avail_in = size_t(input.size() - 9);
    uint8_t buffer[16384];
    lzma_ret result = LZMA_OK;
    // Without an end marker the stream ends where the declared size is reached.
    while (result == LZMA_OK && out.size() < expected) {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        // LZMA_FINISH tells the decoder that no more input will come.
        result = lzma_code(&stream, stream.avail_in ? LZMA_RUN : LZMA_FINISH);
        out.append(reinterpret_cast<const char *>(buffer), qsizetype(sizeof buffer - stream.avail_out));
        if (out.size() > maxOutput) {
            lzma_end(&stream);
            throw std::runtime_error("the entry is larger than it may be");
        }
        // The input is used up, the buffer was not filled and the declared size is not reached:
        // another round would bring nothing. The short result is caught by the size check in
        // read().
        if (result == LZMA_OK && stream.avail_in == 0 && stream.avail_out != 0 && out.size() < expected)
            break;
    }
    lzma_end(&stream);
    // LZMA_OK is accepted too, because a stream without an end marker never reports its end.
    if (result != LZMA_OK && result != LZMA_STREAM_END)
        throw std::runtime_error("the LZMA data is damaged");
    return out;
}

// `expected` matters only to LZMA, which may lack an end marker. Stored data is returned as it is,
// without a cap; read() tests its size afterwards.
QByteArray decompress(uint16_t method, const QByteArray &data, qsizetype expected, qsizetype maxOutput) {
    switch (method) {
    case Stored:
        return data;
    case Deflate:
        return inflateDeflate(data, maxOutput);
    case Deflate64:
        return Inflate64::inflate(data, maxOutput);
    case BZip2:
        return unBzip2(data, maxOutput);
    case Lzma:
        return unLzma(data, expected, maxOutput);
    default:
        cannotRead(QStringLiteral("compression method %1 is not supported").arg(method));
    }
}

} // namespace

ZipFirstEntry::Entry ZipFirstEntry::read(const QString &zipPath, const QByteArray &password,
                                         qsizetype maxArchiveBytes, qsizetype maxEntryBytes) {
    QFile file(zipPath);
    if (!file.open(QIODevice::ReadOnly))
        cannotOpen(file.errorString());
    // Tested before readAll(), so an oversized file is not loaded.
    if (file.size() > maxArchiveBytes)
        cannotOpen(QStringLiteral("the archive is larger than it may be"));
    const QByteArray zip = file.readAll();
    if (zip.size() < 22)
        cannotOpen(QStringLiteral("not a zip archive"));

    const CentralEntry central = firstCentralEntry(zip);
    // Refuses a large declared size before any work is done. The number may be untrue, so the
    // decoders are given maxEntryBytes as well.
    if (central.size > uint64_t(maxEntryBytes))
        throw ConfigException(QStringLiteral("The archive's first entry is too large"));

    const qsizetype local = central.localHeader;
    if (local + 30 > zip.size() || u32(zip, local) != 0x04034b50u)
        cannotRead(QStringLiteral("the local header is missing"));
    // The local header has its own name and extra lengths, which may differ from the central ones.
    // A header at 0 with an 11-byte name and no extra field puts the data at 30 + 11 = 41.
    const qsizetype dataStart = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
    if (dataStart + qsizetype(central.compressedSize) > zip.size())
        damaged(QStringLiteral("the entry's data runs past the archive"));
    QByteArray data = zip.mid(dataStart, central.compressedSize);

    uint16_t method = central.method;
    bool checkCrc = true;
    try {
        if (central.flags & 0x0040)
            cannotRead(QStringLiteral("strong encryption is not supported"));
        // Bit 0 marks an encrypted entry. Decryption comes before decompression, because zip tools
        // compress first and encrypt the result.
        if (central.flags & 0x0001) {
            if (method == WinZipAes) {
                const auto aes = aesField(central.extra);
                if (!aes)
                    cannotRead(QStringLiteral("the AES field is missing"));
                // From here on `method` is the real compression; left at 99, decompress() would
                // refuse it.
                method = aes->method;
                // AE-2 entries carry no CRC; the authentication code is their check.
                checkCrc = aes->version != 2;
                data = ZipDecryption::winZipAes(data, password, aes->strength);
            } else {
                // With a data descriptor the check byte is the time's high byte.
                const uint8_t check =
                    (central.flags & 0x0008) ? uint8_t(central.modifiedTime >> 8) : uint8_t(central.crc >> 24);
                // For a CRC of 0x12345678 the check byte is 0x12; with a descriptor and the time
                // 0xABCD it is 0xAB.
                data = ZipDecryption::traditional(data, password, check);
            }
        }
    } catch (const ConfigException &) {
        // Stands first so that a message from cannotRead() passes unchanged, whatever
        // ConfigException derives from.
        throw;
    } catch (const ZipDecryption::WrongPassword &) {
        // WrongPassword has no base class, so the std::runtime_error handler would not catch it.
        throw ConfigException(QStringLiteral("The archive's first entry cannot be opened: wrong password"));
    } catch (const std::runtime_error &error) {
        damaged(QString::fromUtf8(error.what()));
    }

    Entry entry;
    entry.name = central.name;
    try {
        entry.content = decompress(method, data, qsizetype(central.size), maxEntryBytes);
    } catch (const ConfigException &) {
        throw;
    } catch (const std::runtime_error &error) {
        damaged(QString::fromUtf8(error.what()));
    }
    // This is the cap for stored entries, which pass through decompress() unmeasured.
    if (entry.content.size() > maxEntryBytes)
        damaged(QStringLiteral("the entry is larger than it may be"));
    // For AE-2 entries, which skip the CRC, this is the last check on the decompressed result.
    if (uint64_t(entry.content.size()) != central.size)
        throw ConfigException(QStringLiteral("The archive's first entry has the wrong size"));
    if (checkCrc) {
        // The inner call with a null buffer returns zlib's starting value for a CRC.
        const uLong crc = crc32(crc32(0L, nullptr, 0), reinterpret_cast<const Bytef *>(entry.content.constData()),
                                uInt(entry.content.size()));
        if (crc != central.crc)
            damaged(QStringLiteral("CRC error"));
    }
    return entry;
}
