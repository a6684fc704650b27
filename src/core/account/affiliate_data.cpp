/*
 * Holds the referral data behind a sales-collaboration view and merges service answers into it.
 * The raw JSON object comes from fetch, apply lays it over the values already held, and shownLink
 * derives the address to display from the merged fields. Code, message, sign-up address and
 * commission rows keep their earlier or default values until an answer brings new ones, while the
 * personal link is set anew by each apply.
 */
#include "core/account/affiliate_data.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/models/json_reader.h"

namespace {
// Null is caught here and becomes an empty text; other values go through the reader's own
// conversion.
QString asText(const nlohmann::ordered_json &value) {
    return value.is_null() ? QString() : JsonReader::anyToText(value);
}
} // namespace

// Backticks go first, so blanks that stood inside them are trimmed too: "` x `" becomes "x".
QString AffiliateData::_cleanLink(const QString &text) {
    QString cleaned = text;
    cleaned.remove(QLatin1Char('`'));
    return cleaned.trimmed();
}

// The currency word is removed before trimming, so the space between number and word does not stay
// behind.
QString AffiliateData::_cleanAmount(const QString &text) {
    QString cleaned = text;
    cleaned.remove(QStringLiteral("تومان"));
    return cleaned.trimmed();
}

// The order of the tests matters: "month_12" also contains "1" and "month", so the yearly test
// must come before the monthly one. "month_3" gives the three-month title, and "plan3", without
// "month", gets the plain one.
QString AffiliateData::_titleFromKey(const QString &key) {
    const QString k = key.toLower();
    const bool month = k.contains(QLatin1String("month"));
    if (k.contains(QLatin1String("12")) || k.contains(QLatin1String("year")))
        return QStringLiteral("اشتراک یک ساله");
    if (k.contains(QLatin1Char('1')) && month)
        return QStringLiteral("اشتراک یک ماهه");
    if (k.contains(QLatin1Char('3')) && month)
        return QStringLiteral("اشتراک سه ماهه");
    if (k.contains(QLatin1Char('6')) && month)
        return QStringLiteral("اشتراک شش ماهه");
    return QStringLiteral("اشتراک");
}

void AffiliateData::apply(const nlohmann::ordered_json &data) {
    const JsonReader r(data);
    // Values are gathered in a copy that replaces the object in the last step, so a throw halfway
    // leaves no mixture of old and new fields.
    AffiliateData next = *this;
    if (auto message = r.text("message"))
        next.message = *message;
    if (auto code = r.text("code"))
        next.code = *code;
    // An answer without a link clears the earlier one, and shownLink then falls back to the
    // sign-up address.
    next.link = _cleanLink(r.text("link").value_or(QString()));
    for (const char *key : {"sign_up_url", "signup_url", "base_url"}) {
        if (auto address = r.text(key)) {
            next.signUpAddress = *address;
            break;
        }
    }
    // The first of these keys that is found decides; later ones are not tried, even when it yields
    // no rows.
    for (const char *key : {"list", "commissions", "commission"}) {
        const nlohmann::ordered_json *found = r.find(key);
        if (!found)
            continue;
        QList<Commission> rows;
        if (found->is_array()) {
            for (const auto &element : *found) {
                // Elements that are no objects are skipped; a missing title or amount leaves that
                // column empty.
                if (!element.is_object())
                    continue;
                rows << Commission{element.contains("title") ? asText(element["title"]) : QString(),
                                   _cleanAmount(element.contains("amount") ? asText(element["amount"]) : QString())};
            }
        } else if (found->is_object()) {
            // In the object form the key stands for the plan: {"month_3": "500"} gives the
            // three-month title with "500".
            for (const auto &[k, value] : found->items())
                rows << Commission{_titleFromKey(QString::fromStdString(k)), _cleanAmount(asText(value))};
        }
        // An empty or unusable list keeps the rows already held.
        if (!rows.isEmpty())
            next.commissions = rows;
        break;
    }
    *this = next;
}

QString AffiliateData::shownLink(const QString &defaultSignUpPage) const {
    if (!link.isEmpty())
        return link;
    const QString base = signUpAddress.isEmpty() ? defaultSignUpPage : signUpAddress;
    return code.isEmpty() ? base : base + QStringLiteral("?code=") + code;
}

QCoro::Task<std::optional<nlohmann::ordered_json>> AffiliateData::fetch() {
    ApiBaseCore api = co_await ApiBaseCore::create();
    nlohmann::ordered_json data =
        co_await api.postHTTP(QString::fromLatin1(EndPoints::userAffiliate), nlohmann::ordered_json::object());
    if (!data.is_object())
        co_return std::nullopt;
    co_return std::optional<nlohmann::ordered_json>(std::move(data));
}
