/*
 * Checks how ApiRouteHelper turns encoded descriptions into addresses and how it builds the first
 * address from the configuration host. The helpers below do the encoding, so each test decodes
 * what it has just encoded.
 */
#include "core/config/api_route_helper.h"
#include "core/config/config_exception.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
QString base64Url(const QString &text) {
    return QString::fromLatin1(text.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
// Applied to base64url text, which is plain ASCII, so turning the characters round loses nothing
// even when the address has Persian letters.
QString reversed(QString text) {
    std::reverse(text.begin(), text.end());
    return text;
}
} // namespace

TEST(ConfigAddresses, SecondAddressIsBase64UrlReversedBase64Url) {
    for (const QString &address : {QStringLiteral("https://127.0.0.1:8443/config2?x=1&y=~"),
                                  QStringLiteral("https://نمونه.example/پیکربندی")}) {
        // The decoder has to undo this from the outside in: decode, reverse, decode again.
        const QString description = base64Url(reversed(base64Url(address)));
        EXPECT_EQ(ApiRouteHelper::decodeSecondAddress(description), address);
        // Padded input decodes the same.
        const QString padded = QString::fromLatin1(
            reversed(base64Url(address)).toUtf8().toBase64(QByteArray::Base64UrlEncoding));
        EXPECT_EQ(ApiRouteHelper::decodeSecondAddress(padded), address);
    }
    EXPECT_EQ(ApiRouteHelper::decodeArchiveAddress(base64Url("https://h/a.zip")), "https://h/a.zip");
}

TEST(ConfigAddresses, EmptyDescriptionGivesAnEmptyAddressAndBadTextFails) {
    EXPECT_EQ(ApiRouteHelper::decodeSecondAddress(QString()), QString());
    EXPECT_THROW(ApiRouteHelper::decodeSecondAddress("not*base64!"), ConfigException);
    // Valid base64url whose bytes are not UTF-8.
    EXPECT_THROW(ApiRouteHelper::decodeArchiveAddress(QString::fromLatin1(QByteArray("\xff\xfe").toBase64())),
                 ConfigException);
}

TEST(ConfigAddresses, FirstAddressUsesTheConfigurationHost) {
    // The host is static state shared by the whole process, so it is set back at the end of the
    // test.
    ApiRouteHelper::setConfigHostForTesting("127.0.0.1:9");
    EXPECT_EQ(ApiRouteHelper::getBaseUrl(), "https://127.0.0.1:9/api.php/");
    ApiRouteHelper::setConfigHostForTesting(QString());
}
