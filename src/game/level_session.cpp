/*
 * Plays one level without a person at the screen: it builds the game's engine on the caller's
 * backend, then feeds it pointer events and runs it frame by frame. A session installs its config
 * and a fresh player, opens the level and taps away the introduction cards. Each drop then drags
 * the hero, judges whether the floor took him and runs frames until the move is over. Config,
 * player and level state are process-wide, so the session replaces them on entry and clears them
 * on exit. Simulate wraps one session on a headless backend and gathers its results.
 */
#include "game/level_session.h"

#include <algorithm>

#include "content/screen_id.h"
#include "game/game_types.h"
#include "level/game.h"
#include "level/movable.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/screen_manager.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "profile/player.h"
#include "profile/util_helper.h"

namespace game {

using namespace platform;

namespace {
constexpr int64_t kMoveLimitMs = 120'000;  // far longer than any floor takes
}  // namespace

// A `frameMs` below 1 is raised to 1, kept as 1000 µs: with a step of zero the frame loops would
// never end.
LevelSession::LevelSession(const Config& config, int level, Backend& backend, int64_t frameMs)
    : backend_(backend), level_(level), frameUs_(std::max<int64_t>(frameMs, 1) * 1000) {
  Config::SetInstanceForTests(std::make_unique<Config>(config));
  Player::ForgetCurrent();
  Game::ResetClassState();
  EngineOptions eo;
  eo.backend = &backend_;
  eo.store = &store_;
  engine_ = MakeGameEngine(std::move(eo));
  // Must come before the screen loads, because Game builds the level of the player's current
  // number.
  Player::Instance().SetCurLevelIndex(level);
  engine_->Screens().LoadNow(ScreenId::Level);
  AdvanceMs(600);  // the attack counter settles
  // A new player meets the level's new pieces first: each card is closed, as a player would.
  for (int cards = 0; cards < 64; ++cards) {
    // Looked up afresh for each card; a missing or hidden button means no card is left. The bound
    // of 64 ends the loop even if a card never closes.
    Element* button = engine_->Screens().Find(INTRODUCTION_BUTTON_PATH);
    if (!button || !button->ActiveInHierarchy()) break;
    const Vec2 at = Screen(*button);
    Press(at, at, 0);
    AdvanceMs(400);  // the next card pops in
  }
}

LevelSession::~LevelSession() {
  // The engine goes first, while the state its components use on destruction is still in place:
  // Game::OnDestroy compares Instance and writes the sequence flag.
  engine_.reset();
  Game::ResetClassState();
  Player::ForgetCurrent();
  Config::ResetForTests();
}

void LevelSession::AdvanceMs(int64_t ms) {
  // Time moves in whole frames, rounded up: 25 ms at 10 ms frames runs three of them, 30 ms in
  // all.
  for (int64_t t = 0; t < ms * 1000; t += frameUs_) engine_->RunFrame(frameUs_);
}

Element* LevelSession::HeroElement() {
  auto* m = UtilHelper::FindObjectOfTypeAll<Movable>();
  return m ? m->GetElement() : nullptr;
}

Element* LevelSession::Floor(int tower, int slot) { return Game::Map().Floor(tower, slot); }

Vec2 LevelSession::Screen(Element& e) { return ScreenCenter(e); }

// Both axes scale by the width alone, and y is flipped. On a 540 × 960 screen the scale is 2, so
// (270, 240) becomes (540, 1440). A taller screen gives y values beyond 1920.
Vec2 LevelSession::ToMockup(Vec2 screen) const {
  const Vec2 size = backend_.ScreenSize();
  const float scale = 1080.0f / size.x;
  return {screen.x * scale, (size.y - screen.y) * scale};
}

Vec2 LevelSession::HeroPoint() {
  Element* hero = HeroElement();
  return hero ? ToMockup(Screen(*hero)) : Vec2{};
}

Vec2 LevelSession::FloorPoint(int tower, int slot) {
  Element* floor = Floor(tower, slot);
  return floor ? ToMockup(Screen(*floor)) : Vec2{};
}

Vec2 LevelSession::PointOf(const std::string& path) {
  Element* e = engine_->Screens().Find(path);
  return e ? ToMockup(Screen(*e)) : Vec2{};
}

// Takes screen points, not mock-up ones. Each event gets its own frame, so a press lasts steps + 2
// frames: 8 for the hero's drag of 6 steps, 2 for a tap.
void LevelSession::Press(Vec2 from, Vec2 to, int steps) {
  Input& input = engine_->GetInput();
  input.PushPointer({PointerInput::Down, 0, from});
  engine_->RunFrame(frameUs_);
  for (int i = 1; i <= steps; ++i) {
    input.PushPointer({PointerInput::Move, 0, Lerp(from, to, static_cast<float>(i) / steps)});
    engine_->RunFrame(frameUs_);
  }
  input.PushPointer({PointerInput::Up, 0, to});
  engine_->RunFrame(frameUs_);
}

SessionMove LevelSession::Drop(int tower, int slot) {
  SessionMove move;
  move.tower = tower;
  move.slot = slot;
  Element* hero = HeroElement();
  Element* floor = Floor(tower, slot);
  // A floor that has gone into the hero's tower is no longer on the screen: a finger could
  // only drop on whatever now stands where it was.
  const bool shown =
      floor && floor->ActiveInHierarchy() && floor->Size().x > 0 && floor->Size().y > 0;
  if (hero && shown) {
    Press(Screen(*hero), Screen(*floor), 6);
    hero = HeroElement();
    // Judged right after the release, before the rest of the sequence can take the floor into the
    // hero's tower. The hero must hang under the floor and Game must name it as current.
    move.accepted = hero && hero->Parent() == Floor(tower, slot) && Game::CurrentTower == tower &&
                    Game::CurrentSlot == slot;
    if (move.accepted && level_ == 1) {
      // The tutorial's second stage holds the move until its button is pressed.
      AdvanceMs(50);
      if (Element* button = engine_->Screens().Find(TUTORIAL_BUTTON_PATH))
        if (button->ActiveInHierarchy()) {
          const Vec2 at = Screen(*button);
          Press(at, at, 0);
        }
    }
    // The limit counts game time, not real time: at 10 ms frames it gives up after 12,000 frames,
    // and the move is then reported as it stands.
    for (int64_t waited = 0; Game::SequenceRunning() && waited < kMoveLimitMs * 1000;
         waited += frameUs_)
      engine_->RunFrame(frameUs_);
    AdvanceMs(100);
    // A hero's tower grown out of the frame makes the level draw back: the next drop aims at
    // where the floors are once it stands still.
    for (int64_t waited = 0; Game::Reframing() && waited < kMoveLimitMs * 1000; waited += frameUs_)
      engine_->RunFrame(frameUs_);
  }
  // Filled in for a refused drop too: the attack as it is now, and whether the floor was already
  // cleared.
  move.heroAtk = Game::heroAtk;
  move.cleared = Game::IsCleared(tower, slot);
  return move;
}

std::string LevelSession::Outcome() {
  Element* panel = engine_->Screens().Find("UI/EndPanel");
  if (!panel || !panel->ActiveSelf()) return "open";
  Element* won = panel->Find("Panel/Win");
  return won && won->ActiveSelf() ? "won" : "lost";
}

int LevelSession::HeroAtk() const { return Game::heroAtk; }
int LevelSession::Coin() const { return Player::Instance().Coin(); }
int LevelSession::CurLevelIndex() const { return Player::Instance().CurLevelIndex(); }

SimulationResult Simulate(const Config& config, int level,
                          const std::vector<std::pair<int, int>>& drops, int64_t frameMs) {
  HeadlessBackend backend;
  LevelSession session(config, level, backend, frameMs);
  SimulationResult result;
  result.level = level;
  for (const auto& [t, s] : drops) {
    // Refused drops are recorded too and play goes on; the first drop that ends the level is the
    // last one played, so there may be fewer moves than drops.
    result.moves.push_back(session.Drop(t, s));
    if (session.Outcome() != "open") break;
  }
  result.outcome = session.Outcome();
  result.heroAtk = session.HeroAtk();
  result.coin = session.Coin();
  // A win has already moved the player on: winning level 3 reports 4, losing it reports 3.
  result.curLevelIndex = session.CurLevelIndex();
  return result;
}

}  // namespace game
