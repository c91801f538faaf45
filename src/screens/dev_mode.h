#pragma once

namespace game {

/// The development flag (`--dev` or `"dev": true` in the settings): only with it do the
/// development aids of the screens work (the home screen's D key that wipes the profile and
/// its jump to level 29). Off unless the app turns it on.
class DevMode {
 public:
  static bool Enabled() { return enabled_; }
  static void Set(bool enabled) { enabled_ = enabled; }

 private:
  inline static bool enabled_ = false;
};

}  // namespace game
