/*
 * Decrypts the stored bytes of one zip entry with a password, by either of two schemes.
 * traditional() is self-contained and runs three rolling keys over the data. winZipAes() derives
 * its keys from password and salt, checks the password and then the authentication code, and only
 * then decrypts, using libcrypto functions that crypto() looks up at run time. Both strip their
 * framing and return the entry still compressed. A password that fails the check raises
 * WrongPassword, other trouble a std::runtime_error.
 */
#include "zip_decryption.h"

#include "core/system/lazy_library.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/crypto.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace {

// libcrypto is needed only while the configuration archive is opened (the
// first start, or after the service moved); opened then, it stays off the
// path to the first window.
struct Crypto {
    // decltype takes each signature from the OpenSSL headers, so a call through these pointers is
    // type-checked like a direct one. A new function needs a member here and a bind() line in
    // crypto().
    decltype(&::PKCS5_PBKDF2_HMAC_SHA1) pbkdf2HmacSha1;
    decltype(&::CRYPTO_memcmp) memcmp;
    decltype(&::HMAC) hmac;
    decltype(&::EVP_sha1) sha1;
    decltype(&::EVP_aes_128_ecb) aes128Ecb;
    decltype(&::EVP_aes_192_ecb) aes192Ecb;
    decltype(&::EVP_aes_256_ecb) aes256Ecb;
    decltype(&::EVP_CIPHER_CTX_new) contextNew;
    decltype(&::EVP_CIPHER_CTX_free) contextFree;
    decltype(&::EVP_EncryptInit_ex) encryptInit;
    decltype(&::EVP_CIPHER_CTX_set_padding) setPadding;
    decltype(&::EVP_EncryptUpdate) encryptUpdate;
};

const Crypto &crypto() {
    static LazyLibrary library({
#ifdef Q_OS_WIN
        {QStringLiteral("libcrypto-3-x64"), -1},
        {QStringLiteral("libcrypto-3"), -1},
#else
        {QStringLiteral("crypto"), 3},
#endif
    });
    // Loading and binding happen once, on the first call; the value-initialised `f` keeps its
    // pointers null until they are bound.
    static const Crypto functions = [] {
        Crypto f{};
        if (library.load()) {
            library.bind("PKCS5_PBKDF2_HMAC_SHA1", f.pbkdf2HmacSha1);
            library.bind("CRYPTO_memcmp", f.memcmp);
            library.bind("HMAC", f.hmac);
            library.bind("EVP_sha1", f.sha1);
            library.bind("EVP_aes_128_ecb", f.aes128Ecb);
            library.bind("EVP_aes_192_ecb", f.aes192Ecb);
            library.bind("EVP_aes_256_ecb", f.aes256Ecb);
            library.bind("EVP_CIPHER_CTX_new", f.contextNew);
            library.bind("EVP_CIPHER_CTX_free", f.contextFree);
            library.bind("EVP_EncryptInit_ex", f.encryptInit);
            library.bind("EVP_CIPHER_CTX_set_padding", f.setPadding);
            library.bind("EVP_EncryptUpdate", f.encryptUpdate);
        }
        return f;
    }();
    // Asked on every call, so no caller receives the table while the library is incomplete.
    if (!library.complete())
        throw std::runtime_error("libcrypto cannot be used: " + library.errorString().toStdString());
    return functions;
}

// The state of the traditional cipher. The password and then each decrypted byte are mixed in, so
// the keys depend on everything before them and bytes must be processed in order, with none left
// out.
struct TraditionalKeys {
    uint32_t k0 = 305419896u, k1 = 591751049u, k2 = 878082192u;

    static uint32_t crcByte(uint32_t crc, uint8_t b) {
        // The usual CRC-32 table for the reflected polynomial. For n = 128, seven shifts bring c
        // down to 1 and the eighth step yields 0xEDB88320, so t[128] is the polynomial itself.
        static const std::array<uint32_t, 256> table = [] {
            std::array<uint32_t, 256> t{};
            for (uint32_t n = 0; n < 256; ++n) {
                uint32_t c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                t[n] = c;
            }
            return t;
        }();
        return table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    }
    // The order matters: k1 takes the new k0, and k2 takes the top byte of the new k1.
    void update(uint8_t plain) {
        k0 = crcByte(k0, plain);
        k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
        k2 = crcByte(k2, uint8_t(k1 >> 24));
    }
    uint8_t decryptByte(uint8_t cipher) {
        // Unsigned 32-bit product: two 16-bit values promoted to int could
        // overflow it.
        const uint32_t temp = (k2 | 2u) & 0xFFFFu;
        const uint8_t plain = uint8_t(cipher ^ uint8_t((temp * (temp ^ 1u)) >> 8));
        // The keys advance on the plain byte, not the cipher byte, so this can only follow the
        // decryption.
        update(plain);
        return plain;
    }
};

} // namespace

QByteArray ZipDecryption::traditional(const QByteArray &data, const QByteArray &password, uint8_t checkByte) {
    if (data.size() < 12)
        throw std::runtime_error("the encryption header is cut short");
    TraditionalKeys keys;
    for (char c : password)
        keys.update(uint8_t(c));
    uint8_t last = 0;
    // All 12 header bytes have to be decrypted although only the last is compared, because each
    // one advances the keys for the data behind it.
    for (int i = 0; i < 12; ++i)
        last = keys.decryptByte(uint8_t(data[i]));
    // One byte lets about one wrong password in 256 through; the size and CRC checks in
    // ZipFirstEntry::read() come after it.
    if (last != checkByte)
        throw WrongPassword{};
    QByteArray plain(data.size() - 12, Qt::Uninitialized);
    for (qsizetype i = 12; i < data.size(); ++i)
        plain[i - 12] = char(keys.decryptByte(uint8_t(data[i])));
    return plain;
}

QByteArray ZipDecryption::winZipAes(const QByteArray &data, const QByteArray &password, int strength) {
    if (strength < 1 || strength > 3)
        throw std::runtime_error("the AES strength is unknown");
    const int keyLength = 8 + 8 * strength; // 16, 24, 32 bytes
    // The salt is half the key: 8, 12 or 16 bytes. The smallest entry for strength 1 is therefore
    // 8 + 2 + 10 = 20 bytes, with no cipher text.
    const int saltLength = keyLength / 2;
    constexpr int verifierLength = 2, codeLength = 10;
    if (data.size() < saltLength + verifierLength + codeLength)
        throw std::runtime_error("the AES entry is cut short");
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());

    const Crypto &c = crypto();
    // Sized for strength 3: two 32-byte keys and the 2-byte verifier, 66 bytes.
    std::array<unsigned char, 2 * 32 + 2> derived{};
    // One derivation yields the encryption key, the authentication key and the verifier, in that
    // order. The 1000 rounds are set by the format; another number would give different keys.
    if (c.pbkdf2HmacSha1(password.constData(), int(password.size()), bytes, saltLength, 1000,
                        2 * keyLength + verifierLength, derived.data()) != 1)
        throw std::runtime_error("the AES key cannot be derived");
    const unsigned char *encryptionKey = derived.data();
    const unsigned char *macKey = derived.data() + keyLength;
    // Comparing the verifier first separates a wrong password from damaged data, which the
    // authentication code would otherwise report alike.
    if (c.memcmp(derived.data() + 2 * keyLength, bytes + saltLength, verifierLength) != 0)
        throw WrongPassword{};

    const unsigned char *cipher = bytes + saltLength + verifierLength;
    // Cannot go below zero, thanks to the length check above.
    const size_t cipherLength = size_t(data.size()) - size_t(saltLength + verifierLength + codeLength);
    // The authentication code covers the cipher text: check it before
    // decrypting anything.
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int macLength = 0;
    if (!c.hmac(c.sha1(), macKey, keyLength, cipher, cipherLength, mac.data(), &macLength) || macLength < codeLength)
        throw std::runtime_error("the authentication code cannot be computed");
    // HMAC-SHA1 gives 20 bytes, of which the entry stores the first 10.
    if (c.memcmp(mac.data(), cipher + cipherLength, codeLength) != 0)
        throw std::runtime_error("the authentication code does not match");

    // AES in counter mode with a little-endian counter starting at 1, which
    // OpenSSL's big-endian CTR mode cannot express: ECB over counter blocks.
    const EVP_CIPHER *ecb = strength == 1 ? c.aes128Ecb() : strength == 2 ? c.aes192Ecb() : c.aes256Ecb();
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX *)> context(c.contextNew(), c.contextFree);
    if (!context || c.encryptInit(context.get(), ecb, nullptr, encryptionKey, nullptr) != 1)
        throw std::runtime_error("the AES cipher cannot be set up");
    c.setPadding(context.get(), 0);
    QByteArray plain(qsizetype(cipherLength), Qt::Uninitialized);
    std::array<unsigned char, 16> counter{}, stream{};
    uint64_t block = 0;
    // `block` is raised before use, so the first counter is 1. Its bytes go in lowest first: block
    // 258 sets counter[0] = 2 and counter[1] = 1, and the upper eight bytes stay 0.
    for (size_t offset = 0; offset < cipherLength; offset += 16) {
        ++block;
        for (int i = 0; i < 8; ++i)
            counter[size_t(i)] = uint8_t(block >> (8 * i));
        int produced = 0;
        // ECB turns each full block into 16 bytes at once, so no final call is needed.
        if (c.encryptUpdate(context.get(), stream.data(), &produced, counter.data(), 16) != 1 || produced != 16)
            throw std::runtime_error("the AES cipher failed");
        // The last block may be partial: with 20 bytes of cipher text the second round uses only 4
        // bytes of the key stream.
        const size_t n = std::min<size_t>(16, cipherLength - offset);
        for (size_t i = 0; i < n; ++i)
            plain[qsizetype(offset + i)] = char(cipher[offset + i] ^ stream[i]);
    }
    return plain;
}
