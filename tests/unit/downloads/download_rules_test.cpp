// Address tests, cookie matching, time texts and safe file names.
#include "core/downloads/download_cookie_jar.h"
#include "core/downloads/download_file_key.h"
#include "core/downloads/download_file_name.h"
#include "core/downloads/download_task.h"
#include "core/downloads/download_url_resolver.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DownloadRules, TimeTexts) {
    // 249 seconds are 4 × 60 + 9, hence "04:09", and 3723 are 3600 + 2 × 60 + 3, hence "1:02:03".
    // The hours part appears from 3600 on and isn't padded to two digits, while minutes and
    // seconds are. A negative count reads as zero instead of printing a minus sign.
    const std::pair<qint64, const char *> cases[] = {
        {0, "00:00"}, {59, "00:59"}, {249, "04:09"}, {3599, "59:59"}, {3600, "1:00:00"}, {3723, "1:02:03"},
        {-5, "00:00"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(DownloadTask::_formatTime(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(DownloadRules, RedirectLikeAndSignedGatewayAddresses) {
    // A hint in the path counts in either letter case ("/dl/", "/Download/"). A token parameter
    // counts too, but only with a value, so "?token=" alone leaves a plain file address. The last
    // entry has "download" in its path and still fails, because the scheme is not a web one.
    const std::pair<const char *, bool> redirectLike[] = {
        {"https://cdn.test/dl/Movie.2020.mkv", true},
        {"https://cdn.test/Movie.2020.mkv", false},
        {"https://cdn.test/Movie.2020.mkv?token=abc", true},
        {"https://cdn.test/Movie.2020.mkv?token=", false},
        {"https://cdn.test/get/redirect?id=3", true},
        {"https://cdn.test/Download/x.mkv", true},
        {"https://api.test/links/x.mkv?hash=1&expire=2&url=/m/x.mkv", true},
        {"not an address", false},
        {"file:///tmp/download/x.mkv", false},
    };
    for (const auto &[text, expected] : redirectLike)
        EXPECT_EQ(DownloadUrlResolver::looksLikeRedirectDownloadUrl(QString::fromLatin1(text)), expected) << text;

    // The path needs "links", here matched in capitals, and the query needs hash, expire and url
    // together. The two refusals below each take away one of these: first expire, then the links
    // part of the path.
    EXPECT_TRUE(DownloadUrlResolver::isSignedGatewayUrl(QStringLiteral("https://a.test/LINKS/f?hash=1&expire=2&url=3")));
    EXPECT_FALSE(DownloadUrlResolver::isSignedGatewayUrl(QStringLiteral("https://a.test/links/f?hash=1&url=3")));
    EXPECT_FALSE(DownloadUrlResolver::isSignedGatewayUrl(QStringLiteral("https://a.test/f?hash=1&expire=2&url=3")));
}

TEST(DownloadRules, CookiesGoOnlyWhereTheyMayGo) {
    // Name and value are fixed because the match depends on the other three: the cookie's Domain,
    // the host that set it and the secure flag.
    const auto cookie = [](const char *domain, const char *host, bool secure) {
        return DownloadCookie{"k", "v", QString::fromLatin1(domain), QString::fromLatin1(host), secure};
    };
    struct Case {
        DownloadCookie cookie;
        const char *address;
        bool matches;
    };
    // A Domain covers the bare name and subdomains of any depth, with or without its leading dot.
    // The comparison has to stop at a dot: "badexample.com" ends in the same letters as
    // "example.com" but is another site.
    const Case cases[] = {
        {cookie(".example.com", "dl.example.com", false), "http://example.com/f", true},
        {cookie(".example.com", "dl.example.com", false), "http://a.b.example.com/f", true},
        {cookie(".example.com", "dl.example.com", false), "http://badexample.com/f", false},
        {cookie("example.com", "example.com", false), "http://cdn.example.com/f", true},
        // Without a Domain a cookie goes back only to the host that set it.
        {cookie("", "gate.example.com", false), "http://gate.example.com/f", true},
        {cookie("", "gate.example.com", false), "http://cdn.example.com/f", false},
        // Secure cookies never travel in the clear.
        {cookie(".example.com", "example.com", true), "http://example.com/f", false},
        {cookie(".example.com", "example.com", true), "https://example.com/f", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DownloadCookieJar::_matches(QUrl(QString::fromLatin1(c.address)), c.cookie), c.matches)
            << c.cookie.domain.toStdString() << " / " << c.cookie.host.toStdString() << " -> " << c.address;

    DownloadCookieJar jar;
    // One call can bring several cookies, one per line, which is how Qt joins repeated Set-Cookie
    // headers. This "gate" names no Domain, so it belongs to dl.example.com alone, while "other"
    // covers the whole of example.com.
    jar.takeFrom("gate=1; Path=/\nother=2; Domain=.example.com", QUrl(QStringLiteral("http://dl.example.com/x")));
    jar.takeFrom("gate=3; Domain=example.com", QUrl(QStringLiteral("http://dl.example.com/x")));
    ASSERT_EQ(jar.cookies().size(), 2); // the second "gate" replaced the first, whatever its domain
    // Both Domains cover dl.example.com, so both cookies are sent. The replaced "gate" now stands
    // after "other": a replacement goes to the end and doesn't take over the old place.
    EXPECT_EQ(jar.headerFor(QUrl(QStringLiteral("http://dl.example.com/y"))), QByteArray("other=2; gate=3"));
    // With no matching cookie the header is empty, with no stray separator. QByteArray compares
    // null and empty as equal, so this doesn't tell the two apart.
    EXPECT_EQ(jar.headerFor(QUrl(QStringLiteral("http://elsewhere.test/y"))), QByteArray());
}

TEST(DownloadRules, FileNamesAreOneHarmlessComponent) {
    // Separators of both kinds become underscores and leading dots go: "../../etc/passwd" turns
    // into ".._.._etc_passwd" and then "_.._etc_passwd". A name with nothing left falls back to
    // "download". Windows reserves CON and LPT1 even with an extension, hence the underscore in
    // front. The zero-width non-joiner stays because Persian spelling needs it, but U+202E is
    // dropped, since it would display "vkm.exe" reversed as "exe.mkv".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Movie.2020.mkv"), QStringLiteral("Movie.2020.mkv")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("_.._etc_passwd")},
        {QStringLiteral("..\\..\\win.ini"), QStringLiteral("_.._win.ini")},
        {QStringLiteral(".."), QStringLiteral("download")},
        {QStringLiteral("   "), QStringLiteral("download")},
        {QStringLiteral("name. . "), QStringLiteral("name")},
        {QStringLiteral("CON.mkv"), QStringLiteral("_CON.mkv")},
        {QStringLiteral("lpt1"), QStringLiteral("_lpt1")},
        {QStringLiteral("a\nb\tc.mkv"), QStringLiteral("a_b_c.mkv")},
        {QStringLiteral("what?*.mkv"), QStringLiteral("what__.mkv")},
        {QStringLiteral("فیلم\u200cها.mkv"), QStringLiteral("فیلم\u200cها.mkv")},
        {QStringLiteral("evil\u202Evkm.exe"), QStringLiteral("evilvkm.exe")},
    };
    for (const auto &[given, expected] : cases)
        EXPECT_EQ(DownloadFileName::safeComponent(given), expected) << given.toStdString();
    // 300 letters plus ".mkv" make 304 bytes, over the limit of 200. The limit is measured in
    // UTF-8 because many file systems count bytes, not characters. The cut has to come out of the
    // stem, as losing the extension would change how the file opens.
    const QString longName = QString(300, QLatin1Char('a')) + QStringLiteral(".mkv");
    const QString cut = DownloadFileName::safeComponent(longName);
    EXPECT_LE(cut.toUtf8().size(), 200);
    EXPECT_TRUE(cut.endsWith(QStringLiteral(".mkv")));
}

TEST(DownloadRules, TargetsStayInsideTheFolderAndNeverCollide) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // These paths exist only in this list; nothing is created on disk. uniquePath learns what is
    // taken through the callback alone, so a caller can also count names that are reserved but not
    // yet written.
    QStringList taken{folder + QStringLiteral("/E01.mkv"), folder + QStringLiteral("/E01 (2).mkv")};
    const auto isTaken = [&](const QString &path) { return taken.contains(path); };
    // The plain name and "(2)" are both taken, so the search goes on to "(3)". The number goes
    // before the extension to keep the file type.
    EXPECT_EQ(DownloadFileName::uniquePath(folder, QStringLiteral("E01.mkv"), isTaken), folder + QStringLiteral("/E01 (3).mkv"));
    EXPECT_EQ(DownloadFileName::uniquePath(folder, QStringLiteral("E02.mkv"), isTaken), folder + QStringLiteral("/E02.mkv"));
    // This callback calls a path taken until it contains a bracket, which forces exactly one step.
    // Without an extension the number simply goes at the end.
    EXPECT_EQ(DownloadFileName::uniquePath(folder, QStringLiteral("README"), [](const QString &p) { return !p.contains(QStringLiteral("(")); }),
              folder + QStringLiteral("/README (2)"));

    EXPECT_TRUE(DownloadFileName::isInside(folder, folder + QStringLiteral("/a.mkv")));
    // As plain text this path starts with the folder, so the ".." must be resolved before
    // comparing.
    EXPECT_FALSE(DownloadFileName::isInside(folder, folder + QStringLiteral("/../a.mkv")));
    EXPECT_FALSE(DownloadFileName::isInside(folder, folder));
    // A sibling folder whose name merely begins with the same letters: the match has to end at a
    // separator.
    EXPECT_FALSE(DownloadFileName::isInside(folder, folder + QStringLiteral("x/a.mkv")));
    // A file-system root is a folder like any other.
    EXPECT_TRUE(DownloadFileName::isInside(QStringLiteral("/"), QStringLiteral("/a.mkv")));
    // The root already ends in its separator. Adding another would compare against "//", which no
    // child such as "/a.mkv" starts with, and would give uniquePath a doubled slash below.
    EXPECT_FALSE(DownloadFileName::isInside(QStringLiteral("/"), QStringLiteral("/")));
    EXPECT_EQ(DownloadFileName::uniquePath(QStringLiteral("/"), QStringLiteral("a.mkv"),
                                           [](const QString &) { return false; }),
              QStringLiteral("/a.mkv"));
}

TEST(DownloadRules, ANameOfOnlyAQualityOrANumberSaysNothing) {
    // Resolutions, bit depths, bare numbers, generic words in either letter case and the empty
    // name don't tell one download from another.
    for (const char *nothing : {"720.mp4", "1080p.mkv", "1080 10bit.mp4", "3", "", "download", "Video.MP4"})
        EXPECT_TRUE(DownloadFileName::saysNothing(QString::fromUtf8(nothing))) << nothing;
    // A title or an episode mark such as S01E02 is enough to make a name useful, even with a
    // quality beside it.
    for (const char *something : {"Nosferatu.1922.720p.mp4", "S01E02.mkv", "The.House.S01E01.720p.mp4"})
        EXPECT_FALSE(DownloadFileName::saysNothing(QString::fromUtf8(something))) << something;
}

TEST(DownloadRules, AFileKeepsItsKeyWhateverItsLinkIsSignedWith) {
    const QString key = DownloadFileKey::of(
        QStringLiteral("http://127.0.0.1:8080/links/Film.mp4?hash=aa&expire=100&url=%2Fmedia%2Ff%2F720.mp4"));
    // An empty key has to stop the test here: the equalities below would also hold if every
    // address gave an empty key.
    ASSERT_FALSE(key.isEmpty());
    // The same file: signed again, parameters in another order, host in capitals.
    for (const char *same :
         {"http://127.0.0.1:8080/links/Film.mp4?hash=bb&expire=200&url=%2Fmedia%2Ff%2F720.mp4",
          "http://127.0.0.1:8080/links/Film.mp4?url=/media/f/720.mp4&expire=300&hash=cc"})
        EXPECT_EQ(DownloadFileKey::of(QString::fromLatin1(same)), key) << same;
    // Other files, or another server.
    for (const char *other :
         {"http://127.0.0.1:8080/links/Film.mp4?hash=aa&expire=100&url=%2Fmedia%2Ff%2F1080.mp4",
          "http://127.0.0.1:8081/links/Film.mp4?hash=aa&expire=100&url=%2Fmedia%2Ff%2F720.mp4",
          "http://127.0.0.1:8080/links/Other.mp4?hash=aa&expire=100&url=%2Fmedia%2Ff%2F720.mp4"})
        EXPECT_NE(DownloadFileKey::of(QString::fromLatin1(other)), key) << other;
    // The signature parameters are left out, the host is compared without regard to case, and port
    // 443 is the https default, so both addresses reduce to the same key.
    EXPECT_EQ(
        DownloadFileKey::of(QStringLiteral("https://CDN.example.com/a/b.mkv?X-Amz-Signature=1&Expires=2")),
        DownloadFileKey::of(QStringLiteral("https://cdn.example.com:443/a/b.mkv")));
    // An empty key means "no key". Callers must not treat two such results as the same file.
    EXPECT_TRUE(DownloadFileKey::of(QStringLiteral("file:///etc/passwd")).isEmpty());
    EXPECT_TRUE(DownloadFileKey::of(QStringLiteral("not a link")).isEmpty());
}

TEST(DownloadRules, TheTokenGoesOnlyToTheApiHostOverHttpsOrOnThisMachine) {
    const QString api = QStringLiteral("api.example.com");
    EXPECT_TRUE(DownloadUrlResolver::mayCarryToken(QUrl(QStringLiteral("https://api.example.com/f")), api));
    EXPECT_FALSE(DownloadUrlResolver::mayCarryToken(QUrl(QStringLiteral("http://api.example.com/f")), api));
    EXPECT_FALSE(DownloadUrlResolver::mayCarryToken(QUrl(QStringLiteral("https://cdn.example.com/f")), api));
    // With no API host configured the token goes nowhere; an empty host must not act as a
    // wildcard.
    EXPECT_FALSE(DownloadUrlResolver::mayCarryToken(QUrl(QStringLiteral("https://api.example.com/f")), QString()));
    // Plain http is accepted for the loopback address because that traffic does not leave the
    // machine. The host is compared without its port.
    EXPECT_TRUE(DownloadUrlResolver::mayCarryToken(QUrl(QStringLiteral("http://127.0.0.1:9/f")), QStringLiteral("127.0.0.1")));
}

TEST(DownloadRules, ContentRangeAndLocationReadOnlyWhatTheyMean) {
    struct Range {
        const char *value;
        qint64 first, last, total;
    };
    const Range ranges[] = {
        {"bytes 100-199/1000", 100, 199, 1000},
        {"BYTES 0-0/1", 0, 0, 1},
        {"bytes */800", -1, -1, 800},
        {"bytes 5-9/*", 5, 9, -1},
        {"bytes 5-9", -1, -1, -1},
        {"items 0-1/2", -1, -1, -1},
        {"", -1, -1, -1},
        // Past 64 bits a number would read as 0: never a range that starts at 0.
        {"bytes 99999999999999999999-1/5", -1, -1, -1},
        {"bytes 0-1/99999999999999999999", -1, -1, -1},
        {"bytes 0-99999999999999999999/5", -1, -1, -1},
        // Ranges that cannot be part of the file they name.
        {"bytes 9-5/100", -1, -1, -1},
        {"bytes 0-1500/1500", -1, -1, -1},
    };
    for (const Range &r : ranges) {
        const ContentRange range = parseContentRange(QByteArray(r.value));
        EXPECT_EQ(range.first, r.first) << r.value;
        EXPECT_EQ(range.last, r.last) << r.value;
        EXPECT_EQ(range.total, r.total) << r.value;
    }

    const QUrl from(QStringLiteral("https://gw.example.com/a/b?x=1"));
    // Surrounding spaces are trimmed and a relative location takes scheme and host from the
    // address it came from. The old query "x=1" is not carried over.
    EXPECT_EQ(redirectTarget(from, " /c/d "), QUrl(QStringLiteral("https://gw.example.com/c/d")));
    EXPECT_EQ(redirectTarget(from, "http://cdn.example.com/f.mkv"), QUrl(QStringLiteral("http://cdn.example.com/f.mkv")));
    // A refused location comes back as a result that tests false, so callers must check it before
    // using the address. Blank text counts as no location, not as a link to the same page.
    for (const char *bad : {"", "   ", "file:///etc/passwd", "ftp://x/y", "javascript:alert(1)", "data:text/plain,x"})
        EXPECT_FALSE(redirectTarget(from, bad)) << bad;
}
