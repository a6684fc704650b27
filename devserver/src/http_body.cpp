/*
 * Turns texts and files into HTTP responses whose bodies can be slowed or cut short on purpose.
 * The per-thread fault must be set before a writer runs: sendBytes and sendFile copy its limits
 * into a BodyLimiter, which the content provider then consults before each write. sendFile also
 * resolves a Range header through parseRange and hands its open descriptor to the response, which
 * closes it when the transfer ends.
 */
#include "http_body.h"

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace devserver {

namespace {

// Upper limit for one write, 1 MiB; the read buffer in sendFile has the same size, so a piece cut
// to this limit fits into it.
constexpr size_t kChunk = 1 << 20;

struct Range {
    int64_t first = 0;
    int64_t last = 0; // inclusive
};

enum class RangeResult { None, Ok, Unsatisfiable };

// Resolves a Range header against a file of `size` bytes. None means the header is to be ignored
// and the whole file sent; Unsatisfiable leads to a 416. For a size of 2000, "bytes=100-" gives
// 100 to 1999 and "bytes=0-9999" is clamped to 0 to 1999.
RangeResult parseRange(const std::string &header, int64_t size, Range &out) {
    const std::string prefix = "bytes=";
    if (header.compare(0, prefix.size(), prefix) != 0)
        return RangeResult::None;
    const std::string spec = header.substr(prefix.size());
    if (spec.find(',') != std::string::npos)
        return RangeResult::None; // several ranges: whole file
    const auto dash = spec.find('-');
    if (dash == std::string::npos)
        return RangeResult::None;
    const std::string a = spec.substr(0, dash), b = spec.substr(dash + 1);
    auto number = [](const std::string &t, int64_t &v) {
        // At most 18 digits, which fits in int64_t, so stoll cannot throw here; signs and spaces
        // are refused as well.
        if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos)
            return false;
        v = std::stoll(t);
        return true;
    };
    int64_t x = 0, y = 0;
    // Suffix form, the last y bytes: "bytes=-500" of 2000 gives 1500 to 1999, and "bytes=-5000"
    // starts at 0 because the start is not allowed to go negative.
    if (a.empty()) {
        if (!number(b, y) || y == 0)
            return RangeResult::Unsatisfiable;
        out.first = std::max<int64_t>(0, size - y);
        out.last = size - 1;
    } else {
        if (!number(a, x))
            return RangeResult::None;
        if (!b.empty() && (!number(b, y) || y < x))
            return RangeResult::None;
        out.first = x;
        out.last = b.empty() ? size - 1 : std::min(y, size - 1);
    }
    // A start equal to the size is already past the end, as the last valid offset is size - 1. An
    // empty file has no valid offset at all.
    if (out.first >= size || size == 0)
        return RangeResult::Unsatisfiable;
    return RangeResult::Ok;
}

// Applies the throttle and cut faults to one write; returns false to cut.
class BodyLimiter {
public:
    explicit BodyLimiter(const std::optional<Fault> &fault)
        : _drop(fault ? fault->dropAfterBytes : std::nullopt), _rate(fault ? fault->rateBytesPerS : 0),
          _start(std::chrono::steady_clock::now()) {}

    // How many of `want` bytes may go out now (0 = cut the connection).
    size_t allow(size_t want) {
        // The cut counts bytes already sent: with a limit of 1500 and 1000 sent, a request for
        // 1000 is trimmed to 500, and the call after that returns 0.
        if (_drop) {
            if (_sent >= *_drop)
                return 0;
            want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(want), *_drop - _sent));
        }
        if (_rate > 0) {
            // Pieces of a tenth of a second's worth keep the flow even. The minimum of 1 matters
            // for rates below 10, where the division gives 0 and the caller would take that for a
            // cut.
            want = std::min<size_t>(want, static_cast<size_t>(std::max<int64_t>(1, _rate / 10)));
            // Sleeps until the bytes sent so far are due. At 100000 bytes per second, 50000 sent
            // bytes are due at 0.5 s after construction; if 0.3 s have passed, it waits 0.2 s.
            // Measuring from the start keeps small delays from adding up.
            const double due = static_cast<double>(_sent) / static_cast<double>(_rate);
            const auto elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
            if (due > elapsed)
                std::this_thread::sleep_for(std::chrono::duration<double>(due - elapsed));
        }
        return want;
    }
    // Must be called after each successful write with the real byte count, since both the cut and
    // the pacing in allow() are computed from this total.
    void sent(size_t n) { _sent += static_cast<int64_t>(n); }
    bool limited() const { return _drop.has_value() || _rate > 0; }

private:
    std::optional<int64_t> _drop;
    int64_t _rate;
    int64_t _sent = 0;
    std::chrono::steady_clock::time_point _start;
};

} // namespace

// Handed out by reference so that the pre-routing handler can fill it. A different thread sees its
// own empty slot, so the fault has to be read on the thread that handles the request.
std::optional<Fault> &currentFault() {
    thread_local std::optional<Fault> fault;
    return fault;
}

void sendBytes(httplib::Response &res, std::string body, const std::string &contentType) {
    auto limiter = std::make_shared<BodyLimiter>(currentFault());
    if (!limiter->limited()) {
        res.set_content(body, contentType);
        return;
    }
    // The provider runs after this function has returned, so the text and the limiter are kept
    // alive by shared ownership. The full size is announced up front; a cut therefore leaves the
    // client with fewer bytes than promised.
    auto data = std::make_shared<std::string>(std::move(body));
    res.set_content_provider(data->size(), contentType,
                             [data, limiter](size_t offset, size_t length, httplib::DataSink &sink) {
                                 const size_t n = limiter->allow(std::min(length, kChunk));
                                 if (n == 0)
                                     return false;
                                 sink.write(data->data() + offset, n);
                                 limiter->sent(n);
                                 return true;
                             });
}

void sendJson(httplib::Response &res, const std::string &jsonText, int status) {
    res.status = status;
    sendBytes(res, jsonText, "application/json; charset=utf-8");
}

void sendFile(const httplib::Request &req, httplib::Response &res, const std::string &path,
              const std::string &contentType) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // Checking the open descriptor rather than the path ties the size and ETag to the very file
    // that is read later. Directories and other non-regular files get the same 404 as a missing
    // one.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    const int64_t size = st.st_size;
    // Built from size and modification time down to nanoseconds, so a rewrite that changes either
    // one gives a new tag without reading the content.
    const std::string etag = "\"" + std::to_string(size) + "-" + std::to_string(st.st_mtim.tv_sec) + "." +
                             std::to_string(st.st_mtim.tv_nsec) + "\"";
    res.set_header("ETag", etag);
    // This server answers ranges itself; keep the HTTP library from applying
    // them a second time to the already cut body.
    const_cast<httplib::Request &>(req).ranges.clear();
    Range range{0, size - 1};
    bool partial = false;
    const auto &fault = currentFault();
    // If-Range: a range of a file that has changed since is answered whole.
    const bool rangeStillValid = !req.has_header("If-Range") || req.get_header_value("If-Range") == etag;
    if (req.has_header("Range") && rangeStillValid && !(fault && fault->ignoreRange)) {
        switch (parseRange(req.get_header_value("Range"), size, range)) {
        case RangeResult::Ok:
            partial = true;
            break;
        // No provider has been installed at this point, so the descriptor must be closed here.
        case RangeResult::Unsatisfiable:
            ::close(fd);
            res.status = 416;
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            res.set_content("", "text/plain");
            return;
        case RangeResult::None:
            range = {0, size - 1};
            break;
        }
    }
    res.status = partial ? 206 : 200;
    res.set_header("Accept-Ranges", "bytes");
    if (partial) {
        res.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                            std::to_string(range.last) + "/" + std::to_string(size));
    }
    const int64_t first = range.first;
    // Both ends are inclusive, hence the + 1: 100 to 199 is 100 bytes.
    const auto length = static_cast<size_t>(size == 0 ? 0 : range.last - range.first + 1);
    auto limiter = std::make_shared<BodyLimiter>(fault);
    auto buffer = std::make_shared<std::vector<char>>(kChunk);
    // From here on the response owns fd, and its release callback closes it; closing it in this
    // function too would break the transfer.
    res.set_content_provider(
        length, contentType,
        [fd, first, limiter, buffer](size_t offset, size_t want, httplib::DataSink &sink) {
            const size_t n = limiter->allow(std::min(want, kChunk));
            if (n == 0)
                return false;
            // `offset` counts from the start of the body, so the start of the range is added.
            // pread may return fewer bytes than asked; only those are written and counted, and the
            // next call continues from there.
            const ssize_t got =
                ::pread(fd, buffer->data(), n, static_cast<off_t>(first + static_cast<int64_t>(offset)));
            // Zero means the file became shorter during the transfer. The length is already
            // announced, so the transfer is aborted instead of ending as if complete.
            if (got <= 0)
                return false;
            if (!sink.write(buffer->data(), static_cast<size_t>(got)))
                return false;
            limiter->sent(static_cast<size_t>(got));
            return true;
        },
        [fd](bool) { ::close(fd); });
}

// Chooses by the end of the path, case-sensitively: "a.mp4" is video/mp4, while "a.MP4" falls
// through to application/octet-stream.
std::string contentTypeFor(const std::string &path) {
    auto ends = [&](const char *ext) {
        const std::string e = ext;
        return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".mp4"))
        return "video/mp4";
    if (ends(".m4a") || ends(".aac"))
        return "audio/aac";
    if (ends(".vtt"))
        return "text/vtt; charset=utf-8";
    if (ends(".jpg") || ends(".jpeg"))
        return "image/jpeg";
    if (ends(".png"))
        return "image/png";
    if (ends(".json"))
        return "application/json";
    if (ends(".sh"))
        return "application/x-sh";
    if (ends(".zip"))
        return "application/zip";
    return "application/octet-stream";
}

} // namespace devserver
