#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  Vec2 position;
  TouchPhase phase = TouchPhase::Began;
};

/// One raw pointer event from a backend, in screen pixels (y up). Mouse and first finger alike.
struct PointerInput {
  enum Kind { Down, Move, Up } kind = Down;
  int pointerId = 0;
  Vec2 position;
};

/// Key codes: printable keys are their lower-case ASCII code ('d' = 100); others below.
namespace keys {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Delete = 127;
constexpr int Left = 1000;
constexpr int Right = 1001;
constexpr int Up = 1002;
constexpr int DownArrow = 1003;
}  // namespace keys

/// Input of the current frame, fed by the backend and read by game code and the event system.
class Input {
 public:
  // Fed by backends (frame thread) --------------------------------------------------------
  void PushPointer(PointerInput event) { queued_.push_back(event); }
  void PushKeyDown(int key) { queuedKeys_.push_back(key); }
  void PushText(std::string utf8) { queuedText_ += utf8; }
  void SetComposition(std::string utf8) { composition_ = std::move(utf8); }
  void RequestQuit() { quit_ = true; }

  /// Starts a frame: the queued events become this frame's.
  void BeginFrame(Vec2 screenSize);

  // Read by the game ----------------------------------------------------------------------
  Vec2 ScreenSize() const { return screenSize_; }
  const std::vector<PointerInput>& PointerEvents() const { return events_; }
  /// The first finger (or the pressed mouse) with its phase this frame.
  std::optional<Touch> FirstTouch() const { return touch_; }
  int TouchCount() const { return touch_ ? 1 : 0; }
  Vec2 PointerPosition() const { return pointer_; }
  bool PointerHeld() const { return held_; }
  bool KeyDown(int key) const;
  const std::vector<int>& KeysDown() const { return keys_; }
  /// Text typed this frame (UTF-8), and the IME composition in progress.
  const std::string& TextTyped() const { return text_; }
  const std::string& Composition() const { return composition_; }
  bool QuitRequested() const { return quit_; }

 private:
  std::vector<PointerInput> queued_, events_;
  std::vector<int> queuedKeys_, keys_;
  std::string queuedText_, text_, composition_;
  std::optional<Touch> touch_;
  Vec2 pointer_;
  Vec2 screenSize_{1080, 1920};
  bool held_ = false;
  bool quit_ = false;
};

}  // namespace platform
