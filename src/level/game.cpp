/*
 * Holds the level screen's per-frame work and the small queries on the level being played. Start
 * sets the level up; Update then keeps roofs, the hero's number, the progress mark and the framing
 * in step with the level before it handles the drag trail and the video indicators. The static
 * functions work on the one shared level run, so other components can call them without holding
 * the screen. Reflect ties the members to the names used by the screen design.
 */
#include "level/game.h"

#include "ads/game_sdk.h"
#include "level/movable.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

namespace game {

using namespace platform;

int Game::SlotCount(int t) { return Map().SlotCount(t); }

// Works with no screen or no level: the root is then null, or the empty level stands in. `none` is
// static so that a view referring to it stays valid after the return.
LevelMap Game::Map() {
  static const Level none;
  Element* root = Instance && Instance->level ? Instance->level.Get() : nullptr;
  return LevelMap(root, CurLevel ? *CurLevel : none);
}

// An entry's presence is what counts; its bool is not read. `find` is used because indexing the
// map would add an empty tower.
bool Game::IsCleared(int t, int s) {
  auto it = finishedAllSlots.find(t);
  return it != finishedAllSlots.end() && it->second.count(s) > 0;
}

void Game::AddAtk(int amount) {
  const int old = heroAtk;
  // The attack changes at once, while the label counts towards it for half a second, so rules must
  // read heroAtk and not the text.
  heroAtk = AttackAfter(old, amount);
  UpdateAtkUI(old, heroAtk, nullptr);
}

void Game::UpdateAtkUI(int oldVal, int newVal, Label* txt) {
  if (!txt) txt = heroGUI.Get();
  if (!txt) return;
  tween::Counter(txt, oldVal, newVal, 0.5f);
}

void Game::Start() { SetUp(); }

void Game::Update() {
  PlaceRoofs();
  FitHeroNumber();
  ShowProgress();
  KeepLevelFramed();
  // The trail follows the finger while the hero is dragged.
  if (ShowTrail && trailRenderer) {
    auto touch = Engine::Current().GetInput().FirstTouch();
    Camera* cam = Camera::Main();
    // A touch that has only just begun does not move the trail; it follows from the next moved or
    // stationary phase.
    if (touch && cam &&
        (touch->phase == TouchPhase::Moved || touch->phase == TouchPhase::Stationary)) {
      trailRenderer->SetWorldPosition(
          cam->ScreenToWorld({touch->position.x, touch->position.y, 0}) + Vec3{0, 0, 110});
    }
  }
  // The trail only leaves sparks while the hero is being dragged.
  if (trailRenderer)
    if (auto* sparks = trailRenderer->GetComponent<ParticleSystem>();
        sparks && sparks->IsPlaying() != ShowTrail)
      ShowTrail ? sparks->Play() : sparks->Stop();
  // The fetch indicators show while no video is ready.
  const bool fetching = !GameSDK::IsRewardVideoReady();
  // Switched only when the state differs, so SetActive is not called every frame.
  for (const ElementRef& e : {skipFetch, endFetch, addHpFetch})
    if (e && e->ActiveSelf() != fetching) e->SetActive(fetching);
}

void Game::OnDestroy() {
  // A screen destroyed in mid-sequence must clear the flag, or later drops would be refused. One
  // that is no longer Instance leaves it alone, since the flag then belongs to another run.
  if (Instance.Get() == this) run_.sequenceRunning = false;
}

void Game::Reflect(TypeBuilder<Game>& t) {
  t.Field("overlay", &Game::overlay)
      .Field("endPanel", &Game::endPanel)
      .Field("levelText", &Game::levelText)
      .Field("trailRenderer", &Game::trailRenderer)
      .Field("bg", &Game::bg)
      .Field("root", &Game::root)
      .Field("winParticle", &Game::winParticle)
      .Field("winGO", &Game::winGO)
      .Field("loseGO", &Game::loseGO)
      .Field("cameraZoomSpeed", &Game::cameraZoomSpeed)
      .Field("pictureZoomSpeed", &Game::pictureZoomSpeed)
      .Field("continueBtnText", &Game::continueBtnText)
      .Field("coinPic", &Game::coinPic)
      .Field("x5Pic", &Game::x5Pic)
      .Field("continueText", &Game::continueText)
      .Field("addMoneyText", &Game::addMoneyText)
      .Field("level", &Game::level)
      .Field("icon", &Game::icon)
      .Field("icons", &Game::icons)
      .Field("skipFetch", &Game::skipFetch)
      .Field("endFetch", &Game::endFetch)
      .Field("addHpFetch", &Game::addHpFetch)
      .Field("endPanelDelayMs", &Game::endPanelDelayMs)
      .Field("winBoxY", &Game::winBoxY)
      .Field("winBoxScale", &Game::winBoxScale)
      .Field("progressText", &Game::progressText)
      .Field("hitClip", &Game::hitClip)
      .Field("pickupClip", &Game::pickupClip)
      .Field("coinClip", &Game::coinClip)
      .Method("Skip", &Game::Skip)
      .Method("AddHp", &Game::AddHp)
      .Method("Reload", &Game::Reload)
      .Method("Home", &Game::Home)
      .Method("TapToContinue", &Game::TapToContinue);
}

}  // namespace game
