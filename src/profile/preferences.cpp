/*
 * Each setter assigns its field before handing the whole record to the player, so what is passed
 * on already holds the new value.
 */
#include "profile/preferences.h"

#include "profile/player.h"

namespace game {

void Preferences::SetVibrate(bool value) {
  vibrate = value;
  Player::Instance().SetPreferences(*this);
}

void Preferences::SetMusic(bool value) {
  music = value;
  Player::Instance().SetPreferences(*this);
}

void Preferences::SetSoundEffect(bool value) {
  soundEffect = value;
  Player::Instance().SetPreferences(*this);
}

}  // namespace game
