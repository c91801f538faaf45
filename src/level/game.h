#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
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
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {

class PanelFrame;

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
  /// How long the fall or the cheer is seen before the end panel comes up.
  int endPanelDelayMs = 1000;
  /// After a win the end panel's box stands this low and is this large, under the hero the
  /// camera holds over it.
  float winBoxY = -300;
  float winBoxScale = 0.8f;
  /// The mark in the top bar: floors cleared of all.
  platform::Ref<platform::Label> progressText;
  /// The sounds of fights, pick-ups and coins.
  platform::SoundRef hitClip;
  platform::SoundRef pickupClip;
  platform::SoundRef coinClip;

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
  /// Whether the level is drawing back to keep the hero's grown tower in the frame; where
  /// things are on the screen changes until it ends.
  static bool Reframing() { return Instance && Instance->reframing_.IsActive(); }
  /// Whether floor (t, s) is cleared.
  static bool IsCleared(int t, int s);
  /// The draggable element that carries the hero, or null.
  static platform::Element* Walker();

  void Skip();
  void AddHp();
  void Reload();
  void Home();
  /// A tap on the end panel: brings the panel up at once while the end is still being shown,
  /// and once it is up, replays the level (after a loss) or goes on to the next (after a win).
  void TapToContinue();
  /// Plays one of the level's sounds, when sound effects are on.
  static void PlaySound(const platform::SoundRef& clip);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Back to the state at process start (tests).
  static void ResetClassState() { run_ = LevelRun{}; }

  static void Reflect(platform::TypeBuilder<Game>& t);

 private:
  /// The hero's number's size as the level designed it: the most it may grow to.
  float heroFont_ = 0;
  /// The end panel's box is up.
  bool endShown_ = false;
  /// The progress mark has been set once: later changes hop.
  bool shownProgress_ = false;
  /// A screen change has begun: a second one would cut the fade short.
  bool leaving_ = false;
  /// Each tower with the roof that sits on it.
  std::vector<std::pair<platform::ElementRef, platform::ElementRef>> roofs_;
  bool roofsFound_ = false;
  /// The level drawing back to keep the hero's grown tower in the frame.
  platform::Tween reframing_;
  class SequenceGuard;

  void SetUp();
  void RegisterLabels();
  /// Scales and places `root` so that the level's towers fill the width above the action bar.
  void FrameLevel();
  /// Where FrameLevel would put `root`; false when there is nothing to frame.
  bool MeasureFrame(float& scale, platform::Vec2& position);
  /// Draws the level back, between moves, once the hero's tower has grown out of the frame.
  void KeepLevelFramed();
  /// Keeps every roof on its tower's top as the towers grow and shrink.
  void PlaceRoofs();
  /// Keeps the hero's number inside its plate as it grows, and the plate inside his floor.
  void FitHeroNumber();
  void EndLevel(bool lost);
  /// The frame endPanel opens in: its dim fades in and its box grows in over pictureZoomSpeed.
  PanelFrame* EndFrame() const;
  /// Moves the camera for the end of the level: after a win it closes in on the hero's floor
  /// and holds it over the end panel, which stands lower; a loss is seen as it is.
  void FrameTheEnd(bool lost);
  /// Shows how many floors are cleared of all in the top bar.
  void ShowProgress();
  platform::Task ShowEndPanelLater();
  void ShowEndPanel();
  void FadeOverlayThenLoad(ScreenId screen);
  static platform::Task Sequence();
  static platform::Task GrowHeroTower();
  static void Outcome(int t, int s, bool lost);
  static void Play(platform::SkeletonGraphic* picture, const std::string& name,
                   const std::string& fallback = {});
  static void WalkTo(float x, std::function<void()> done = nullptr);
  static void Apply(const Meeting& meeting, const Enemy& enemy);
  static void PickUp(const Enemy& enemy, platform::Ref<platform::Label> l, platform::ElementRef r,
                     bool takesKey);
  /// A taken item's number and picture fly to the hero and fade.
  static void FlyToHero(platform::Ref<platform::Label> l, platform::ElementRef r);
  static platform::Task PostAfterWalk(platform::ElementRef r, platform::Ref<platform::Label> l);
};

}  // namespace game
