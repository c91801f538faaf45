#include "content/level_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/level_map.h"
#include "content/level_rules.h"

namespace game {

namespace {

using platform::Json;
namespace names = level_names;

// Inside a floor, relative to its centre: the floor boards, where the hero stands, and the
// room to the right of him where the occupants stand.
constexpr float FEET_Y = -96;
constexpr float SPAWN_X = -90;
constexpr float HERO_WIDTH = 250;
constexpr float HERO_HEIGHT = 350;
// The hero is drawn a little smaller than his drag box so he fits under the floor above.
constexpr double HERO_SCALE = 0.8;

constexpr const char* INK = "#3b2a20ff";
// Width of a bold digit, in font sizes.
constexpr float DIGIT_WIDTH = 0.6f;

// Whole numbers are written as such, so the documents read cleanly.
Json Num(double v) {
  const double whole = std::round(v);
  if (whole == v) return static_cast<int64_t>(whole);
  return v;
}

Json Vec(double x, double y) { return Json::array({Num(x), Num(y)}); }

Json Node(const std::string& name, Json rect, Json components = Json::array(),
          Json children = Json::array()) {
  Json node;
  node["name"] = name;
  node["rect"] = std::move(rect);
  if (!components.empty()) node["components"] = std::move(components);
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}

Json Stretch() { return Json{{"stretch", true}}; }

Json Placed(Json anchor, Json pivot, Json pos, Json size) {
  return Json{{"anchor", std::move(anchor)},
              {"pivot", std::move(pivot)},
              {"pos", std::move(pos)},
              {"size", std::move(size)}};
}

Json Image(const std::string& picture, const char* color = nullptr, bool hits = false) {
  Json image{{"type", "Image"}, {"picture", picture}};
  if (color) image["color"] = color;
  image["raycastTarget"] = hits;
  return image;
}

Json Skeleton(const std::string& data) {
  return Json{{"type", "SkeletonGraphic"},
              {"skeletonData", data},
              {"startingAnimation", "idle"},
              {"startingLoop", true}};
}

Json Label(const std::string& text, float fontSize, const char* color) {
  return Json{{"type", "Label"}, {"text", text},   {"fontSize", fontSize},  {"color", color},
              {"bold", true},    {"outline", INK}, {"overflow", "Overflow"}};
}

const char* LabelColour(const Enemy& e) {
  switch (GroupOf(e.type)) {
    case OccupantGroup::Monster:
    case OccupantGroup::DrainingMonster:
      return "#ff6a55ff";
    case OccupantGroup::PickUpItem:
    case OccupantGroup::TrainingPost:
    case OccupantGroup::Trap:
      return e.atk < 0 ? "#ff6a55ff" : "#8cff6eff";
    case OccupantGroup::Food:
      return "#8cff6eff";
    default:
      return "#ffe066ff";
  }
}

// Occupants stand right of the hero, the one he meets first (the last) nearest to him.
std::vector<float> OccupantXs(size_t count) {
  switch (count) {
    case 0:
      return {};
    case 1:
      return {70};
    case 2:
      return {15, 120};
    case 3:
      return {0, 62, 124};
    default: {
      std::vector<float> xs;
      for (size_t i = 0; i < count; ++i)
        xs.push_back(-20 + 150 * static_cast<float>(i) / static_cast<float>(count - 1));
      return xs;
    }
  }
}

float OccupantHeight(size_t count) {
  return count <= 1 ? 180.0f : count == 2 ? 160.0f : count == 3 ? 135.0f : 110.0f;
}

Json Occupant(const Enemy& e, size_t index, float x, float height, size_t count) {
  const OccupantRule& rule = RuleOf(e.type);
  const float width = std::round(height * 0.92f);
  // The label may be as wide as the room to the next occupant; long numbers get a smaller
  // font so neighbours' labels never run into each other.
  const std::string text = LabelText(e);
  const float labelWidth = count <= 1 ? 200.0f : count == 2 ? 100.0f : 70.0f;
  const float widest = labelWidth / (DIGIT_WIDTH * static_cast<float>(text.size()));
  const float fontSize = std::floor(std::min(count >= 3 ? 34.0f : 42.0f, widest));
  Json children = Json::array();
  children.push_back(Node(
      "AttackBox", Placed(Vec(0.5, 1), Vec(0.5, 0), Vec(0, 4), Vec(labelWidth, 56)), {},
      Json::array(
          {Node(names::LABEL, Stretch(), Json::array({Label(text, fontSize, LabelColour(e))}))})));
  // "Render" always carries the picture, for the kinds that fly away or are hidden; where a
  // skeleton shows the occupant the picture is kept transparent so it is not drawn twice.
  Json render = Json::array();
  const bool animated = rule.picture != AnimatedPicture::None;
  render.push_back(Image(PicturePath(e.type), animated ? "#ffffff00" : nullptr));
  render.back()["preserveAspect"] = true;
  if (rule.picture == AnimatedPicture::Render) render.push_back(Skeleton(SkeletonPath(e.type)));
  children.push_back(Node(names::RENDER, Stretch(), std::move(render)));
  if (rule.picture == AnimatedPicture::Ground)
    children.push_back(
        Node(names::GROUND, Stretch(), Json::array({Skeleton(SkeletonPath(e.type))})));
  return Node(std::string(names::OCCUPANT_PREFIX) + std::to_string(index),
              Placed(Vec(0.5, 0.5), Vec(0.5, 0), Vec(x, FEET_Y), Vec(width, height)), {},
              std::move(children));
}

Json Floor(const Slot& slot, int s) {
  Json children = Json::array();
  children.push_back(
      Node(names::SELECTED, Stretch(), Json::array({Image("art/towers/floor_selected.svg")})));
  children.back()["active"] = false;
  children.push_back(Node(names::SPAWN_POINT,
                          Placed(Vec(0.5, 0.5), Vec(0.5, 0), Vec(SPAWN_X, FEET_Y), Vec(10, 10))));
  std::vector<size_t> shown;  // occupants with an element, from the last to the first
  bool lock = false;
  for (size_t j = slot.enemies.size(); j-- > 0;) {
    if (slot.enemies[j].type == EnemyType::Lock) {
      lock = true;
    } else {
      shown.push_back(j);
    }
  }
  if (lock)
    children.push_back(Node(
        names::ITEM_LOCK, Placed(Vec(0.5, 0.5), Vec(0.5, 0.5), Vec(0, 40), Vec(120, 120)), {},
        Json::array(
            {Node("Skeleton", Stretch(), Json::array({Skeleton(std::string(LOCK_SKELETON))}))})));
  const std::vector<float> xs = OccupantXs(shown.size());
  const float height = OccupantHeight(shown.size());
  for (size_t k = 0; k < shown.size(); ++k) {
    if (slot.enemies[shown[k]].type != EnemyType::Chest) continue;
    // Where the hero walks to open the chest.
    children.push_back(Node("ItemChest",
                            Placed(Vec(0.5, 0.5), Vec(0.5, 0), Vec(xs[k], FEET_Y),
                                   Vec(std::round(height * 0.92f), height)),
                            {}, Json::array({Node("Skeleton", Stretch())})));
    break;
  }
  for (size_t k = 0; k < shown.size(); ++k)
    children.push_back(Occupant(slot.enemies[shown[k]], shown[k], xs[k], height, shown.size()));
  return Node(std::string(names::FLOOR_PREFIX) + "_" + std::to_string(s),
              Placed(Vec(0.5, 0), Vec(0.5, 0.5), Vec(0, 0), Vec(FLOOR_WIDTH, FLOOR_HEIGHT)),
              Json::array({Image("art/towers/floor.svg", nullptr, true)}), std::move(children));
}

Json HeroTower(int32_t heroAtk) {
  Json player = Node(
      names::HERO_PLAYER, Json{{"stretch", true}, {"pivot", Vec(0.5, 0)}, {"scale", HERO_SCALE}},
      {},
      Json::array(
          {Node("Hero", Stretch(),
                Json::array({Json{{"type", "HeroRenderer"}}, Skeleton("skeletons/hero.json")})),
           Node("GUI", Placed(Vec(0.5, 1), Vec(0.5, 0), Vec(0, 0), Vec(200, 70)), {},
                Json::array(
                    {Node(names::LABEL, Stretch(),
                          Json::array({Label(std::to_string(heroAtk), 52, "#fff27aff")}))}))}));
  Json drag =
      Node("HeroDrag",
           Placed(Vec(0.5, 0.5), Vec(0.5, 0), Vec(SPAWN_X, FEET_Y), Vec(HERO_WIDTH, HERO_HEIGHT)),
           Json::array({Json{{"type", "Movable"}},
                        // An invisible picture: it only takes the presses on the hero.
                        Json{{"type", "Image"}, {"color", "#ffffff00"}}}),
           Json::array({std::move(player)}));
  drag["layer"] = 1;
  Json floor = Node(
      "HeroSlot", Placed(Vec(0.5, 0), Vec(0.5, 0.5), Vec(0, 0), Vec(FLOOR_WIDTH, FLOOR_HEIGHT)),
      Json::array({Image("art/towers/floor_hero.svg", nullptr, true)}),
      Json::array({Node(names::SPAWN_POINT,
                        Placed(Vec(0.5, 0.5), Vec(0.5, 0), Vec(SPAWN_X, FEET_Y), Vec(10, 10))),
                   std::move(drag)}));
  // The level screen scales this up 50 times, so its particles are given at 1/50 size.
  Json explosion = Node(names::EXPLOSION,
                        Placed(Vec(0.5, 0), Vec(0.5, 0.5), Vec(0, FLOOR_HEIGHT / 2), Vec(0, 0)),
                        Json::array({Json{{"type", "ParticleSystem"},
                                          {"picture", "art/ui/spark.svg"},
                                          {"burst", 28},
                                          {"duration", 0.4},
                                          {"lifetime", Vec(0.4, 0.9)},
                                          {"speed", Vec(5, 12)},
                                          {"spread", 360},
                                          {"gravity", Vec(0, -10)},
                                          {"size", Vec(1.2, 0.3)},
                                          {"startColor", "#fff1b0ff"},
                                          {"endColor", "#ff8a3a00"},
                                          {"raycastTarget", false}}}));
  return Node(
      "HeroTower",
      Placed(Vec(0, 0), Vec(0.5, 0), Vec(HERO_TOWER_X, GROUND_Y), Vec(FLOOR_WIDTH, FLOOR_HEIGHT)),
      Json::array({Image("art/ui/white.svg", "#b8a582ff"),
                   Json{{"type", "VerticalStack"}, {"fromTop", false}}}),
      Json::array({std::move(floor), std::move(explosion)}));
}

Json EnemyTower(const Tower& tower, int t) {
  Json floors = Json::array();
  const int n = static_cast<int>(tower.slots.size());
  for (int s = n - 1; s >= 0; --s) floors.push_back(Floor(tower.slots[s], s));
  return Node(std::string(names::TOWER_PREFIX) + std::to_string(t),
              Placed(Vec(0, 0), Vec(0.5, 0), Vec(FIRST_TOWER_X + TOWER_STEP * t, GROUND_Y),
                     Vec(FLOOR_WIDTH, FLOOR_HEIGHT * n)),
              // Tinted down until the tower is cleared, when the level screen tints it white.
              Json::array({Image("art/ui/white.svg", "#6e6474ff"),
                           Json{{"type", "VerticalStack"}, {"fromTop", true}}}),
              std::move(floors));
}

// The plinths the towers stand on; they never move, so they sit outside the towers.
Json Scenery(size_t towers) {
  Json bases = Json::array();
  auto base = [&](const std::string& name, float x, const char* picture) {
    bases.push_back(Node(name, Placed(Vec(0, 0), Vec(0.5, 1), Vec(x, GROUND_Y), Vec(400, 220)),
                         Json::array({Image(picture)})));
  };
  base("HeroBase", HERO_TOWER_X, "art/towers/tower_hero.svg");
  for (size_t t = 0; t < towers; ++t)
    base("Base" + std::to_string(t), FIRST_TOWER_X + TOWER_STEP * static_cast<float>(t),
         "art/towers/tower_enemy.svg");
  return Node("Scenery", Stretch(), {}, std::move(bases));
}

}  // namespace

Json StandardLayout(const Level& level) {
  Json children = Json::array();
  children.push_back(HeroTower(level.heroAtk));
  for (size_t t = 0; t < level.towers.size(); ++t)
    children.push_back(EnemyTower(level.towers[t], static_cast<int>(t)));
  children.push_back(Scenery(level.towers.size()));
  Json root = Node("Level", Placed(Vec(0.5, 0.5), Vec(0.5, 0.5), Vec(0, 0), Vec(1080, 1920)), {},
                   std::move(children));
  root["comment"] = STANDARD_LAYOUT_COMMENT;
  return root;
}

}  // namespace game
