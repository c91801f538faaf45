#include "level/game.h"

#include <cmath>

#include "ads/game_sdk.h"
#include "content/level_layout.h"
#include "content/level_rules.h"
#include "level/hero_renderer.h"
#include "level/movable.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/design/design_loader.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "profile/player.h"
#include "profile/quest_helper.h"
#include "profile/util_helper.h"
#include "screens/audio_helper.h"

namespace game {

using namespace platform;

bool Game::Draggable = true;
bool Game::ShowTrail = false;
int Game::CurrentTower = -1;
int Game::CurrentSlot = -1;
int Game::heroAtk = 0;
const Level* Game::CurLevel = nullptr;
Ref<Game> Game::Instance;
Ref<SkeletonGraphic> Game::hero;
std::vector<std::vector<std::vector<Ref<SkeletonGraphic>>>> Game::enemies;
std::vector<std::vector<std::vector<Ref<Label>>>> Game::enemiesGUI;
Ref<Label> Game::heroGUI;
std::map<int, std::map<int, bool>> Game::finishedAllSlots;
ElementRef Game::explosionTower;
bool Game::hasKey = false;
ElementRef Game::preSlot;
ElementRef Game::heroSlot;
bool Game::sequenceRunning_ = false;

namespace {

constexpr const char* kGoalTexts[] = {"击败全部敌人", "打开宝箱", "解救熊猫", "收集金币"};

bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

/// Every image of `root` and below, hidden ones included, depth first.
void CollectImages(Element& e, std::vector<Image*>& out) {
  if (auto* img = e.GetComponent<Image>()) out.push_back(img);
  for (const auto& c : e.Children()) CollectImages(*c, out);
}

Vec3 WorldPos(Element* e) { return e ? e->WorldPosition() : Vec3{}; }

}  // namespace

void Game::ResetClassState() {
  Draggable = true;
  ShowTrail = false;
  CurrentTower = CurrentSlot = -1;
  heroAtk = 0;
  CurLevel = nullptr;
  Instance = nullptr;
  hero = nullptr;
  enemies.clear();
  enemiesGUI.clear();
  heroGUI = nullptr;
  finishedAllSlots.clear();
  explosionTower = nullptr;
  hasKey = false;
  preSlot = nullptr;
  heroSlot = nullptr;
  sequenceRunning_ = false;
}

int Game::LevelDataIndex(int levelNumber, int levelCount) {
  int i = levelNumber;
  while (i > levelCount) i = i + levelCount / 2 - levelCount;
  return i - 1;
}

bool Game::InterstitialDue(int level, int afterLevelShowAd, int adInterval) {
  if (level < afterLevelShowAd) return false;
  const int since = level - afterLevelShowAd;
  const int interval = std::abs(adInterval);
  const int remainder = interval == 0 ? since : since % interval;
  return remainder == 0;
}

int Game::SlotCount(int t) {
  if (!CurLevel || t < 0 || t >= static_cast<int>(CurLevel->towers.size())) return 0;
  return static_cast<int>(CurLevel->towers[static_cast<size_t>(t)].slots.size());
}

void Game::AddAtk(int amount) {
  const int old = heroAtk;
  heroAtk = old + amount;
  UpdateAtkUI(old, old + amount, nullptr);
}

void Game::UpdateAtkUI(int oldVal, int newVal, Label* txt) {
  if (!txt) txt = heroGUI.Get();
  if (!txt) return;
  tween::Counter(txt, oldVal, newVal, 0.5f);
}

// Set-up -------------------------------------------------------------------------------------

void Game::Start() { SetUp(); }

void Game::SetUp() {
  const Config* config = Config::Instance();
  if (!config || config->levels.empty()) {
    log::Error("The level screen has no level to build");
    return;
  }
  Player& player = Player::Instance();
  const int levelNumber = player.CurLevelIndex();

  // 1. Interstitial between levels; the level is built at once without waiting for it.
  if (InterstitialDue(levelNumber, config->afterLevelShowAd, config->adInterval) &&
      GameSDK::IsInterstitialAdReady())
    GameSDK::ShowInterstitialAd([] {});

  // 2. Level data index with the wrap-around.
  const int index = LevelDataIndex(levelNumber, static_cast<int>(config->levels.size()));

  // 3. Music.
  if (AudioHelper* audio = AudioHelper::Instance()) audio->SwapBgmType(AudioHelper::BgmType::Game);

  // 4. Level-run state.
  Draggable = true;
  CurrentTower = CurrentSlot = -1;
  Instance = this;
  if (endPanel) endPanel->SetActive(false);
  if (overlay) overlay->GetElement()->SetActive(false);
  finishedAllSlots.clear();
  hasKey = false;
  sequenceRunning_ = false;

  const Level& data = config->levels[static_cast<size_t>(index)];

  // 5. Title and goal icon.
  const int type = static_cast<int>(data.type);
  std::string goal;
  if (type >= 0 && type <= 3) {
    goal = kGoalTexts[type];
    if (icon && static_cast<size_t>(type) < icons.size())
      icon->picture = icons[static_cast<size_t>(type)];
  }
  if (levelText) levelText->text = fmt::format("关卡 {}: {}", levelNumber, goal);

  // 6. A random background.
  if (!bg.empty()) {
    const int k = UtilHelper::RandomNum(static_cast<int>(bg.size()));
    if (bg[static_cast<size_t>(k)]) bg[static_cast<size_t>(k)]->SetActive(true);
  }

  // 7. The level's template.
  CurLevel = &data;
  if (root) {
    // Level data without a template of its own gets the standard layout.
    level = data.layoutTemplate.Empty()
                ? root->AddChild(design::BuildTemplate(StandardLayout(data), "standard layout"))
                : design::Instantiate(data.layoutTemplate, root.Get());
    level->Rect().anchoredPosition = {0, 0};
    level->SetSize({1080, 1920});
    level->Rect().scale = {1, 1, 1};
  }

  // 8. The hero.
  hero = nullptr;
  heroGUI = nullptr;
  if (HeroRenderer* renderer = UtilHelper::FindObjectOfTypeAll<HeroRenderer>()) {
    Element* heroElement = renderer->GetElement();
    if (auto* picture = renderer->skeletonGraphic.Get()) {
      hero = picture;
      picture->startingLoop = true;
      if (!picture->startingAnimation.empty())
        picture->SetAnimation(0, picture->startingAnimation, true);
    }
    for (Element* e = heroElement; e; e = e->Parent())
      if (e->GetComponent<Movable>()) {
        e->SetSize({250, 350});
        break;
      }
    if (Element* parent = heroElement->Parent())
      if (Element* gui = parent->Find("GUI/Attack")) {
        heroGUI = gui->GetComponent<Label>();
        gui->SetSize({200, gui->Size().y});
      }
  }
  if (winGO) winGO->SetActive(false);
  if (loseGO) loseGO->SetActive(false);

  // 9. The hero's tower.
  heroSlot = nullptr;
  explosionTower = nullptr;
  if (Element* walker = Walker()) {
    heroSlot = walker->Parent();
    if (heroSlot && heroSlot->Parent())
      if (Element* fx = heroSlot->Parent()->Find("ExplosionTower")) {
        explosionTower = fx;
        fx->SetLayer(1);
        fx->Rect().scale = {50, 50, 50};
      }
  }

  // 10. The attack counter counts up from 0.
  heroAtk = 0;
  AddAtk(data.heroAtk);

  // 11 and 12. Index tables and label registration.
  RegisterLabels();
}

void Game::RegisterLabels() {
  const size_t T = CurLevel->towers.size();
  size_t S = 0, E = 0;
  for (const auto& tower : CurLevel->towers) {
    S = std::max(S, tower.slots.size());
    for (const auto& slot : tower.slots) E = std::max(E, slot.enemies.size());
  }
  enemiesGUI.assign(T, std::vector<std::vector<Ref<Label>>>(S, std::vector<Ref<Label>>(E)));
  enemies.assign(
      T, std::vector<std::vector<Ref<SkeletonGraphic>>>(S, std::vector<Ref<SkeletonGraphic>>(E)));

  for (Label* label : UtilHelper::FindObjectsOfTypeAll<Label>()) {
    Element* e = label->GetElement();
    if (e->Name() != "Attack") continue;
    Element* parent = e->Parent();
    Element* occupant = parent ? parent->Parent() : nullptr;
    if (!occupant || occupant->Name() == "Player") continue;
    label->overflow = TextOverflow::Overflow;
    Element* floor = occupant->Parent();
    if (!floor || !floor->Parent()) continue;
    const int t = floor->Parent()->SiblingIndex() - 1;
    const int s = SlotCount(t) - 1 - floor->SiblingIndex();
    // A label outside the enemy towers fits no occupant and keeps its designed text.
    if (t < 0 || t >= static_cast<int>(T) || s < 0 || s >= SlotCount(t)) continue;
    const auto& occupants =
        CurLevel->towers[static_cast<size_t>(t)].slots[static_cast<size_t>(s)].enemies;
    for (int j = static_cast<int>(occupants.size()) - 1; j >= 0; --j) {
      const Enemy& enemy = occupants[static_cast<size_t>(j)];
      auto& slotLabel =
          enemiesGUI[static_cast<size_t>(t)][static_cast<size_t>(s)][static_cast<size_t>(j)];
      if (slotLabel.Id() || enemy.type == EnemyType::Lock) continue;
      label->text = LabelText(enemy);
      slotLabel = label;
      const char* child = AnimatedPictureChild(enemy.type);
      Element* picture = child ? occupant->Find(child) : nullptr;
      if (picture)
        enemies[static_cast<size_t>(t)][static_cast<size_t>(s)][static_cast<size_t>(j)] =
            picture->GetComponent<SkeletonGraphic>();
      break;
    }
  }
}

// The move-and-fight sequence ------------------------------------------------------------------

Element* Game::Walker() {
  Element* h = hero ? hero->GetElement() : nullptr;
  if (!h) {
    if (HeroRenderer* r = UtilHelper::FindObjectOfTypeAll<HeroRenderer>()) h = r->GetElement();
  }
  Element* player = h ? h->Parent() : nullptr;
  return player ? player->Parent() : nullptr;
}

Element* Game::FloorElement(int t, int s) {
  if (!Instance || !Instance->level) return nullptr;
  std::vector<Image*> images;
  CollectImages(*Instance->level, images);
  std::vector<Element*> towers;
  for (Image* img : images)
    if (StartsWith(img->GetElement()->Name(), "VisitTower")) towers.push_back(img->GetElement());
  if (t < 0 || t >= static_cast<int>(towers.size())) return nullptr;
  std::vector<Image*> inTower;
  CollectImages(*towers[static_cast<size_t>(t)], inTower);
  std::vector<Element*> floors;
  for (Image* img : inTower)
    if (StartsWith(img->GetElement()->Name(), "Slot2")) floors.push_back(img->GetElement());
  const int k = SlotCount(t) - 1 - s;
  if (k < 0 || k >= static_cast<int>(floors.size())) return nullptr;
  return floors[static_cast<size_t>(k)];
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

Task Game::PostAfterWalk(ElementRef r, Ref<Label> l) {
  if (r) r->SetActive(false);
  if (l) tween::Fade(l.Get(), 0, 0.5f);
  co_await WaitMs(500);
  Play(hero.Get(), "walking");
}

void Game::PickUp(int t, int s, int i) {
  const Enemy& enemy = CurLevel->towers[static_cast<size_t>(t)]
                           .slots[static_cast<size_t>(s)]
                           .enemies[static_cast<size_t>(i)];
  Ref<Label> l = enemiesGUI[static_cast<size_t>(t)][static_cast<size_t>(s)][static_cast<size_t>(i)];
  Element* occupant =
      l && l->GetElement()->Parent() ? l->GetElement()->Parent()->Parent() : nullptr;
  Element* r = occupant ? occupant->Find("Render") : nullptr;
  const Vec3 heroPos = WorldPos(hero ? hero->GetElement() : nullptr);
  auto fly = [](Element* e, Vec3 p) {
    if (e) tween::Move(e, p, 0.75f);
  };
  auto fadeImage = [](Element* e) {
    if (Image* img = e ? e->GetComponent<Image>() : nullptr) tween::Fade(img, 0, 0.5f);
  };
  if (enemy.type == EnemyType::Key) {
    // The key opens the first lock of the level, wherever it is.
    Element* lockFloor = nullptr;
    for (size_t tt = 0; tt < CurLevel->towers.size() && !lockFloor; ++tt)
      for (size_t ss = 0; ss < CurLevel->towers[tt].slots.size() && !lockFloor; ++ss)
        for (const auto& o : CurLevel->towers[tt].slots[ss].enemies)
          if (o.type == EnemyType::Lock) {
            lockFloor = FloorElement(static_cast<int>(tt), static_cast<int>(ss));
            break;
          }
    if (lockFloor) {
      if (Element* lock = lockFloor->Find("ItemLock/Skeleton"))
        Play(lock->GetComponent<SkeletonGraphic>(), "Open");
      fly(r, lockFloor->WorldPosition());
      fadeImage(r);
      Play(hero.Get(), "idle");
    } else {
      fly(r, heroPos);
      fadeImage(r);
    }
    hasKey = true;
    return;
  }
  if (l) fly(l->GetElement(), heroPos);
  fly(r, heroPos);
  fadeImage(r);
  if (l) tween::Fade(l.Get(), 0, 0.5f);
}

void Game::Attack() {
  if (!Instance) return;
  Instance->StartTask(Sequence());
}

Task Game::Sequence() {
  const int t = CurrentTower, s = CurrentSlot;
  // 1. A floor already cleared: nothing happens.
  if (auto it = finishedAllSlots.find(t); it != finishedAllSlots.end() && it->second.count(s))
    co_return;
  if (!CurLevel || SlotCount(t) == 0 || s < 0 || s >= SlotCount(t)) co_return;
  sequenceRunning_ = true;

  // 2. The hero's tower grows by the floor he left.
  if (Element* previous = preSlot.Get();
      previous && previous->Parent() && previous->Parent()->Size().y >= 600) {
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

  // 3 and 4.
  Draggable = false;
  bool lost = false;
  preSlot = FloorElement(t, s);
  Play(hero.Get(), "idle");

  const auto& occupants =
      CurLevel->towers[static_cast<size_t>(t)].slots[static_cast<size_t>(s)].enemies;
  Player& player = Player::Instance();
  for (int i = static_cast<int>(occupants.size()) - 1; i >= 0; --i) {
    const Enemy enemy = occupants[static_cast<size_t>(i)];
    Ref<Label> l =
        enemiesGUI[static_cast<size_t>(t)][static_cast<size_t>(s)][static_cast<size_t>(i)];
    Ref<SkeletonGraphic> a =
        enemies[static_cast<size_t>(t)][static_cast<size_t>(s)][static_cast<size_t>(i)];
    Element* o = l && l->GetElement()->Parent() ? l->GetElement()->Parent()->Parent() : nullptr;
    Element* r = o ? o->Find("Render") : nullptr;
    Element* g = o ? o->Find("Ground") : nullptr;

    switch (GroupOf(enemy.type)) {
      case OccupantGroup::Monster:
      case OccupantGroup::DrainingMonster: {
        Play(hero.Get(), "attack1", "attack");
        Play(a.Get(), "Attack", "attack");
        if (player.Preferences().Vibrate()) Engine::Current().GetBackend().Vibrate();
        co_await WaitMs(500);
        if (GroupOf(enemy.type) == OccupantGroup::DrainingMonster && enemy.atk + heroAtk <= 0)
          lost = true;
        if (heroAtk > enemy.atk) {
          Play(a.Get(), "Die", "die");
          if (l && heroGUI) {
            tween::Move(l->GetElement(), heroGUI->GetElement()->WorldPosition(), 0.75f);
            tween::Fade(l.Get(), 0, 0.5f);
          }
          AddAtk(enemy.atk);
          QuestHelper::AddProgress(enemy.type, 1);
        } else {
          Play(a.Get(), "Attack", "attack");
          lost = true;
        }
        break;
      }
      case OccupantGroup::PickUpItem:
      case OccupantGroup::Food:
      case OccupantGroup::Key: {
        Play(hero.Get(), "walking");
        if (!r) continue;  // nothing to take: no walk, no change, no wait
        WalkTo(r->WorldPosition().x, [t, s, i] { PickUp(t, s, i); });
        if (enemy.type == EnemyType::Food) {
          AddAtk(FoodBonus(enemy.atk, heroAtk));
        } else if (enemy.type != EnemyType::Key) {
          AddAtk(enemy.atk);
        }
        co_await WaitMs(750);
        break;
      }
      case OccupantGroup::Gold:
        break;
      case OccupantGroup::TrainingPost: {
        if (enemy.atk + heroAtk <= 0) {
          lost = true;
          break;
        }
        Play(hero.Get(), "walking");
        if (r) {
          ElementRef rr = r;
          WalkTo(r->WorldPosition().x, [rr, l] {
            if (Instance) Instance->StartTask(PostAfterWalk(rr, l));
          });
        }
        AddAtk(enemy.atk);
        co_await WaitMs(500);
        break;
      }
      case OccupantGroup::Chest: {
        if (!hasKey) {
          preSlot = nullptr;
          Draggable = true;
          sequenceRunning_ = false;
          co_return;
        }
        Play(hero.Get(), "walking");
        if (Element* floor = preSlot.Get())
          if (Element* chest = floor->Find("ItemChest/Skeleton")) WalkTo(chest->WorldPosition().x);
        co_await WaitMs(500);
        break;
      }
      case OccupantGroup::Lock:
        if (hasKey) continue;  // passed at once, without any wait
        Draggable = true;
        sequenceRunning_ = false;
        co_return;
      case OccupantGroup::Princess:
        Play(hero.Get(), "walking");
        if (g) WalkTo(g->WorldPosition().x);
        co_await WaitMs(700);
        break;
      case OccupantGroup::Trap: {
        if (enemy.atk + heroAtk <= 0) lost = true;
        Play(hero.Get(), "idle");
        Play(a.Get(), "Attack");
        if (l) tween::Fade(l.Get(), 0, 0.5f);
        Play(hero.Get(), "walking");
        AddAtk(enemy.atk);
        co_await WaitMs(500);
        break;
      }
    }
    if (lost) break;
    co_await WaitMs(1000);
  }

  // 6. Outcome check.
  if (!lost) finishedAllSlots[t][s] = true;
  auto towerDone = [](int tower) {
    auto it = finishedAllSlots.find(tower);
    if (it == finishedAllSlots.end()) return false;
    for (int k = 0; k < SlotCount(tower); ++k)
      if (!it->second.count(k)) return false;
    return true;
  };
  auto tintTower = [](int tower) {
    if (!Instance || !Instance->level) return;
    if (Element* e = Instance->level->Child(static_cast<size_t>(tower + 1)))
      if (auto* img = e->GetComponent<Image>()) tween::ColorTo(img, Color::White(), 1.5f);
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
    if (Instance && Instance->winParticle) {
      Instance->winParticle->SetEnabled(true);
      Instance->winParticle->Play();
    }
  }
  if ((lost || cleared) && Instance) Instance->EndLevel(lost);
  Draggable = true;
  sequenceRunning_ = false;
}

// The end of the level and the actions ---------------------------------------------------------

void Game::EndLevel(bool lost) {
  Player& player = Player::Instance();
  AudioHelper* audio = AudioHelper::Instance();
  if (lost) {
    if (loseGO) loseGO->SetActive(true);
    if (audio) audio->PlayDef();
  } else {
    if (winGO) winGO->SetActive(true);
    if (audio) audio->PlaySuc();
    player.SetCoin(player.Coin() + 100);
    player.SetCurLevelIndex(player.CurLevelIndex() + 1);
    QuestHelper::AddLevelQuestProgress();
  }
  if (endPanel) endPanel->Rect().scale = {7, 7, 7};
  for (const ElementRef& e : {addMoneyText, coinPic, x5Pic})
    if (e) e->SetActive(!lost);
  if (continueBtnText) continueBtnText->text = lost ? "跳过" : "+500";
  if (continueText) continueText->text = lost ? "点击重新开始" : "点击继续";
  if (endPanel) endPanel->SetActive(true);
  if (continueBtnText && continueBtnText->GetElement()->Parent())
    if (auto* button = continueBtnText->GetElement()->Parent()->GetComponent<Button>()) {
      Ref<Game> self = this;
      button->AddListener([self, lost] {
        if (!self) return;
        GameSDK::ShowISRewardVideo(
            [self, lost] {
              Player& p = Player::Instance();
              if (lost) {
                p.SetCurLevelIndex(p.CurLevelIndex() + 1);
                QuestHelper::AddLevelQuestProgress();
              } else {
                p.SetCoin(p.Coin() + 400);
              }
              if (self) self->Reload();
            },
            self->GetElement());
      });
    }
  if (Camera* cam = Camera::Main()) {
    const Vec3 h = WorldPos(hero ? hero->GetElement() : nullptr);
    tween::Move(cam->GetElement(), {h.x, h.y + 0.5f, -10}, cameraZoomSpeed);
    tween::CameraSize(cam, 4, cameraZoomSpeed);
  }
  if (endPanel) tween::Scale(endPanel.Get(), {1, 1, 1}, pictureZoomSpeed);
}

void Game::FadeOverlayThenLoad(ScreenId screen) {
  if (!overlay) {
    Engine::Current().Screens().Load(screen);
    return;
  }
  overlay->GetElement()->SetActive(true);
  tween::Fade(overlay.Get(), 1, 1.0f).OnComplete([screen] {
    Engine::Current().Screens().Load(screen);
  });
}

void Game::Skip() {
  Ref<Game> self = this;
  GameSDK::ShowISRewardVideo(
      [self] {
        if (!self) return;
        if (self->overlay) {
          self->overlay->GetElement()->SetActive(true);
          tween::Fade(self->overlay.Get(), 1, 1.0f);
        }
        Player& p = Player::Instance();
        p.SetCurLevelIndex(p.CurLevelIndex() + 1);
        self->Reload();
      },
      GetElement());
}

void Game::AddHp() {
  GameSDK::ShowISRewardVideo([] { AddAtk(heroAtk / 3); }, GetElement());
}

void Game::Reload() { FadeOverlayThenLoad(ScreenId::Level); }

void Game::Home() { FadeOverlayThenLoad(ScreenId::Home); }

void Game::Update() {
  // The trail follows the finger while the hero is dragged.
  if (ShowTrail && trailRenderer) {
    auto touch = Engine::Current().GetInput().FirstTouch();
    Camera* cam = Camera::Main();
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
  for (const ElementRef& e : {skipFetch, endFetch, addHpFetch})
    if (e && e->ActiveSelf() != fetching) e->SetActive(fetching);
}

void Game::OnDestroy() {
  if (Instance.Get() == this) sequenceRunning_ = false;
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
      .Method("Skip", &Game::Skip)
      .Method("AddHp", &Game::AddHp)
      .Method("Reload", &Game::Reload)
      .Method("Home", &Game::Home);
}

}  // namespace game
