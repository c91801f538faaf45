#pragma once

#include "platform/util/json.h"

namespace game {

/// The player's settings. The setters write the record back through the current profile's
/// SetPreferences, which refreshes every settings panel and saves.
class Preferences {
 public:
  bool vibrate = true;
  bool music = true;
  bool soundEffect = true;

  bool Vibrate() const { return vibrate; }
  void SetVibrate(bool value);
  bool Music() const { return music; }
  void SetMusic(bool value);
  bool SoundEffect() const { return soundEffect; }
  void SetSoundEffect(bool value);

  bool operator==(const Preferences&) const = default;
};

FLOORBOUND_JSON_FIELDS(Preferences, vibrate, music, soundEffect)

}  // namespace game
