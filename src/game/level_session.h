#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/config.h"
#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/store/memory_store.h"

namespace game {

/// What one drop did.
struct SessionMove {
  int tower = 0;
  int slot = 0;
  bool accepted = false;  ///< the hero was placed on the floor
  int heroAtk = 0;        ///< when the move had ended
  bool cleared = false;   ///< the floor counts as cleared
};

/// The real level screen of one level, played through the engine's input path on a backend
/// of the caller's choice (headless with a fixed step for the content tool's simulation, the
/// offscreen surface for previews), with a profile in memory. One at a time per process.
class LevelSession {
 public:
  /// The button that closes a card introducing a new piece.
  static constexpr const char* INTRODUCTION_BUTTON_PATH = "UI/Introduction/Cover/Card/Button";
  /// The tutorial's button that starts the hero's first move in level 1.
  static constexpr const char* TUTORIAL_BUTTON_PATH = "UI/Tutorial/GuideGO/Round2/Continue";
  /// The game runs at frames of 10 ms.
  static constexpr int64_t DEFAULT_FRAME_MS = 10;

  /// Installs `config` for the session and opens level number `level` (1-based), closing the
  /// cards of the pieces it introduces (the session's player is new). Game time
  /// advances by frames of `frameMs`; a coarser frame plays the same moves in fewer frames as
  /// long as it stays below the sequence's shortest wait (250 ms).
  LevelSession(const game::Config& config, int level, platform::Backend& backend,
               int64_t frameMs = DEFAULT_FRAME_MS);
  ~LevelSession();
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  platform::Engine& Engine() { return *engine_; }

  /// Drags the hero onto floor (tower, slot), presses the tutorial's button in level 1, and
  /// runs until the move has ended. A floor not on the screen (gone into the hero's tower) is
  /// refused without a drag.
  SessionMove Drop(int tower, int slot);
  void AdvanceMs(int64_t ms);

  /// "won", "lost" or "open".
  std::string Outcome();
  int HeroAtk() const;
  int Coin() const;
  int CurLevelIndex() const;

  /// Where the hero and a floor are, in the mock-up coordinates designers and input scripts
  /// use (1080 × 1920, y down from the top left).
  platform::Vec2 HeroPoint();
  platform::Vec2 FloorPoint(int tower, int slot);
  /// The same for any element of the screen by path, shown or not; (0, 0) when there is none.
  platform::Vec2 PointOf(const std::string& path);

 private:
  platform::Element* Floor(int tower, int slot);
  platform::Element* HeroElement();
  platform::Vec2 Screen(platform::Element& e);
  void Press(platform::Vec2 from, platform::Vec2 to, int steps);
  platform::Vec2 ToMockup(platform::Vec2 screen) const;

  platform::Backend& backend_;
  platform::MemoryStore store_;
  std::unique_ptr<platform::Engine> engine_;
  int level_;
  int64_t frameUs_;
};

/// Plays `drops` on level `level` of `config`, headless with the manual clock, at frames of
/// `frameMs` (see LevelSession).
struct SimulationResult {
  int level = 0;
  std::vector<SessionMove> moves;
  std::string outcome;
  int heroAtk = 0;
  int coin = 0;
  int curLevelIndex = 0;
};
SimulationResult Simulate(const game::Config& config, int level,
                          const std::vector<std::pair<int, int>>& drops,
                          int64_t frameMs = LevelSession::DEFAULT_FRAME_MS);

}  // namespace game
