#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/config.h"
#include "content/screen_id.h"
#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/design/assets.h"
#include "platform/design/type_registry.h"
#include "platform/render/particle_system.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {

/// The level screen: builds the level of the player's level number, runs the hero's moves
/// and ends the level. Its class-wide state is the level being played; the drag input, the
/// tutorial and the end panel read and write it.
class Game : public platform::Component {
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

  // The level being played, one copy per process. References are handles: what they name
  // belongs to a screen and reads as null once that screen is gone.
  static bool Draggable;
  static bool ShowTrail;
  static int CurrentTower;
  static int CurrentSlot;
  static int heroAtk;
  static const Level* CurLevel;
  static platform::Ref<Game> Instance;
  static platform::Ref<platform::SkeletonGraphic> hero;
  static std::vector<std::vector<std::vector<platform::Ref<platform::SkeletonGraphic>>>> enemies;
  static std::vector<std::vector<std::vector<platform::Ref<platform::Label>>>> enemiesGUI;
  static platform::Ref<platform::Label> heroGUI;
  static std::map<int, std::map<int, bool>> finishedAllSlots;
  static platform::ElementRef explosionTower;
  static bool hasKey;
  static platform::ElementRef preSlot;
  static platform::ElementRef heroSlot;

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
  static bool SequenceRunning() { return sequenceRunning_; }

  /// The level record for level number `levelNumber` with the wrap-around past the last one.
  static int LevelDataIndex(int levelNumber, int levelCount);
  /// Whether an interstitial is due at the start of level `level`.
  static bool InterstitialDue(int level, int afterLevelShowAd, int adInterval);
  /// Slot count of tower `t` of the current level, 0 when out of range.
  static int SlotCount(int t);

  void Skip();
  void AddHp();
  void Reload();
  void Home();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Back to the state at process start (tests).
  static void ResetClassState();

  static void Reflect(platform::TypeBuilder<Game>& t);

 private:
  void SetUp();
  void RegisterLabels();
  void EndLevel(bool lost);
  void FadeOverlayThenLoad(ScreenId screen);
  static platform::Task Sequence();
  static platform::Element* FloorElement(int t, int s);
  static platform::Element* Walker();
  static void Play(platform::SkeletonGraphic* picture, const std::string& name,
                   const std::string& fallback = {});
  static void WalkTo(float x, std::function<void()> done = nullptr);
  static void PickUp(int t, int s, int i);
  static platform::Task PostAfterWalk(platform::ElementRef r, platform::Ref<platform::Label> l);

  static bool sequenceRunning_;
};

}  // namespace game
