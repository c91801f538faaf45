// Building a level on the level screen: the title, the level's template, the hero and the
// occupants' labels and pictures.
#include <algorithm>
#include <cmath>

#include "ads/game_sdk.h"
#include "content/level_layout.h"
#include "level/game.h"
#include "level/hero_renderer.h"
#include "level/movable.h"
#include "panels/panel_frame.h"
#include "platform/design/design_loader.h"
#include "platform/log/log.h"
#include "platform/text/texts.h"
#include "platform/tween/tween.h"
#include "profile/player.h"
#include "profile/util_helper.h"
#include "screens/audio_helper.h"

namespace game {

using namespace platform;

namespace {

// The goal of each level type, as the string table names it.
constexpr const char* kGoalTexts[] = {"level.goal.kill_all", "level.goal.open_chest",
                                      "level.goal.free_panda", "level.goal.collect_gold"};

}  // namespace

void Game::SetUp() {
  const Config* config = Config::Instance();
  if (!config || config->levels.empty()) {
    log::Error("The level screen has no level to build");
    return;
  }
  const int levelNumber = Player::Instance().CurLevelIndex();

  // 1. Interstitial between levels; the level is built at once without waiting for it.
  if (InterstitialDue(levelNumber, config->afterLevelShowAd, config->adInterval) &&
      GameSDK::IsInterstitialAdReady())
    GameSDK::ShowInterstitialAd([] {});

  // 2. Level data index with the wrap-around.
  const int index = LevelDataIndex(levelNumber, static_cast<int>(config->levels.size()));

  // 3. Music.
  if (AudioHelper* audio = AudioHelper::Instance()) audio->SwapBgmType(AudioHelper::BgmType::Game);

  // 4. Level-run state: nothing of an earlier level carries over.
  run_ = LevelRun{};
  Instance = this;
  PanelFrame::Hide(endPanel.Get());
  if (overlay) overlay->GetElement()->SetActive(false);

  CurLevel = config->levels[static_cast<size_t>(index)];
  const Level& data = *CurLevel;

  // 5. Title and goal icon.
  const int type = static_cast<int>(data.type);
  std::string goal;
  if (type >= 0 && type <= 3) {
    goal = Tr(kGoalTexts[type]);
    if (icon && static_cast<size_t>(type) < icons.size())
      icon->picture = icons[static_cast<size_t>(type)];
  }
  if (levelText) levelText->SetText(Tr("level.title", levelNumber, goal));

  // 6. A random background.
  if (!bg.empty()) {
    const int k = UtilHelper::RandomNum(static_cast<int>(bg.size()));
    if (bg[static_cast<size_t>(k)]) bg[static_cast<size_t>(k)]->SetActive(true);
  }

  // 7. The level's template.
  if (root) {
    // Level data without a template of its own gets the standard layout.
    level = data.layoutTemplate.Empty()
                ? root->AddChild(design::BuildTemplate(StandardLayout(data), "standard layout"))
                : design::Instantiate(data.layoutTemplate, root.Get());
    level->Rect().anchoredPosition = {0, 0};
    level->SetSize({1080, 1920});
    level->Rect().scale = {1, 1, 1};
    FrameLevel();
  }

  // 8. The hero.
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
      if (Element* gui = parent->Find(level_names::HERO_LABEL)) {
        heroGUI = gui->GetComponent<Label>();
        gui->SetSize({200, gui->Size().y});
        if (heroGUI) heroFont_ = heroGUI->fontSize;
      }
  }
  if (winGO) winGO->SetActive(false);
  if (loseGO) loseGO->SetActive(false);

  // 9. The hero's tower.
  if (Element* walker = Walker()) {
    heroSlot = walker->Parent();
    if (heroSlot && heroSlot->Parent())
      if (Element* fx = heroSlot->Parent()->Find(level_names::EXPLOSION)) {
        explosionTower = fx;
        fx->SetLayer(1);
        fx->Rect().scale = {50, 50, 50};
      }
  }

  // 10. The attack counter counts up from 0.
  AddAtk(data.heroAtk);

  // 11 and 12. Index tables and label registration.
  RegisterLabels();
  ShowProgress();
}

namespace {

// The rectangle of everything in `e` that makes up the level, in the space of `space`: its own
// rectangle, or for an element stretched over the whole level (a holder of scenery) its
// children's.
void Extend(const Element& e, const Element& level, const Affine2& toSpace, float& x0, float& y0,
            float& x1, float& y1) {
  if (!e.ActiveSelf()) return;
  const Vec2 size = e.Size();
  if (size == level.Size()) {
    for (const auto& child : e.Children()) Extend(*child, level, toSpace, x0, y0, x1, y1);
    return;
  }
  if (size.x <= 0 || size.y <= 0) return;
  const platform::Rect r = e.LocalRect();
  const Affine2 m = toSpace * e.WorldMatrix();
  for (const Vec2 corner :
       {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
    const Vec2 p = m.Apply(corner);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
}

}  // namespace

bool Game::MeasureFrame(float& scale, Vec2& position) {
  Element* holder = root.Get();
  Element* copy = level.Get();
  if (!holder || !copy) return false;
  PlaceRoofs();
  // Measured in the holder's own space, which its scale and position leave alone.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  const Affine2 toHolder = holder->WorldMatrix().Inverse();
  for (const auto& child : copy->Children()) Extend(*child, *copy, toHolder, x0, y0, x1, y1);
  if (x1 <= x0 || y1 <= y0) return false;
  // The holder's parent is laid out like the screen, its origin at the centre.
  scale = FrameScale(x1 - x0, y1 - y0);
  position = {(FRAME_LEFT + FRAME_RIGHT) / 2 - 540 - scale * (x0 + x1) / 2,
              FRAME_BOTTOM - 960 - scale * y0};
  return true;
}

void Game::FrameLevel() {
  float scale = 1;
  Vec2 position;
  if (!MeasureFrame(scale, position)) return;
  Element* holder = root.Get();
  holder->Rect().scale = {scale, scale, 1};
  holder->SetLocalPosition({position.x, position.y, holder->LocalPosition().z});
}

void Game::KeepLevelFramed() {
  // Only between moves: a walk aims at where things are when it starts.
  Element* holder = root.Get();
  if (!holder || reframing_.IsActive() || !Movable::CanMove() || ShowTrail ||
      (endPanel && endPanel->ActiveSelf()))
    return;
  float scale = 1;
  Vec2 position;
  if (!MeasureFrame(scale, position) || scale > holder->Rect().scale.x * 0.99f) return;
  // The hero's tower has grown out of the frame: the level draws back to show it whole.
  reframing_ = tween::Scale(holder, {scale, scale, 1}, 0.5f).SetEase(ease::InOutSine);
  tween::LocalMove(holder, {position.x, position.y, holder->LocalPosition().z}, 0.5f)
      .SetEase(ease::InOutSine);
}

void Game::PlaceRoofs() {
  Element* copy = level.Get();
  if (!copy) return;
  if (!roofsFound_) {
    // Looked up once: the towers and their roofs stay for the level run.
    roofsFound_ = true;
    if (Element* scenery = copy->Find("Scenery")) {
      auto add = [&](Element* tower, const std::string& name) {
        if (Element* roof = scenery->Find(name); tower && roof) roofs_.push_back({tower, roof});
      };
      add(copy->Child(0), HERO_ROOF);
      const LevelMap map = Map();
      for (int t = 0; t < map.TowerCount(); ++t) add(map.Tower(t), RoofName(t));
    }
  }
  const Affine2 toWorld = copy->WorldMatrix();
  const Affine2 toLevel = toWorld.Inverse();
  for (const auto& [towerRef, roofRef] : roofs_) {
    Element* tower = towerRef.Get();
    Element* roof = roofRef.Get();
    if (!tower || !roof) continue;
    const platform::Rect r = tower->LocalRect();
    Vec2 top = (toLevel * tower->WorldMatrix()).Apply({r.x + r.w / 2, r.y + r.h});
    top.y -= ROOF_OVERLAP;
    const Vec2 world = toWorld.Apply(top);
    const Vec3 now = roof->WorldPosition();
    if (std::abs(now.x - world.x) > 1e-4f || std::abs(now.y - world.y) > 1e-4f)
      roof->SetWorldPosition({world.x, world.y, now.z});
  }
}

void Game::FitHeroNumber() {
  Label* label = heroGUI.Get();
  Element* plate = label ? label->GetElement()->Parent() : nullptr;
  Element* holder = plate ? plate->Parent() : nullptr;
  if (!plate || !holder || heroFont_ <= 0) return;
  // The plate hugs the number, as wide as the floor he stands on lets it be; a number too long
  // for that shrinks. While he is dragged the plate keeps its width and follows him.
  float& offset = plate->Rect().anchoredPosition.x;
  Element* walker = Walker();
  Element* floor = walker ? walker->Parent() : nullptr;
  const float height = plate->Size().y;
  if (!floor || ShowTrail) {
    offset = 0;
  } else {
    const Affine2 toHolder = holder->WorldMatrix().Inverse() * floor->WorldMatrix();
    const platform::Rect r = floor->LocalRect();
    const float a = toHolder.Apply({r.x + FLOOR_WALL, r.y}).x;
    const float b = toHolder.Apply({r.x + r.w - FLOOR_WALL, r.y}).x;
    const float left = std::min(a, b);
    float right = std::max(a, b);
    // On an enemy floor it also keeps left of the numbers of the occupants still to come (they
    // stand right of him, in the order he meets them), as far as the room lets it.
    if (const auto at = Map().FloorOf(floor)) {
      const Affine2 fromWorld = holder->WorldMatrix().Inverse();
      float next = right;
      for (const Ref<Label>& other :
           enemiesGUI[static_cast<size_t>(at->tower)][static_cast<size_t>(at->slot)]) {
        // One that has started to fade is on its way to him.
        const Label* l = other.Get();
        if (!l || l->text.empty() || l->color.a < 0.99f || !l->GetElement()->ActiveInHierarchy())
          continue;
        const Element& box = *l->GetElement();
        const platform::Rect lr = box.LocalRect();
        const Affine2 m = fromWorld * box.WorldMatrix();
        next = std::min({next, m.Apply({lr.x, lr.y}).x, m.Apply({lr.x + lr.w, lr.y}).x});
      }
      const float gap = NUMBER_GAP * std::abs(toHolder.ApplyVector({1, 0}).x);
      if (next - gap - left >= height * 1.2f) right = std::min(right, next - gap);
    }
    const float width = std::clamp(NumberWidth(label->text, heroFont_) + height * 0.5f,
                                   std::min(height * 1.6f, right - left), right - left);
    if (plate->Size().x != width) plate->SetSize({width, height});
    // Centred over his head, and moved aside only as far as the walls need.
    const float centred = plate->LocalMatrix().Apply({0, 0}).x - offset;  // its pivot's x
    offset = std::clamp(centred, left + width / 2, right - width / 2) - centred;
  }
  const float wanted = NumberWidth(label->text, heroFont_);
  const float room = plate->Size().x - height * 0.4f;
  const float font = wanted > room ? std::floor(heroFont_ * room / wanted) : heroFont_;
  if (label->fontSize != font) label->fontSize = font;
}

void Game::RegisterLabels() {
  const Level& data = *CurLevel;
  const size_t T = data.towers.size();
  size_t S = 0, E = 0;
  for (const auto& tower : data.towers) {
    S = std::max(S, tower.slots.size());
    for (const auto& slot : tower.slots) E = std::max(E, slot.enemies.size());
  }
  enemiesGUI.assign(T, std::vector<std::vector<Ref<Label>>>(S, std::vector<Ref<Label>>(E)));
  enemies.assign(
      T, std::vector<std::vector<Ref<SkeletonGraphic>>>(S, std::vector<Ref<SkeletonGraphic>>(E)));

  for (const LabelMatch& m : Map().MatchLabels()) {
    if (!m.occupant || m.fit == LabelMatch::Fit::Hero) continue;
    m.label->overflow = TextOverflow::Overflow;
    // A label outside the enemy towers fits no occupant and keeps its designed text.
    if (m.fit != LabelMatch::Fit::Occupant) continue;
    const auto t = static_cast<size_t>(m.floor.tower), s = static_cast<size_t>(m.floor.slot),
               j = static_cast<size_t>(m.index);
    const Enemy& enemy = data.towers[t].slots[s].enemies[j];
    m.label->text = LabelText(enemy);
    enemiesGUI[t][s][j] = m.label;
    if (Element* picture = LevelMap::AnimatedPictureOf(m.occupant, enemy.type))
      enemies[t][s][j] = picture->GetComponent<SkeletonGraphic>();
  }
}

}  // namespace game
