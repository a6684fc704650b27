/*
 * Turns bytes into text forms and back, reads and writes whole files, starts child processes,
 * confines paths to a folder and compresses data. The functions keep no state between calls and
 * report failure through an empty optional or false instead of throwing their own errors. Decoders
 * reject a bad character outright and hand back no partial result. Callers therefore have to check
 * the result before using it.
 */
#include "util.h"

#include <openssl/hmac.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <zlib.h>

namespace devserver {

namespace {
// A character's position is its 6-bit value, so the order must stay in step with decodeChar.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int decodeChar(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    // Both the URL-safe and the standard alphabet are accepted here, although base64UrlEncode
    // writes only '-' and '_'.
    if (c == '-' || c == '+')
        return 62;
    if (c == '_' || c == '/')
        return 63;
    return -1;
}
} // namespace

// Padded base64url, which is what common base64url decoders accept.
std::string base64UrlEncode(const std::string &bytes) {
    std::string out;
    size_t i = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    // Written as i + 2 < size because size() - 2 would wrap around for inputs shorter than two
    // bytes.
    while (i + 2 < bytes.size()) {
        const uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
        i += 3;
    }
    const size_t rest = bytes.size() - i;
    // A single byte "M" (77) gives 77 >> 2 = 19, 'T', then its low two bits shifted up, 16, 'Q',
    // so the result is "TQ==". With no bytes left over, no padding is added.
    if (rest == 1) {
        const uint32_t v = p[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = (p[i] << 16) | (p[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> base64UrlDecode(const std::string &text) {
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=')
            break;
        const int v = decodeChar(c);
        if (v < 0)
            return std::nullopt;
        // Old bits fall off the top of the unsigned buffer harmlessly, since fewer than 8 are
        // still pending here. For "TQ==" the buffer becomes 19 * 64 + 16 = 1232 with 12 bits, and
        // 1232 >> 4 = 77 gives back "M"; the 4 spare bits are dropped.
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

std::string hexEncode(const unsigned char *data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

std::optional<std::vector<unsigned char>> hexDecode(const std::string &text) {
    // Two digits make one byte, so an odd length can't be valid. Empty text passes and gives an
    // empty vector.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<unsigned char> out;
    for (size_t i = 0; i < text.size(); i += 2) {
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return out;
}

std::string hmacSha256Hex(const std::string &key, const std::string &message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char *>(message.data()), message.size(), digest, &length);
    // SHA-256 fills 32 bytes of the larger buffer, so the text is 64 characters long.
    return hexEncode(digest, length);
}

std::optional<std::string> readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file comes back as an empty string, which differs from the nullopt of a file that
    // can't be opened.
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool writeFile(const std::string &path, const std::string &bytes, bool ownerOnly) {
    // The mode counts only when the file is created, and the umask narrows it: under 077, 0644
    // becomes 0600. O_CLOEXEC keeps the descriptor out of programs that runProgram starts.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, ownerOnly ? 0600 : 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop carries on from where it stopped.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a write error only at close, so its result counts too.
    return ::close(fd) == 0;
}

bool fileExists(const std::string &path) {
    struct stat st {};
    // stat follows symlinks, so a dangling link counts as missing, while a directory counts as
    // existing.
    return ::stat(path.c_str(), &st) == 0;
}

bool runProgram(const std::vector<std::string> &argv) {
    if (argv.empty())
        return false;
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Only the child runs this block. execvp returns only on failure, and _exit then ends the
        // child without running the parent's exit handlers or flushing its copied stream buffers.
        std::vector<char *> args;
        for (const auto &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        // The program's output is discarded, so the caller learns nothing but success or failure.
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait; trying again keeps the child from being left unreaped.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    // Death by a signal counts as failure, and so does status 127 from a program that couldn't be
    // started.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<std::string> safeJoin(const std::string &root, const std::string &relative) {
    if (relative.empty() || relative.front() == '/')
        return std::nullopt;
    std::stringstream parts(relative);
    std::string part;
    // Only whole components are compared, so a name such as "a..b" is allowed.
    while (std::getline(parts, part, '/')) {
        if (part == ".." || part == ".")
            return std::nullopt;
    }
    char rootReal[PATH_MAX];
    char fileReal[PATH_MAX];
    // realpath resolves symlinks and needs an existing path, so a missing file also gives nullopt.
    // The root is resolved as well, or a symlinked root would never match the prefix below.
    if (!::realpath(root.c_str(), rootReal))
        return std::nullopt;
    const std::string joined = std::string(rootReal) + "/" + relative;
    if (!::realpath(joined.c_str(), fileReal))
        return std::nullopt;
    // The closing slash matters: without it, root /srv/media would also match /srv/media2/x.
    const std::string rootText = std::string(rootReal) + "/";
    const std::string fileText = fileReal;
    if (fileText.compare(0, rootText.size(), rootText) != 0)
        return std::nullopt;
    return fileText;
}

std::string urlEncode(const std::string &text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // unsigned char keeps bytes above 127 valid for isalnum and as an index into digits. A space
    // (0x20) becomes "%20", while '/' stays so that a path keeps its structure.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace devserver

namespace devserver {

std::optional<std::string> gzipBytes(const std::string &bytes) {
    z_stream stream{};
    // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead
    // of its own.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can take the whole
    // input.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const size_t written = stream.total_out;
    deflateEnd(&stream);
    // Anything but Z_STREAM_END means the output is incomplete. The stream is already released by
    // now on either path.
    if (result != Z_STREAM_END)
        return std::nullopt;
    out.resize(written);
    return out;
}

} // namespace devserver
