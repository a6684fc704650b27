/*
 * Fetches the records of the configuration chain and decodes the addresses hidden in them. The
 * first record comes from the configuration host; decodeSecondAddress turns its description into
 * the address for getThirdConfig, and decodeArchiveAddress decodes the code of the record after
 * that. Both requests run through fetchRecord, which turns a bad status, bad JSON or a malformed
 * record into a ConfigException.
 */
#include "api_route_helper.h"

#include "build_settings.h"
#include "config_exception.h"
#include "config_network.h"

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace {

// Shared by the whole process; empty means the host from the build settings is used, so setting an
// empty host ends the override.
QString g_hostOverride;

QString configHost() {
    return g_hostOverride.isEmpty() ? QString::fromUtf8(BuildSettings::configHost) : g_hostOverride;
}

// base64url text → bytes → UTF-8 text. Padding may be left out.
QString decodeBase64Url(const QString &text, const char *what) {
    QByteArray data = text.trimmed().toLatin1();
    const auto result =
        QByteArray::fromBase64Encoding(data, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        throw ConfigException(QStringLiteral("The %1 is not base64url text").arg(QLatin1String(what)));
    const QByteArray bytes = *result;
    QString decoded = QString::fromUtf8(bytes);
    // fromUtf8 replaces invalid bytes instead of failing, so only encoding the text again and
    // comparing reveals them: a lone byte FF comes back as EF BF BD.
    if (decoded.toUtf8() != bytes)
        throw ConfigException(QStringLiteral("The %1 is not UTF-8 text").arg(QLatin1String(what)));
    return decoded;
}

// Reverses the characters (code points, not UTF-16 units) of a text.
QString reversed(const QString &text) {
    // Reversing UTF-16 units would swap the halves of a surrogate pair and break characters beyond
    // U+FFFF.
    QList<uint> codePoints = text.toUcs4();
    std::reverse(codePoints.begin(), codePoints.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()), codePoints.size());
}

QCoro::Task<ConfigDataModel> fetchRecord(QNetworkRequest request, QByteArray body) {
    const ConfigNetwork::Response response = co_await ConfigNetwork::post(request, body);
    const QString text = ConfigNetwork::decodeBody(response.body, response.contentType);
    if (response.status != 200)
        throw ConfigException(QStringLiteral("Failed to get data ") + text);
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text.toStdString());
    } catch (const std::exception &error) {
        throw ConfigException(QStringLiteral("The configuration record is not JSON: %1").arg(error.what()));
    }
    if (!json.is_object())
        throw ConfigException(QStringLiteral("The configuration record is not a JSON object"));
    try {
        co_return ConfigDataModel::fromJson(json);
    } catch (const std::exception &error) {
        throw ConfigException(QStringLiteral("The configuration record is malformed: %1").arg(error.what()));
    }
}

} // namespace

void ApiRouteHelper::setConfigHostForTesting(const QString &host) { g_hostOverride = host; }

QString ApiRouteHelper::getBaseUrl() { return QStringLiteral("https://") + configHost() + QStringLiteral("/api.php/"); }

QCoro::Task<ConfigDataModel> ApiRouteHelper::getConfig() {
    QNetworkRequest request{QUrl(getBaseUrl())};
    // fetchRecord takes both arguments by value, so its task still owns them after this function
    // has returned.
    return fetchRecord(request, QByteArray());
}

QCoro::Task<ConfigDataModel> ApiRouteHelper::getThirdConfig(QString address) {
    const QUrl url(address);
    // A text such as "example.com/x" is a valid relative URL, so the scheme is tested as well.
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        throw ConfigException(QStringLiteral("The second configuration address is empty or not an address"));
    QNetworkRequest request{url};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("api_key"), QString::fromUtf8(BuildSettings::configApiKey));
    co_return co_await fetchRecord(request, form.toString(QUrl::FullyEncoded).toUtf8());
}

QString ApiRouteHelper::decodeSecondAddress(const QString &description) {
    // For example "SVdZ" decodes to "IWY", reversed "YWI", which decodes to "ab".
    const QString first = decodeBase64Url(description, "configuration description");
    return decodeBase64Url(reversed(first), "reversed configuration description");
}

QString ApiRouteHelper::decodeArchiveAddress(const QString &code) {
    return decodeBase64Url(code, "archive code");
}
