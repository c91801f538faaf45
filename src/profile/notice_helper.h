#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handles.h"

namespace platform {
class Label;
}

namespace game {

/// Short messages to the player, shown in a strip over every screen: that progress cannot be
/// saved and why, that a damaged save was set aside. Each notice has a key; showing a key
/// again replaces its text without showing it twice. A notice stays until it is cleared, or
/// for a given time of game time.
class NoticeHelper {
 public:
  /// Shows `text` under `key`; with `seconds` > 0 it goes by itself after that long.
  static void Show(std::string_view key, std::string text, double seconds = 0);
  static void Clear(std::string_view key);
  /// Forgets every notice (tests, a restarted game).
  static void ClearAll();
  /// The texts shown now, in the order they were first shown.
  static std::vector<std::string> Texts();
  /// Whether a notice is shown under `key`.
  static bool Showing(std::string_view key);
};

/// The strip that shows NoticeHelper's texts, on an overlay canvas above every screen. Made
/// by NoticeHelper in the running engine's kept-alive elements when there is something to
/// show; hides itself when there is nothing.
class NoticeBanner : public platform::Component {
 public:
  void Update() override;
  /// The banner of the running engine, made if it does not exist yet.
  static NoticeBanner* Ensure();

 private:
  friend class NoticeHelper;
  void Refresh();

  platform::ElementRef panel_;
  platform::Ref<platform::Label> text_;
  std::string shown_;
};

}  // namespace game
