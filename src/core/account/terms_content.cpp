/*
 * Fetches the terms text and reduces the possible results to either HTML or a message to show.
 */
#include "core/account/terms_content.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"

QCoro::Task<TermsContent> TermsContent::load() {
    TermsContent content;
    try {
        ApiBaseCore api = co_await ApiBaseCore::create();
        const nlohmann::ordered_json data = co_await api.getHTTP(QString::fromLatin1(EndPoints::terms));
        // The object test comes first because value() throws on other types; a missing "stat"
        // reads as null and does not equal "ok".
        if (data.is_object() && data.value("stat", nlohmann::ordered_json()) == "ok") {
            const auto html = data.find("html");
            if (html != data.end() && html->is_string())
                content.html = QString::fromStdString(html->get<std::string>());
            if (content.html.isEmpty())
                content.message = emptyMessage();
            co_return content;
        }
    } catch (const std::exception &) {
        // The API client has reported the failure; the screen says so below.
    }
    // Reached after an exception and after an answer without "ok" alike.
    content.html.clear();
    content.message = failureMessage();
    co_return content;
}
