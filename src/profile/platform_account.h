#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/store/key_value_store.h"
#include "platform/util/json.h"
#include "profile/platform_answer.h"
#include "profile/platform_settings.h"

namespace game {

/// The player's account on the platform, for the requests made after the boot screen's login
/// (the name, the level, the ranking). Each is signed as the login is, with a time of its own,
/// and names the player by the id the login stored.
class PlatformAccount {
 public:
  static constexpr const char* PACKAGE_ID = "20";
  /// The key under which the login keeps the player id.
  static constexpr const char* UID_KEY = "uid";

  static void SetSettings(PlatformSettings settings);
  static const PlatformSettings& Settings();

  /// MD5 of package id, `time` in decimal and the secret, as 32 lowercase hex digits.
  static std::string Sign(int64_t time);

  using Params = std::vector<std::pair<std::string, std::string>>;
  /// A GET of `path` with package_id, time (now), sign, user_id (from `store`), then `params`,
  /// every value escaped. nullopt, with `problem` saying why, while there is no platform or no
  /// player id yet.
  static std::optional<platform::HttpRequest> SignedRequest(platform::KeyValueStore& store,
                                                            const std::string& path,
                                                            const Params& params,
                                                            std::string* problem);

  /// A response read as an answer: a network error fails, a body is read by
  /// ReadPlatformAnswer.
  static PlatformAnswer Read(const platform::HttpResponse& response);
};

}  // namespace game
