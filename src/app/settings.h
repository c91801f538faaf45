#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_ids.h"
#include "platform/adsdk/simulated_ad_sdk.h"

namespace app {

/// The deployment settings: one JSON file (all members optional) plus environment
/// overrides. Every outside service has an embedded default, so the game runs without any.
///
///     {"font": "/path/font.ttc#0", "language": "en", "dev": false,
///      "platform": {"origin": "https://…", "appSecret": "…", "caFile": "/path/ca.pem",
///                   "requireRealName": true},
///      "ads": {"appID": "…", "appKey": "…", "placement": "…", "placement2": "…"},
///      "adsdk": {"loadDelayMs": 800, "fillRate": 1.0, "rewardCountdownMs": 5000, …}}
///
/// Environment: FLOORBOUND_FONT, FLOORBOUND_LANGUAGE, FLOORBOUND_PLATFORM_ORIGIN,
/// FLOORBOUND_APP_SECRET, FLOORBOUND_CA_FILE, FLOORBOUND_REQUIRE_REAL_NAME (0 or 1), and the
/// simulated ad SDK's FLOORBOUND_AD_* variables.
struct Settings {
  std::string font;
  /// The language to show until the player picks one in the settings panel ("zh-Hans" or
  /// "en"); empty: the system's, else Chinese.
  std::string language;
  std::string platformOrigin;  ///< empty: the embedded stand-in platform
  /// The development secret unless set: a deployment gives its own here or in the environment.
  std::string appSecret;
  std::string caFile;
  /// Whether the embedded platform asks new players for their real name.
  bool requireRealName = true;
  game::AdIds adIds;
  platform::SimulatedAdSettings adsdk;
  /// The development aids, as with `--dev`.
  bool dev = false;
  /// Members the file has that the game does not know ("ads.placment"), each a line that
  /// names it; they are ignored, and the app logs them.
  std::vector<std::string> warnings;
};

/// Reads `file` (none when empty) and applies the environment. Returns nullopt with a
/// message naming the file and the problem when the file cannot be read or is not valid: not
/// JSON, a section that is not an object, or a member of the wrong type or out of range
/// ("ads.appID must be a text, not a number"). Unknown members are only warnings.
[[nodiscard]] std::optional<Settings> LoadSettings(
    const std::filesystem::path& file, std::string* error,
    const std::function<const char*(const char*)>& getenv = nullptr);

/// The same for the text of a settings file, without the environment; `name` stands for the
/// file in messages.
[[nodiscard]] std::optional<Settings> ParseSettings(std::string_view text, const std::string& name,
                                                    std::string* error);

}  // namespace app
