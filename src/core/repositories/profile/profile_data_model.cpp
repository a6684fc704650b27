/*
 * Reads the JSON of profile answers into plain value types. UserProfileDataModel::fromJson is the
 * entry point and builds the nested details and tab content through their own fromJson. The tab's
 * list stays raw JSON there, because its entries have a different shape for each tab; the caller
 * picks parseMarkedTitle, PublicListEntry or UserCommentEntry once it knows which tab it holds.
 * The tab name helpers translate between the service's names and tab indexes.
 */
#include "core/repositories/profile/profile_data_model.h"

#include "core/models/json_reader.h"

using Json = nlohmann::ordered_json;

namespace {
// Any JSON value as text; absent or null gives the empty text.
QString anyText(const JsonReader &r, std::string_view key) {
    return r.anyText(key).value_or(QString());
}
} // namespace

ProfileLabelValue ProfileLabelValue::fromJson(const Json &json) {
    const JsonReader r(json);
    return {anyText(r, "label"), anyText(r, "value")};
}

ProfileTag ProfileTag::fromJson(const Json &json) {
    const JsonReader r(json);
    return {anyText(r, "text"), anyText(r, "icon")};
}

ProfileDetails ProfileDetails::fromJson(const Json &json) {
    const JsonReader r(json);
    ProfileDetails d;
    d.list = r.records<ProfileLabelValue>("list");
    d.tags = r.records<ProfileTag>("tags");
    return d;
}

TabContent TabContent::fromJson(const Json &json) {
    const JsonReader r(json);
    TabContent t;
    t.totalpage = r.integer("totalpage");
    t.empty = r.boolean("empty");
    // A list of the wrong type is an error and throws, while one that is not there reads as an
    // empty array, so later code can loop over it without a check.
    t.list = r.optional("list", [](const Json &value) {
                  if (!value.is_array())
                      throw JsonReader::mismatch("list", value);
                  return value;
              }).value_or(Json::array());
    return t;
}

QString normalisedTabName(const std::optional<QString> &name) {
    if (!name || name->isEmpty())
        return QStringLiteral("mark");
    if (*name == QLatin1String("comments"))
        return QStringLiteral("comment");
    return *name;
}

int tabIndexOf(const QString &name) {
    if (name == QLatin1String("list"))
        return 1;
    if (name == QLatin1String("comment"))
        return 2;
    return 0;
}

// Undoes tabIndexOf for the three known names only. An unknown name such as "xyz" goes to index 0
// and comes back as "mark"; ProfileTabs compares the name before and after this round trip to
// detect a tab it cannot read.
QString tabNameOf(int index) {
    switch (index) {
    case 1: return QStringLiteral("list");
    case 2: return QStringLiteral("comment");
    default: return QStringLiteral("mark");
    }
}

UserProfileDataModel UserProfileDataModel::fromJson(const Json &json) {
    const JsonReader r(json);
    UserProfileDataModel m;
    m.stat = r.text("stat");
    m.name = r.text("name");
    m.avatar = r.text("avatar");
    m.genderText = r.text("gender_text");
    m.ageText = r.text("age_text");
    m.joinText = r.text("join_text");
    m.details = r.record<ProfileDetails>("details").value_or(ProfileDetails());
    // A boolean, or any value whose text is "1".
    if (const Json *flag = r.find("is_private"))
        m.isPrivate = flag->is_boolean() ? flag->get<bool>() : JsonReader::anyToText(*flag) == QLatin1String("1");
    // The key is checked first because normalisedTabName turns an absent name into "mark"; without
    // the check an answer that names no tab would look as if it had chosen one.
    if (r.find("current_tab"))
        m.currentTab = normalisedTabName(r.text("current_tab"));
    m.message = r.text("message");
    m.tabContent = r.record<TabContent>("tab_content");
    return m;
}

UserCommentEntry UserCommentEntry::fromJson(const Json &json) {
    const JsonReader r(json);
    UserCommentEntry e;
    e.id = anyText(r, "id");
    e.content = anyText(r, "content");
    e.author = anyText(r, "author");
    e.postId = anyText(r, "post_id");
    e.postTitle = anyText(r, "post_title");
    e.time = anyText(r, "time");
    return e;
}

Related parseMarkedTitle(const Json &json) {
    if (!json.is_object())
        throw JsonReader::mismatch("object", json);
    // Works on a copy, as the caller's JSON is const. Both keys are always written, so a missing
    // or null picture reaches Related as an empty text.
    Json cleaned = json;
    for (const char *key : {"poster", "cover"}) {
        const auto found = cleaned.find(key);
        QString text = found == cleaned.end() || found->is_null() ? QString() : JsonReader::anyToText(*found);
        text.remove(QLatin1Char('`'));
        // Trimming comes after the backquotes are removed, so blanks inside them go too: "` a.jpg
        // `" first becomes " a.jpg " and then "a.jpg".
        cleaned[key] = text.trimmed().toStdString();
    }
    return Related::fromJson(cleaned);
}

// Checks each type by hand, so a field of the wrong type keeps its default and the rest of the
// entry is still read. Images that are not strings are skipped, and a null or missing count stays
// "0".
PublicListEntry PublicListEntry::fromJson(const Json &json) {
    PublicListEntry e;
    if (!json.is_object())
        return e;
    if (const auto images = json.find("images"); images != json.end() && images->is_array()) {
        for (const Json &image : *images)
            if (image.is_string())
                e.images << QString::fromStdString(image.get<std::string>());
    }
    if (const auto title = json.find("title"); title != json.end() && title->is_string())
        e.title = QString::fromStdString(title->get<std::string>());
    if (const auto count = json.find("count"); count != json.end() && !count->is_null())
        e.count = JsonReader::anyToText(*count);
    if (const auto date = json.find("date"); date != json.end() && date->is_string())
        e.date = QString::fromStdString(date->get<std::string>());
    return e;
}
