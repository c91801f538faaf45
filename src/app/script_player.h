#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {
class Engine;
class Input;
class Element;
}  // namespace platform

namespace app {

/// Timed input replayed from a text file, one step a line, `#` starting a comment:
///   `<ms> press|move|release <x> <y>`  the pointer at a reference position
///   `<ms> tap <path>`                  press and release at the centre of an element
///   `<ms> drag <path> <path>`          press on one element, move onto the other, release
///   `<ms> wait <path> [<limit ms>]`    hold the script until the element shows
///   `<ms> locate <path>`               log "Element <path> at <x> <y>" (reference position)
///   `<ms> key <name-or-char>`, `<ms> text <utf8>`
/// Times are game milliseconds from the start. x, y are reference coordinates (1080×1920,
/// y down from the top-left, as a mock-up reads), mapped onto the viewport when fed. A path
/// names an element of the current screen (or a kept-alive one) as "UI/EndPanel/Dim"; steps
/// press at its centre, or at a point given as fractions of its rectangle across and down
/// from its top-left: "UI/EndPanel/Dim@0.5,0.95".
///
/// A step by path fails, naming its line, when the element is missing, hidden, or covered by
/// something else that would take the press. A wait holds every later step until the element
/// is shown, then shifts them by the time it held; it fails after its limit of real time. A
/// drag takes DRAG_MOVES × DRAG_STEP_MS after its press; steps due meanwhile run after its
/// release, since there is one pointer.
///
/// A named pipe is followed instead of read once: each line runs as it arrives, its time
/// counted from its arrival, so that a test can drive the game step by step.
class ScriptPlayer {
 public:
  struct Step {
    enum Kind { Press, Move, Release, Key, Text, Tap, Drag, Wait, Locate } kind = Press;
    int64_t ms = 0;
    int line = 0;
    platform::Vec2 reference;  ///< pointer steps
    int key = 0;               ///< key steps
    std::string text;          ///< text steps
    std::string path;          ///< tap, drag (from), wait, locate
    std::string target;        ///< drag (to)
    int64_t limitMs = 0;       ///< wait
  };

  /// Real time spent holding a wait before it fails, unless the step gives its own.
  static constexpr int64_t DEFAULT_WAIT_LIMIT_MS = 60'000;
  /// A drag moves the pointer in this many steps, this far apart.
  static constexpr int DRAG_MOVES = 12;
  static constexpr int64_t DRAG_STEP_MS = 25;

  ScriptPlayer();
  ~ScriptPlayer();
  ScriptPlayer(ScriptPlayer&&) noexcept;
  ScriptPlayer& operator=(ScriptPlayer&&) noexcept;

  /// The longest script read from a file (tens of thousands of steps); a longer one is
  /// refused rather than read into memory.
  static constexpr size_t MAX_BYTES = 1u << 20;

  /// Reads a script (or opens a named pipe to follow); nullopt with `error` naming the file
  /// and line when it cannot be read, is longer than MAX_BYTES, or has a step written before
  /// an earlier one's time.
  static std::optional<ScriptPlayer> Load(const std::filesystem::path& file, std::string& error);
  static std::optional<ScriptPlayer> Parse(std::string_view text, std::string& error);

  /// Pushes every step due at or before `timeUs` of game time into the engine's input,
  /// finding elements in its current screen. False once a step could not be run: `Error()`
  /// says which line and why, and no further step runs.
  bool Feed(platform::Engine& engine, int64_t timeUs);
  /// The same into bare input with a viewport of `screen` pixels and no screen to find
  /// elements on: a step by path fails.
  bool Feed(platform::Input& input, int64_t timeUs, platform::Vec2 screen);
  /// Every step has run (never for a followed pipe).
  bool Done() const;
  /// Why the script is not finished as the run ends: the first step written that has not run
  /// (a wait still holding, a drag still under way, a step whose time never came), naming its
  /// line; nullopt when every step read has run, or the script already failed.
  std::optional<std::string> Unfinished() const;
  const std::string& Error() const { return error_; }
  const std::vector<Step>& Steps() const { return steps_; }

  /// The clock a wait's limit is measured on, in milliseconds (tests set their own).
  void SetClock(std::function<int64_t()> nowMs) { clock_ = std::move(nowMs); }

  /// A reference position (y down) in viewport pixels (y up), and back.
  static platform::Vec2 ToViewport(platform::Vec2 reference, platform::Vec2 screen);
  static platform::Vec2 ToReference(platform::Vec2 viewport, platform::Vec2 screen);
  /// The key code of "backspace", "return", "escape", "left", ... or of a single character;
  /// -1 when unknown.
  static int KeyByName(std::string_view name);

 private:
  struct Pipe;

  /// Parses one line into `step`; false with `why` when it is no step. Blank and comment
  /// lines give true with `empty` set.
  static bool ParseLine(std::string_view line, Step& step, bool& empty, std::string& why);
  /// Reads the steps of `in`, one line at a time.
  static std::optional<ScriptPlayer> Read(std::istream& in, std::string& error);
  /// "drive.txt:12: " (or "line 12: " without a file name) and `why`.
  std::string AtLine(int line, const std::string& why) const;
  void Insert(Step step);
  void RunGesture(platform::Input& input, int64_t timeUs);
  bool FeedTo(platform::Engine* engine, platform::Input& input, int64_t timeUs,
              platform::Vec2 screen);
  bool Fail(const Step& step, const std::string& why);
  /// Where a step by path presses, checked as a player's press would find the element;
  /// nullopt (with the failure recorded) when it cannot be pressed there.
  std::optional<platform::Vec2> Pressable(platform::Engine* engine, const Step& step,
                                          const std::string& path, bool checkHit);
  bool ReadPipe(int64_t timeUs);
  bool Run(platform::Engine* engine, platform::Input& input, platform::Vec2 screen,
           const Step& step, int64_t timeUs);

  struct GesturePart {
    int64_t dueUs;
    int kind;  ///< a platform::PointerInput::Kind
    platform::Vec2 position;
  };

  std::vector<Step> steps_;
  size_t next_ = 0;
  /// The rest of a drag under way, in game time: it plays out whatever the script holds.
  std::vector<GesturePart> gesture_;
  int gestureLine_ = 0;  ///< the drag's line
  std::string name_;     ///< the file, for messages
  std::string error_;
  /// Game time the waits held so far: later steps run this much later.
  int64_t shiftUs_ = 0;
  /// The real time the current wait began, when one is holding.
  std::optional<int64_t> waitingSinceMs_;
  std::function<int64_t()> clock_;
  std::unique_ptr<Pipe> pipe_;
};

}  // namespace app
