#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {
class Input;
}

namespace app {

/// Timed input replayed from a text file, one step a line:
///   `<ms> press <x> <y>`, `<ms> move <x> <y>`, `<ms> release <x> <y>`,
///   `<ms> key <name-or-char>`, `<ms> text <utf8>`, and `#` comments.
/// Times are game milliseconds from the start; x, y are reference coordinates (1080×1920,
/// y down from the top-left, as a mock-up reads), mapped onto the viewport when fed.
class ScriptPlayer {
 public:
  struct Step {
    enum Kind { Press, Move, Release, Key, Text } kind = Press;
    int64_t ms = 0;
    platform::Vec2 reference;  ///< pointer steps
    int key = 0;               ///< key steps
    std::string text;          ///< text steps
  };

  /// Reads a script; nullopt with `error` naming the line when it cannot be read.
  static std::optional<ScriptPlayer> Load(const std::filesystem::path& file, std::string& error);
  static std::optional<ScriptPlayer> Parse(std::string_view text, std::string& error);

  /// Pushes every step due at or before `timeUs` of game time into `input`, with pointer
  /// positions mapped to a viewport of `screen` pixels.
  void Feed(platform::Input& input, int64_t timeUs, platform::Vec2 screen);
  bool Done() const { return next_ >= steps_.size(); }
  const std::vector<Step>& Steps() const { return steps_; }

  /// A reference position (y down) in viewport pixels (y up).
  static platform::Vec2 ToViewport(platform::Vec2 reference, platform::Vec2 screen);
  /// The key code of "backspace", "return", "escape", "left", ... or of a single character;
  /// -1 when unknown.
  static int KeyByName(std::string_view name);

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
};

}  // namespace app
