// The move-and-fight sequence: the hero's tower grows by the floor he left, he meets the
// occupants of the floor he was dropped on, and the outcome is checked. What each meeting does
// is the occupant rule's (Meet); this file only animates it and waits.
#include "level/game.h"
#include "level/hero_renderer.h"
#include "platform/core/engine.h"
#include "platform/design/design_loader.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "profile/player.h"
#include "profile/quest_helper.h"
#include "profile/util_helper.h"

namespace game {

using namespace platform;

namespace {

Vec3 WorldPos(Element* e) { return e ? e->WorldPosition() : Vec3{}; }

// One of the level screen's sounds, while it is there.
void Sound(SoundRef Game::*clip) {
  if (Game* game = Game::Instance.Get()) game->PlaySound(game->*clip);
}

}  // namespace

/// Holds the sequence as running and gives the hero back to the player on every way out:
/// the end of the outcome check, a chest or lock that ends the move, and the destruction of
/// the screen in the middle of a wait. A later level's run is left alone.
class Game::SequenceGuard {
 public:
  SequenceGuard(int tower, int slot) : owner_(Instance), tower_(tower), slot_(slot) {
    run_.sequenceRunning = true;
  }
  ~SequenceGuard() {
    if (!(Instance == owner_)) return;
    Draggable = true;
    run_.sequenceRunning = false;
    // Drives of the built game wait for this line rather than for a guessed time.
    log::InfoF("Move to floor {}:{} ended", tower_, slot_);
  }
  SequenceGuard(const SequenceGuard&) = delete;
  SequenceGuard& operator=(const SequenceGuard&) = delete;

 private:
  Ref<Game> owner_;
  int tower_, slot_;
};

Element* Game::Walker() {
  Element* h = hero ? hero->GetElement() : nullptr;
  if (!h) {
    if (HeroRenderer* r = UtilHelper::FindObjectOfTypeAll<HeroRenderer>()) h = r->GetElement();
  }
  Element* player = h ? h->Parent() : nullptr;
  return player ? player->Parent() : nullptr;
}

void Game::Play(SkeletonGraphic* picture, const std::string& name, const std::string& fallback) {
  if (!picture) return;
  if (!fallback.empty() && !picture->HasAnimation(name)) {
    picture->SetAnimation(0, fallback, false);
    return;
  }
  picture->SetAnimation(0, name, false);  // a missing animation changes nothing
}

void Game::WalkTo(float x, std::function<void()> done) {
  Element* walker = Walker();
  if (!walker) return;
  auto t = tween::MoveX(walker, x - 0.5f, 1.0f);
  if (done) t.OnComplete(std::move(done));
}

void Game::Apply(const Meeting& meeting, const Enemy& enemy) {
  if (meeting.atkChange != 0) AddAtk(meeting.atkChange);
  if (meeting.beaten) QuestHelper::AddProgress(enemy.type, 1);
}

Task Game::PostAfterWalk(ElementRef r, Ref<Label> l) {
  Sound(&Game::hitClip);
  if (r) r->SetActive(false);
  if (l) tween::Fade(l.Get(), 0, 0.5f);
  co_await WaitMs(500);
  Play(hero.Get(), "walking");
}

void Game::PickUp(const Enemy& enemy, Ref<Label> l, ElementRef r, bool takesKey) {
  const Vec3 heroPos = WorldPos(hero ? hero->GetElement() : nullptr);
  auto fly = [](Element* e, Vec3 p) {
    if (e) tween::Move(e, p, 0.75f);
  };
  auto fadeImage = [](Element* e) {
    if (Image* img = e ? e->GetComponent<Image>() : nullptr) tween::Fade(img, 0, 0.5f);
  };
  Sound(&Game::pickupClip);
  if (enemy.type == EnemyType::Key) {
    // The key opens the first lock of the level, wherever it is.
    const LevelMap map = Map();
    const std::optional<FloorIndex> lock = map.FirstLockFloor();
    if (Element* lockFloor = lock ? map.Floor(*lock) : nullptr) {
      if (Element* picture = lockFloor->Find(level_names::LOCK_PICTURE))
        Play(picture->GetComponent<SkeletonGraphic>(), "Open");
      fly(r.Get(), lockFloor->WorldPosition());
      fadeImage(r.Get());
      Play(hero.Get(), "idle");
    } else {
      fly(r.Get(), heroPos);
      fadeImage(r.Get());
    }
    if (takesKey) hasKey = true;
    return;
  }
  FlyToHero(l, r);
}

void Game::FlyToHero(Ref<Label> l, ElementRef r) {
  const Vec3 heroPos = WorldPos(hero ? hero->GetElement() : nullptr);
  if (l) {
    tween::Move(l->GetElement(), heroPos, 0.75f);
    tween::Fade(l.Get(), 0, 0.5f);
  }
  if (Element* picture = r.Get()) {
    tween::Move(picture, heroPos, 0.75f);
    if (Image* img = picture->GetComponent<Image>()) tween::Fade(img, 0, 0.5f);
  }
}

void Game::Attack() {
  if (!Instance) return;
  Instance->StartTask(Sequence());
}

Task Game::GrowHeroTower() {
  Element* previous = preSlot.Get();
  if (!previous || !previous->Parent() || previous->Parent()->Size().y < 600) co_return;
  ElementRef toHide = previous;
  tween::Size(previous, {0, 0}, 0.5f);
  if (Element* own = heroSlot.Get(); own && own->Parent()) {
    Element* copy = design::Instantiate(*own, own->Parent());
    copy->Rect().scale = {0, 0, 0};
    tween::Scale(copy, {1, 1, 1}, 0.5f);
  }
  if (Element* fx = explosionTower.Get())
    if (auto* particles = fx->GetComponent<ParticleSystem>()) {
      particles->SetEnabled(true);
      particles->Play();
    }
  co_await WaitMs(250);
  if (toHide) toHide->SetActive(false);
}

// Every wait below may outlast the level (the screen is left, a new level set up): what is
// kept across one is a copy or a handle, never a reference into the level or the profile.
Task Game::Sequence() {
  const int t = CurrentTower, s = CurrentSlot;
  // 1. A floor already cleared: nothing happens.
  if (IsCleared(t, s)) co_return;
  if (!CurLevel || s < 0 || s >= SlotCount(t)) co_return;
  const SequenceGuard running(t, s);

  // 2. The hero's tower grows by the floor he left.
  co_await GrowHeroTower();

  // 3 and 4.
  Draggable = false;
  bool lost = false;
  preSlot = Map().Floor(t, s);
  Play(hero.Get(), "idle");

  const std::vector<Enemy> occupants =
      CurLevel->towers[static_cast<size_t>(t)].slots[static_cast<size_t>(s)].enemies;
  for (int i = static_cast<int>(occupants.size()) - 1; i >= 0; --i) {
    const Enemy enemy = occupants[static_cast<size_t>(i)];
    const auto ti = static_cast<size_t>(t), si = static_cast<size_t>(s),
               ii = static_cast<size_t>(i);
    Ref<Label> l = enemiesGUI[ti][si][ii];
    Ref<SkeletonGraphic> a = enemies[ti][si][ii];
    ElementRef r, g;
    if (Element* o = LevelMap::OccupantOf(l.Get())) {
      r = LevelMap::PictureOf(o);
      g = LevelMap::GroundOf(o);
    }
    auto meet = [&enemy](bool shown = true) { return Meet(enemy, heroAtk, hasKey, shown); };

    switch (GroupOf(enemy.type)) {
      case OccupantGroup::Monster:
      case OccupantGroup::DrainingMonster: {
        Play(hero.Get(), "attack1", "attack");
        Play(a.Get(), "Attack", "attack");
        if (Player::Instance().Preferences().Vibrate()) Engine::Current().GetBackend().Vibrate();
        co_await WaitMs(500);
        Sound(&Game::hitClip);
        const Meeting m = meet();
        if (m.beaten) {
          Play(a.Get(), "Die", "die");
          if (l && heroGUI) {
            tween::Move(l->GetElement(), heroGUI->GetElement()->WorldPosition(), 0.75f);
            tween::Fade(l.Get(), 0, 0.5f);
          }
        } else {
          Play(a.Get(), "Attack", "attack");
        }
        Apply(m, enemy);
        lost = m.end == Meeting::End::Lost;
        break;
      }
      case OccupantGroup::PickUpItem:
      case OccupantGroup::Food:
      case OccupantGroup::Key: {
        Play(hero.Get(), "walking");
        const Meeting m = meet(static_cast<bool>(r));
        if (m.passed) continue;  // nothing to take: no walk, no change, no wait
        WalkTo(r->WorldPosition().x, [enemy, l, r, key = m.takesKey] { PickUp(enemy, l, r, key); });
        Apply(m, enemy);
        co_await WaitMs(750);
        break;
      }
      case OccupantGroup::Gold:
        Sound(&Game::coinClip);
        Apply(meet(), enemy);
        // Nothing changes, but the coins are collected: they fly to the hero and are gone.
        FlyToHero(l, r);
        break;
      case OccupantGroup::TrainingPost: {
        const Meeting m = meet();
        if (m.end == Meeting::End::Lost) {
          Apply(m, enemy);
          lost = true;  // he does not even walk to it
          break;
        }
        Play(hero.Get(), "walking");
        if (r)
          WalkTo(r->WorldPosition().x, [r, l] {
            if (Instance) Instance->StartTask(PostAfterWalk(r, l));
          });
        Apply(m, enemy);
        co_await WaitMs(500);
        break;
      }
      case OccupantGroup::Chest: {
        const Meeting m = meet();
        if (m.end == Meeting::End::EndsMove) {
          preSlot = nullptr;
          co_return;
        }
        Apply(m, enemy);
        Play(hero.Get(), "walking");
        if (Element* floor = preSlot.Get())
          if (Element* chest = floor->Find(level_names::CHEST_PICTURE))
            WalkTo(chest->WorldPosition().x, [] { Sound(&Game::coinClip); });
        co_await WaitMs(500);
        break;
      }
      case OccupantGroup::Lock: {
        const Meeting m = meet();
        if (m.end == Meeting::End::EndsMove) co_return;
        Apply(m, enemy);
        if (m.passed) continue;  // opened by the key: passed at once, without any wait
        break;
      }
      case OccupantGroup::Princess:
        Apply(meet(), enemy);
        Play(hero.Get(), "walking");
        if (g) WalkTo(g->WorldPosition().x);
        co_await WaitMs(700);
        break;
      case OccupantGroup::Trap: {
        const Meeting m = meet();
        Play(hero.Get(), "idle");
        Play(a.Get(), "Attack");
        Sound(&Game::hitClip);
        if (l) tween::Fade(l.Get(), 0, 0.5f);
        Play(hero.Get(), "walking");
        Apply(m, enemy);
        lost = m.end == Meeting::End::Lost;
        co_await WaitMs(500);
        break;
      }
    }
    if (lost) break;
    co_await WaitMs(1000);
  }

  // 6. Outcome check.
  Outcome(t, s, lost);
}

void Game::Outcome(int t, int s, bool lost) {
  if (!lost) finishedAllSlots[t][s] = true;
  // A tower is done when every floor of it is cleared; one without floors has nothing left to
  // clear.
  auto towerDone = [](int tower) {
    for (int k = 0; k < SlotCount(tower); ++k)
      if (!IsCleared(tower, k)) return false;
    return true;
  };
  // A cleared tower and what is left of its floors light up: white, each keeping its own
  // transparency.
  auto tintTower = [](int tower) {
    const LevelMap map = Map();
    auto tint = [](Element* e) {
      if (auto* img = e ? e->GetComponent<Image>() : nullptr)
        tween::ColorTo(img, Color{1, 1, 1, img->color.a}, 1.5f);
    };
    tint(map.Tower(tower));
    for (int k = 0; k < map.SlotCount(tower); ++k) tint(map.Floor(tower, k));
  };
  if (towerDone(t)) {
    log::Info("移动摄像头");
    if (Camera* cam = Camera::Main()) tween::MoveX(cam->GetElement(), 5, 1.0f);
    tintTower(t);
  }
  bool cleared = true;
  for (int k = 0; k < static_cast<int>(CurLevel->towers.size()); ++k)
    if (!towerDone(k)) cleared = false;
  if (lost) {
    Play(hero.Get(), "die");
  } else if (cleared) {
    tintTower(t);
    if (SkeletonGraphic* h = hero.Get(); h && h->HasAnimation("cheer"))
      h->SetAnimation(0, "cheer", true);
    if (Instance && Instance->winParticle) {
      Instance->winParticle->SetEnabled(true);
      Instance->winParticle->Play();
    }
  }
  if ((lost || cleared) && Instance) Instance->EndLevel(lost);
}

}  // namespace game
