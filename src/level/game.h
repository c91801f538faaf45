#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/config.h"
#include "content/level_map.h"
#include "content/level_rules.h"
#include "content/screen_id.h"
#include "level/level_run.h"
#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/design/assets.h"
#include "platform/design/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {

/// The level screen: builds the level of the player's level number, runs the hero's moves
/// and ends the level. Its class-wide state is the level being played; the drag input, the
/// tutorial and the end panel read and write it.
class Game : public platform::Component {
  // The level being played, one per process; the class-wide names below refer into it.
  static inline LevelRun run_;

 public:
  // Set in the screen design.
  platform::Ref<platform::Image> overlay;
  platform::ElementRef endPanel;
  platform::Ref<platform::Label> levelText;
  platform::ElementRef trailRenderer;
  std::vector<platform::ElementRef> bg;
  platform::ElementRef root;
  platform::Ref<platform::ParticleSystem> winParticle;
  platform::ElementRef winGO;
  platform::ElementRef loseGO;
  float cameraZoomSpeed = 1.5f;
  float pictureZoomSpeed = 1;
  platform::Ref<platform::Label> continueBtnText;
  platform::ElementRef coinPic;
  platform::ElementRef x5Pic;
  platform::Ref<platform::Label> continueText;
  platform::ElementRef addMoneyText;
  platform::ElementRef level;  ///< the copy of the level template, set at creation
  platform::Ref<platform::Image> icon;
  std::vector<platform::PictureRef> icons;
  platform::ElementRef skipFetch;
  platform::ElementRef endFetch;
  platform::ElementRef addHpFetch;

  // The level being played under the names the rest of the game uses. They all live in one
  // LevelRun, so a new level starts from a fresh value.
  static inline bool& Draggable = run_.draggable;
  static inline bool& ShowTrail = run_.showTrail;
  static inline int& CurrentTower = run_.currentTower;
  static inline int& CurrentSlot = run_.currentSlot;
  static inline int& heroAtk = run_.heroAtk;
  static inline std::optional<Level>& CurLevel = run_.level;
  static inline platform::Ref<Game>& Instance = run_.instance;
  static inline platform::Ref<platform::SkeletonGraphic>& hero = run_.hero;
  static inline OccupantTable<platform::Ref<platform::SkeletonGraphic>>& enemies = run_.enemies;
  static inline OccupantTable<platform::Ref<platform::Label>>& enemiesGUI = run_.enemiesGUI;
  static inline platform::Ref<platform::Label>& heroGUI = run_.heroGUI;
  static inline std::map<int, std::map<int, bool>>& finishedAllSlots = run_.finishedAllSlots;
  static inline platform::ElementRef& explosionTower = run_.explosionTower;
  static inline bool& hasKey = run_.hasKey;
  static inline platform::ElementRef& preSlot = run_.preSlot;
  static inline platform::ElementRef& heroSlot = run_.heroSlot;

  /// The only way the hero's attack changes.
  static void AddAtk(int amount);
  /// Counts a label's number from `oldVal` to `newVal` in half a second (the hero's label
  /// when `txt` is null).
  static void UpdateAtkUI(int oldVal, int newVal, platform::Label* txt = nullptr);
  /// Starts the move-and-fight sequence on the floor (CurrentTower, CurrentSlot); returns at
  /// its first wait.
  static void Attack();
  /// Whether a move-and-fight sequence is under way. Drops are refused until it ends: a drop
  /// during the growth step's wait would otherwise start a second sequence over the same
  /// state.
  static bool SequenceRunning() { return run_.sequenceRunning; }

  /// The level record for level number `levelNumber` with the wrap-around past the last one.
  static int LevelDataIndex(int levelNumber, int levelCount);
  /// Whether an interstitial is due at the start of level `level`.
  static bool InterstitialDue(int level, int afterLevelShowAd, int adInterval);
  /// Slot count of tower `t` of the current level, 0 when out of range.
  static int SlotCount(int t);
  /// Where the current level's towers, floors and occupants are on the screen. A view: take
  /// a new one after a wait rather than keeping it.
  static LevelMap Map();
  /// Whether floor (t, s) is cleared.
  static bool IsCleared(int t, int s);

  void Skip();
  void AddHp();
  void Reload();
  void Home();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Back to the state at process start (tests).
  static void ResetClassState() { run_ = LevelRun{}; }

  static void Reflect(platform::TypeBuilder<Game>& t);

 private:
  class SequenceGuard;

  void SetUp();
  void RegisterLabels();
  void EndLevel(bool lost);
  void FadeOverlayThenLoad(ScreenId screen);
  static platform::Task Sequence();
  static platform::Task GrowHeroTower();
  static void Outcome(int t, int s, bool lost);
  static platform::Element* Walker();
  static void Play(platform::SkeletonGraphic* picture, const std::string& name,
                   const std::string& fallback = {});
  static void WalkTo(float x, std::function<void()> done = nullptr);
  static void Apply(const Meeting& meeting, const Enemy& enemy);
  static void PickUp(const Enemy& enemy, platform::Ref<platform::Label> l, platform::ElementRef r,
                     bool takesKey);
  static platform::Task PostAfterWalk(platform::ElementRef r, platform::Ref<platform::Label> l);
};

}  // namespace game
