#pragma once

// Every key the program keeps in the local store; no other place names them.
namespace StoreKeys {
inline constexpr const char *appURL = "appURL";
inline constexpr const char *accessTokenKey = "accessTokenKey";
inline constexpr const char *refreshTokenKey = "refreshTokenKey";
inline constexpr const char *userID = "userID";
inline constexpr const char *downloadPath = "downloadPath";
inline constexpr const char *inAppDownload = "inAppDownload";
inline constexpr const char *searchHistory = "searchHistory"; // recent searches, newest first
inline constexpr const char *seriesPlayback = "seriesPlayback"; // per-series audio, captions and quality
} // namespace StoreKeys

#include <string_view>

namespace StoreKeys {
// The entries that hold a secret and are protected at rest.
inline bool isSecret(std::string_view key) {
    return key == accessTokenKey || key == refreshTokenKey;
}
} // namespace StoreKeys
