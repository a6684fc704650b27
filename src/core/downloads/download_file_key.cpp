/*
 * Reduces a download link to a text that can be compared, so two differently signed links to one
 * file give the same key. The link is parsed strictly, its signing parameters are dropped, and the
 * address is put together anew from normalised parts.
 */
#include "core/downloads/download_file_key.h"

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace DownloadFileKey {

namespace {

// Parameters of signed links (the service's gateway and the usual CDN
// schemes) that change with every signature and say nothing of the file.
bool signsOnly(const QString &name) {
    static const QStringList names = {
        QStringLiteral("hash"),        QStringLiteral("expire"),    QStringLiteral("expires"),
        QStringLiteral("token"),       QStringLiteral("signature"), QStringLiteral("sig"),
        QStringLiteral("key-pair-id"), QStringLiteral("policy"),    QStringLiteral("md5"),
    };
    const QString lower = name.toLower();
    return names.contains(lower) || lower.startsWith(QLatin1String("x-amz-")) ||
           lower.startsWith(QLatin1String("x-goog-"));
}

} // namespace

QString of(const QString &link) {
    const QUrl address(link, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // Decoding first makes two spellings of a value equal, such as "%41" and "A".
    auto items = QUrlQuery(address).queryItems(QUrl::FullyDecoded);
    items.erase(
        std::remove_if(items.begin(), items.end(), [](const auto &item) { return signsOnly(item.first); }),
        items.end());
    // Sorted by name, then value: "b=2&a=1" and "a=1&b=2" give one key.
    std::sort(items.begin(), items.end());
    QUrlQuery kept;
    kept.setQueryItems(items);
    QUrl key;
    key.setScheme(scheme);
    key.setHost(address.host().toLower());
    // The port is written out even when the link has none, so an https link with and without
    // ":443" agree.
    key.setPort(address.port(scheme == QLatin1String("https") ? 443 : 80));
    key.setPath(address.path(QUrl::FullyDecoded), QUrl::DecodedMode);
    if (!items.isEmpty())
        key.setQuery(kept);
    return key.toString(QUrl::FullyEncoded);
}

} // namespace DownloadFileKey
