#include "file_routes.h"

#include <fstream>

#include "http_body.h"
#include "util.h"

#include <sodium.h>

#include <iostream>
#include <mutex>
#include <sys/stat.h>

namespace devserver {

namespace {

constexpr int64_t kMaxBlob = 1LL << 30;

const char *kInstallerScript = "#!/bin/sh\n"
                               "# Tarnix development installer: it installs nothing and only records\n"
                               "# that it was started, for the update tests.\n"
                               "if [ -n \"$TARNIX_INSTALLER_MARKER\" ]; then\n"
                               "  echo \"tarnix installer ran\" > \"$TARNIX_INSTALLER_MARKER\"\n"
                               "fi\n";

std::string installerDir(const ServerContext &context) {
    return context.options.stateDir + "/installer";
}

// Finds the file behind a local path ("/media/…", "/files/blob/N", "/installer/…").
std::optional<std::string> localFile(ServerContext &context, const std::string &path) {
    if (path.rfind("/media/", 0) == 0)
        return safeJoin(context.options.mediaDir, path.substr(7));
    if (path.rfind("/installer/", 0) == 0)
        return safeJoin(installerDir(context), path.substr(11));
    if (path.rfind("/files/blob/", 0) == 0) {
        const std::string digits = path.substr(12);
        if (digits.empty() || digits.size() > 12 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const int64_t size = std::stoll(digits);
        if (size > kMaxBlob)
            return std::nullopt;
        const std::string dir = context.options.stateDir + "/blobs";
        ::mkdir(dir.c_str(), 0755);
        const std::string file = dir + "/" + digits + ".bin";
        // One writer at a time; requests for the same blob wait for it.
        static std::mutex creation;
        std::lock_guard lock(creation);
        if (!fileExists(file)) {
            // Deterministic content, so a resumed download can be compared
            // byte by byte; written in pieces, since a blob may be large.
            const std::string temp = file + ".tmp";
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            std::string piece;
            for (int64_t start = 0; start < size && out; start += int64_t(piece.size())) {
                piece.assign(static_cast<size_t>(std::min<int64_t>(size - start, 4 << 20)), '\0');
                for (size_t k = 0; k < piece.size(); ++k) {
                    const int64_t i = start + int64_t(k);
                    piece[k] = static_cast<char>((i * 31 + i / 251) & 0xFF);
                }
                out.write(piece.data(), std::streamsize(piece.size()));
            }
            out.close();
            if (!out || std::rename(temp.c_str(), file.c_str()) != 0)
                return std::nullopt;
        }
        return file;
    }
    return std::nullopt;
}

void serveLocal(ServerContext &context, const httplib::Request &req, httplib::Response &res,
                const std::string &path) {
    const auto file = localFile(context, path);
    if (!file) {
        res.status = 404;
        sendBytes(res, "not found", "text/plain");
        return;
    }
    sendFile(req, res, *file, contentTypeFor(*file));
}

std::string queryOf(const httplib::Request &req) {
    const auto q = req.target.find('?');
    return q == std::string::npos ? std::string() : req.target.substr(q);
}

int cookieValue(const httplib::Request &req, const std::string &name) {
    const std::string header = req.get_header_value("Cookie");
    const std::string key = name + "=";
    size_t at = 0;
    while ((at = header.find(key, at)) != std::string::npos) {
        if (at == 0 || header[at - 1] == ' ' || header[at - 1] == ';') {
            const auto end = header.find(';', at);
            try {
                return std::stoi(header.substr(
                    at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size()));
            } catch (const std::logic_error &) {
                return -1;
            }
        }
        at += key.size();
    }
    return -1;
}

} // namespace

void prepareInstaller(ServerContext &context) {
    const std::string dir = installerDir(context);
    ::mkdir(dir.c_str(), 0755);
    const std::string good = dir + "/tarnix-setup.sh";
    const std::string bad = dir + "/tarnix-setup-badsig.sh";
    writeFile(good, kInstallerScript);
    writeFile(bad, kInstallerScript);
    ::chmod(good.c_str(), 0755);
    ::chmod(bad.c_str(), 0755);

    const auto seedHex = readFile(context.options.installerSeedFile);
    std::optional<std::vector<unsigned char>> seed;
    if (seedHex) {
        std::string trimmed = *seedHex;
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
            trimmed.pop_back();
        seed = hexDecode(trimmed);
    }
    if (!seed || seed->size() != crypto_sign_SEEDBYTES) {
        std::cerr << "devserver: no installer signing seed at " << context.options.installerSeedFile
                  << "; the installer is served unsigned" << std::endl;
        return;
    }
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair(pk, sk, seed->data());
    unsigned char sig[crypto_sign_BYTES];
    const std::string script = kInstallerScript;
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(script.data()), script.size(),
                         sk);
    writeFile(good + ".sig", std::string(reinterpret_cast<char *>(sig), sizeof sig));
    // The wrong variant is signed by a throw-away key.
    unsigned char otherPk[crypto_sign_PUBLICKEYBYTES], otherSk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(otherPk, otherSk);
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(script.data()), script.size(),
                         otherSk);
    writeFile(bad + ".sig", std::string(reinterpret_cast<char *>(sig), sizeof sig));
    sodium_memzero(sk, sizeof sk);
    sodium_memzero(otherSk, sizeof otherSk);
}

std::string signedLink(const ServerContext &context, const std::string &path, int64_t ttlSeconds,
                       const std::string &fileName) {
    const std::string expire = std::to_string(nowSeconds() + ttlSeconds);
    const std::string hash = hmacSha256Hex(context.linkSecret, path + expire);
    // The file's name ends the gateway path, so a downloader that names
    // files after the last path segment gets a sensible name.
    const auto slash = path.find_last_of('/');
    const std::string name =
        !fileName.empty() ? fileName : slash == std::string::npos ? path : path.substr(slash + 1);
    return context.apiOrigin() + "/links/" + urlEncode(name.empty() ? "download" : name) + "?hash=" + hash +
           "&expire=" + expire + "&url=" + urlEncode(path);
}

void installFileRoutes(httplib::Server &server, ServerContext &context, bool apiHost) {
    auto local = [&context](const httplib::Request &req, httplib::Response &res) {
        serveLocal(context, req, res, req.path);
    };
    server.Get(R"(/media/.+)", local);
    server.Get(R"(/files/blob/\d+)", local);
    server.Get(R"(/installer/[^/]+)", local);

    // Signed gateway link: hash = HMAC-SHA256(secret, url + expire).
    server.Get(R"(/links/.*)", [&context](const httplib::Request &req, httplib::Response &res) {
        const std::string url = req.get_param_value("url");
        const std::string expire = req.get_param_value("expire");
        const std::string hash = req.get_param_value("hash");
        const std::string expected = hmacSha256Hex(context.linkSecret, url + expire);
        int64_t expiry = 0;
        try {
            expiry = std::stoll(expire);
        } catch (const std::logic_error &) {
            expiry = 0;
        }
        const bool hashOk =
            hash.size() == expected.size() && sodium_memcmp(hash.data(), expected.data(), hash.size()) == 0;
        if (!hashOk || expiry <= nowSeconds()) {
            res.status = 403;
            sendBytes(res, "<html><body>403 Forbidden</body></html>", "text/html");
            return;
        }
        serveLocal(context, req, res, url);
    });

    // /redirect/<n>/<path>: n redirects, then the file at /<path>.
    server.Get(R"(/redirect/(\d+)/(.+))", [](const httplib::Request &req, httplib::Response &res) {
        const int n = std::stoi(req.matches[1].str().substr(0, 4));
        const std::string rest = req.matches[2];
        const std::string next = n > 1 ? "/redirect/" + std::to_string(n - 1) + "/" + rest : "/" + rest;
        res.set_redirect(next + queryOf(req), 302);
    });

    // Redirect to the same file on another host name (localhost), to check that
    // headers meant for the API host are not carried along.
    server.Get(R"(/elsewhere/(.+))", [&context](const httplib::Request &req, httplib::Response &res) {
        res.set_redirect("http://localhost:" + std::to_string(context.apiPort) + "/" + req.matches[1].str(),
                         302);
    });

    // /challenge/<k>/<path>: k rounds of "redirect to yourself with a cookie",
    // then a redirect to /<path>. k = 0 never lets through.
    server.Get(R"(/challenge/(\d+)/(.+))", [](const httplib::Request &req, httplib::Response &res) {
        const int rounds = std::stoi(req.matches[1].str().substr(0, 4));
        const int seen = cookieValue(req, "tarnix_gate");
        if (rounds > 0 && seen >= rounds) {
            res.set_redirect("/" + req.matches[2].str(), 302);
            return;
        }
        res.set_header("Set-Cookie", "tarnix_gate=" + std::to_string(std::max(0, seen) + 1) + "; Path=/");
        res.set_redirect(req.target, 302);
    });

    // The same file streamed without Content-Length (chunked), as some
    // gateways do; no ranges.
    server.Get(R"(/nolength/(.+))", [&context](const httplib::Request &req, httplib::Response &res) {
        const auto file = localFile(context, "/" + req.matches[1].str());
        const auto bytes = file ? readFile(*file) : std::nullopt;
        if (!bytes) {
            res.status = 404;
            sendBytes(res, "not found", "text/plain");
            return;
        }
        auto data = std::make_shared<std::string>(*bytes);
        res.set_chunked_content_provider("application/octet-stream",
                                         [data](size_t offset, httplib::DataSink &sink) {
                                             if (offset >= data->size()) {
                                                 sink.done();
                                                 return true;
                                             }
                                             const size_t n = std::min<size_t>(64 * 1024, data->size() - offset);
                                             return sink.write(data->data() + offset, n);
                                         });
    });

    // A slow mirror (200 kB/s) of any local file: a download that stays
    // under way long enough to be watched.
    server.Get(R"(/slow/(.+))", [&context](const httplib::Request &req, httplib::Response &res) {
        const auto file = localFile(context, "/" + req.matches[1].str());
        if (!file) {
            res.status = 404;
            sendBytes(res, "not found", "text/plain");
            return;
        }
        if (!currentFault())
            currentFault() = Fault{};
        currentFault()->rateBytesPerS = 200 * 1000;
        sendFile(req, res, *file, contentTypeFor(*file));
    });

    // A redirect that forgets where to.
    server.Get(R"(/nolocation/.*)", [](const httplib::Request &, httplib::Response &res) {
        res.status = 302;
        res.set_content("moved", "text/plain");
    });

    // Compresses the file whenever the client accepts gzip, as a careless
    // web server would even for video.
    server.Get(R"(/gzip/(.+))", [&context](const httplib::Request &req, httplib::Response &res) {
        const std::string path = "/" + req.matches[1].str();
        const auto file = localFile(context, path);
        if (!file) {
            res.status = 404;
            sendBytes(res, "not found", "text/plain");
            return;
        }
        if (req.get_header_value("Accept-Encoding").find("gzip") == std::string::npos) {
            sendFile(req, res, *file, contentTypeFor(*file));
            return;
        }
        const auto bytes = readFile(*file);
        const auto packed = bytes ? gzipBytes(*bytes) : std::nullopt;
        if (!packed) {
            res.status = 500;
            sendBytes(res, "cannot compress", "text/plain");
            return;
        }
        res.set_header("Content-Encoding", "gzip");
        res.set_content(*packed, contentTypeFor(*file));
    });

    // /changing/<name>: a file whose content and size change with each
    // POST /__control/change_file, with its own ETag.
    server.Get(R"(/changing/([A-Za-z0-9_.-]+))", [&context](const httplib::Request &req, httplib::Response &res) {
        const int generation = context.changingGeneration.load();
        const std::string dir = context.options.stateDir + "/changing";
        ::mkdir(dir.c_str(), 0755);
        const std::string file = dir + "/" + std::to_string(generation) + "-" + req.matches[1].str();
        {
            static std::mutex creation;
            std::lock_guard lock(creation);
            if (!fileExists(file)) {
                const size_t size = 300000 + static_cast<size_t>(generation) * 1000;
                std::string bytes(size, '\0');
                for (size_t i = 0; i < size; ++i)
                    bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(generation) * 13 + i / 997) & 0xFF);
                const std::string temp = file + ".tmp";
                if (!writeFile(temp, bytes) || std::rename(temp.c_str(), file.c_str()) != 0) {
                    res.status = 500;
                    sendBytes(res, "cannot write", "text/plain");
                    return;
                }
            }
        }
        sendFile(req, res, file, "application/octet-stream");
    });

    // The web pages the program opens in the browser: the site, the sign-up
    // page of referrals and the payment page of a plan.
    auto page = [](const std::string &title, const std::string &text) {
        return "<!doctype html><html lang=\"fa\" dir=\"rtl\"><head><meta charset=\"utf-8\"><title>" + title +
               "</title></head><body "
               "style=\"font-family:sans-serif;background:#0b0f14;color:#fff;padding:48px\"><h1>" +
               title + "</h1><p>" + text + "</p></body></html>";
    };
    server.Get("/", [page](const httplib::Request &, httplib::Response &res) {
        sendBytes(
            res,
            page("تارنیکس (نمونه)", "سایت نمونه‌ی سرویس آزمایشی تارنیکس."),
            "text/html; charset=utf-8");
    });
    auto signUp = [page](const httplib::Request &req, httplib::Response &res) {
        const std::string code = req.get_param_value("ref");
        std::string safe;
        for (char ch : code) {
            if (std::isalnum(static_cast<unsigned char>(ch)))
                safe += ch;
        }
        sendBytes(res, page("ثبت نام در تارنیکس (نمونه)", "کد معرف: " + safe), "text/html; charset=utf-8");
    };
    server.Get("/sign-up/", signUp);
    server.Get("/affiliate/signup", signUp);
    server.Get("/pay/", [page](const httplib::Request &, httplib::Response &res) {
        sendBytes(res,
                  page("درگاه پرداخت (نمونه)",
                       "این درگاه نمونه است و پرداختی انجام نمی‌دهد."),
                  "text/html; charset=utf-8");
    });

    // Files that need the session token as a bearer token.
    if (!apiHost)
        return;
    server.Get(R"(/protected/(.+))", [&context](const httplib::Request &req, httplib::Response &res) {
        const std::string header = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        bool valid = false;
        if (header.compare(0, prefix.size(), prefix) == 0) {
            std::lock_guard lock(context.state.mutex);
            valid = context.state.check(header.substr(prefix.size()), {}, nullptr) == SessionCheck::Valid;
        }
        if (!valid) {
            res.status = 401;
            sendBytes(res, "unauthorized", "text/plain");
            return;
        }
        serveLocal(context, req, res, "/" + req.matches[1].str());
    });
}

} // namespace devserver
