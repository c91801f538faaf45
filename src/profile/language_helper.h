#pragma once

#include <string>

#include "platform/store/key_value_store.h"
#include "platform/text/language.h"

namespace game {

/// The language the player picked in the settings. It is kept in the store under a key of its
/// own, beside the profile document (which stays as it is), and holds until the player picks
/// another.
class LanguageHelper {
 public:
  static constexpr const char* LANGUAGE_KEY = "language";

  /// The tag the player picked ("zh-Hans", "en"), empty when none was picked.
  static std::string Chosen(platform::KeyValueStore& store);
  /// The language to show at start: the player's pick, else `setting` (a tag from the
  /// deployment's settings), else the first of `systemLocales` the game speaks, else the
  /// default.
  static platform::Language AtStart(platform::KeyValueStore& store, const std::string& setting,
                                    const std::vector<std::string>& systemLocales);
  /// Shows `language` from now on and keeps the pick in the running engine's store; false when
  /// the store refused it (the language shows all the same, for this run).
  static bool Pick(platform::Language language);
};

}  // namespace game
