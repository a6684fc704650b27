/*
 * Converts release records between JSON and structs in both directions. Reading goes from the
 * release down to its assets and their uploaders, and JsonReader throws on the first value of the
 * wrong type, so a caller gets a complete record or an exception, never a half-filled one. The
 * toJson methods use the same keys as the fromJson methods, so a field added to one side must be
 * added to the other to survive a round trip.
 */
#include "core/models/config_data_model.h"

#include "core/models/json_reader.h"
#include "core/models/json_writer.h"

using Json = nlohmann::ordered_json;

Author Author::fromJson(const Json &json) {
    const JsonReader r(json);
    Author a;
    a.login = r.text("login");
    // Strict about type: the text "12" and the float 12.0 both throw here.
    a.id = r.integer("id");
    a.nodeId = r.text("node_id");
    a.avatarUrl = r.text("avatar_url");
    a.gravatarId = r.text("gravatar_id");
    a.url = r.text("url");
    a.htmlUrl = r.text("html_url");
    a.followersUrl = r.text("followers_url");
    a.followingUrl = r.text("following_url");
    a.gistsUrl = r.text("gists_url");
    a.starredUrl = r.text("starred_url");
    a.subscriptionsUrl = r.text("subscriptions_url");
    a.organizationsUrl = r.text("organizations_url");
    a.reposUrl = r.text("repos_url");
    a.eventsUrl = r.text("events_url");
    a.receivedEventsUrl = r.text("received_events_url");
    a.type = r.text("type");
    a.siteAdmin = r.boolean("site_admin");
    return a;
}

Json Author::toJson() const {
    // The chain names every key that fromJson reads for this record; one left out here would be
    // dropped on writing.
    return JsonWriter()
        .put("login", login)
        .put("id", id)
        .put("node_id", nodeId)
        .put("avatar_url", avatarUrl)
        .put("gravatar_id", gravatarId)
        .put("url", url)
        .put("html_url", htmlUrl)
        .put("followers_url", followersUrl)
        .put("following_url", followingUrl)
        .put("gists_url", gistsUrl)
        .put("starred_url", starredUrl)
        .put("subscriptions_url", subscriptionsUrl)
        .put("organizations_url", organizationsUrl)
        .put("repos_url", reposUrl)
        .put("events_url", eventsUrl)
        .put("received_events_url", receivedEventsUrl)
        .put("type", type)
        .put("site_admin", siteAdmin)
        .take();
}

Asset Asset::fromJson(const Json &json) {
    const JsonReader r(json);
    Asset a;
    a.url = r.text("url");
    a.id = r.integer("id");
    a.nodeId = r.text("node_id");
    a.name = r.text("name");
    // The only field taken without a type check. Since find() gives nullptr for an absent key and
    // for null, label then keeps its default, which is JSON null.
    if (const Json *label = r.find("label"))
        a.label = *label;
    // Errors inside the uploader gain this key in front, and the asset's position further out: a
    // text id in the first asset is reported at assets[0].uploader.id.
    a.uploader = r.record<Author>("uploader");
    a.contentType = r.text("content_type");
    a.state = r.text("state");
    a.size = r.integer("size");
    a.downloadCount = r.integer("download_count");
    // Text that isn't a valid ISO 8601 date-time throws, while an absent date leaves the field
    // empty.
    a.createdAt = r.dateTime("created_at");
    a.updatedAt = r.dateTime("updated_at");
    a.browserDownloadUrl = r.text("browser_download_url");
    return a;
}

Json Asset::toJson() const {
    return JsonWriter()
        .put("url", url)
        .put("id", id)
        .put("node_id", nodeId)
        .put("name", name)
        .put("label", label)
        .put("uploader", uploader)
        .put("content_type", contentType)
        .put("state", state)
        .put("size", size)
        .put("download_count", downloadCount)
        .put("created_at", createdAt)
        .put("updated_at", updatedAt)
        .put("browser_download_url", browserDownloadUrl)
        .take();
}

ConfigDataModel ConfigDataModel::fromJson(const Json &json) {
    const JsonReader r(json);
    ConfigDataModel m;
    // Kept exactly as received; no base64url decoding happens at this point.
    m.code = r.text("code");
    m.url = r.text("url");
    m.assetsUrl = r.text("assets_url");
    m.uploadUrl = r.text("upload_url");
    m.htmlUrl = r.text("html_url");
    m.id = r.integer("id");
    m.author = r.record<Author>("author");
    m.nodeId = r.text("node_id");
    m.tagName = r.text("tag_name");
    m.targetCommitish = r.text("target_commitish");
    m.name = r.text("name");
    m.draft = r.boolean("draft");
    // Also stored still encoded, so whoever uses it has to decode it first.
    m.description = r.text("description");
    m.prerelease = r.boolean("prerelease");
    m.createdAt = r.dateTime("created_at");
    m.publishedAt = r.dateTime("published_at");
    // A missing list and an empty one both give no assets, but a single malformed asset makes the
    // whole release fail to parse.
    m.assets = r.records<Asset>("assets");
    m.tarballUrl = r.text("tarball_url");
    m.zipballUrl = r.text("zipball_url");
    m.body = r.text("body");
    return m;
}

Json ConfigDataModel::toJson() const {
    // The nested author and assets are handed over as records here, not as JSON built in this
    // method.
    return JsonWriter()
        .put("code", code)
        .put("url", url)
        .put("assets_url", assetsUrl)
        .put("upload_url", uploadUrl)
        .put("html_url", htmlUrl)
        .put("id", id)
        .put("author", author)
        .put("node_id", nodeId)
        .put("tag_name", tagName)
        .put("target_commitish", targetCommitish)
        .put("name", name)
        .put("draft", draft)
        .put("description", description)
        .put("prerelease", prerelease)
        .put("created_at", createdAt)
        .put("published_at", publishedAt)
        .put("assets", assets)
        .put("tarball_url", tarballUrl)
        .put("zipball_url", zipballUrl)
        .put("body", body)
        .take();
}
