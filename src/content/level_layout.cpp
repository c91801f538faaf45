#include "content/level_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/level_map.h"
#include "content/level_rules.h"
#include "platform/text/utf8.h"

namespace game {

namespace {

using platform::Json;
namespace names = level_names;

// Inside a floor, relative to its centre: the floor boards, where the hero stands, and the
// line no number crosses: under the eave of the roof that comes down over a top floor.
constexpr float FEET_Y = -126;
constexpr float SPAWN_X = -80;
constexpr float NUMBERS_TOP = FLOOR_HEIGHT / 2 - ROOF_OVERLAP - 2;
// Between the floor's side walls.
constexpr float ROOM_HALF_WIDTH = FLOOR_WIDTH / 2 - FLOOR_WALL;
constexpr float HERO_WIDTH = 250;
constexpr float HERO_HEIGHT = 350;
// The hero is drawn as tall as the room leaves him under the numbers, and no taller.
constexpr float HERO_TALLEST = 215;

constexpr const char* INK = "#3b2a20ff";
// A label box is this many font sizes tall, and the hero's plate this many.
constexpr float LINE_HEIGHT = 1.2f;
constexpr float PLATE_HEIGHT = 1.15f;
// The numbers' size on a level seen at full scale, and larger in canvas units where the level
// is shown smaller, so that they keep their size on the screen; the hero's is the same size.
constexpr float NUMBER_FONT = 63;
constexpr float NUMBER_FONT_MAX = 90;
// The plate behind the hero's number: its picture's proportions, and the room a number
// leaves at the plate's ends.
constexpr float BADGE_ASPECT = 220.0f / 84.0f;
// Enemy floors are shown a little dim until their tower is cleared.
constexpr const char* ENEMY_FLOOR_TINT = "#dcd6e2ff";

// Every floor of a level keeps the same band along its top for the numbers: the hero and the
// occupants stand under it, so no number is ever under anyone's head, and nothing in it
// reaches into the floor above or under the roof.
struct NumberBand {
  float font = NUMBER_FONT;  // the size of every number, as far as the floor's width lets it
  float bottom = 0;          // where the band starts, just over the hero's head
  float heroHeight = 0;      // the hero's box, which he fills nearly to its top
};

NumberBand BandFor(float frameScale) {
  NumberBand band;
  band.font = std::min(std::ceil(NUMBER_FONT / std::min(frameScale, 1.0f)), NUMBER_FONT_MAX);
  const float height = std::ceil(band.font * LINE_HEIGHT);
  band.heroHeight = std::min(HERO_TALLEST, NUMBERS_TOP - height - FEET_Y);
  band.bottom = FEET_Y + band.heroHeight;
  return band;
}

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

// Occupants stand right of the hero, the one he meets first (the last) nearest to him, and
// within the floor's walls.
std::vector<float> OccupantXs(size_t count) {
  switch (count) {
    case 0:
      return {};
    case 1:
      return {55};
    case 2:
      return {-10, 62};
    case 3:
      return {-25, 25, 74};
    default: {
      std::vector<float> xs;
      for (size_t i = 0; i < count; ++i)
        xs.push_back(-30 + 105 * static_cast<float>(i) / static_cast<float>(count - 1));
      return xs;
    }
  }
}

// As tall as the room under the numbers lets them be, a little less on a crowded floor.
float OccupantHeight(size_t count, const NumberBand& band) {
  const float most = count <= 1 ? 175.0f : count == 2 ? 160.0f : count == 3 ? 135.0f : 115.0f;
  return std::min(most, band.bottom - FEET_Y - 8);
}

// Where one occupant's number goes on its floor.
struct LabelPlace {
  std::string text;
  float fontSize = 0;
  float centre = 0;  // x on the floor
  float width = 0;
};

// The numbers of one floor's occupants (at `xs`, from left to right), all of one size: as large
// as `fontSize` lets them be while they fit side by side between the walls. Each stands over its
// occupant where there is room, pushed aside just enough to keep clear of its neighbours.
std::vector<LabelPlace> PlaceLabels(std::vector<LabelPlace> labels, const std::vector<float>& xs,
                                    float fontSize) {
  const size_t n = labels.size();
  if (n == 0) return labels;
  float room = 2 * ROOM_HALF_WIDTH;
  float wanted = 0;
  size_t shown = 0;
  for (const LabelPlace& l : labels) {
    wanted += NumberWidth(l.text, fontSize);
    shown += !l.text.empty();
  }
  if (shown > 1) room -= NUMBER_GAP * static_cast<float>(shown - 1);
  const float font = wanted > room ? std::floor(fontSize * room / wanted) : fontSize;
  for (size_t i = 0; i < n; ++i) {
    LabelPlace& l = labels[i];
    l.fontSize = font;
    l.width = NumberWidth(l.text, font);
    l.centre = std::clamp(xs[i], -ROOM_HALF_WIDTH + l.width / 2, ROOM_HALF_WIDTH - l.width / 2);
  }
  // Push overlapping neighbours apart, rightwards and then back from the right wall.
  auto gap = [&](size_t i) { return labels[i].text.empty() ? 0.0f : NUMBER_GAP; };
  for (size_t i = 1; i < n; ++i)
    labels[i].centre = std::max(labels[i].centre, labels[i - 1].centre + labels[i - 1].width / 2 +
                                                      gap(i) + labels[i].width / 2);
  labels[n - 1].centre = std::min(labels[n - 1].centre, ROOM_HALF_WIDTH - labels[n - 1].width / 2);
  for (size_t i = n - 1; i-- > 0;)
    labels[i].centre = std::min(labels[i].centre, labels[i + 1].centre - labels[i + 1].width / 2 -
                                                      gap(i + 1) - labels[i].width / 2);
  return labels;
}

Json Occupant(const Enemy& e, size_t index, float x, float height, const LabelPlace& label,
              const NumberBand& band) {
  const OccupantRule& rule = RuleOf(e.type);
  const float width = std::round(height * 0.92f);
  const float boxWidth = std::max(label.width, 10.0f);
  const float boxHeight = std::ceil(label.fontSize * LINE_HEIGHT);
  // The number stands in the floor's band, over its occupant's head.
  const float overHead = band.bottom - (FEET_Y + height);
  Json children = Json::array();
  children.push_back(Node(
      "AttackBox",
      Placed(Vec(0.5, 1), Vec(0.5, 0), Vec(label.centre - x, overHead), Vec(boxWidth, boxHeight)),
      {},
      Json::array({Node(names::LABEL, Stretch(),
                        Json::array({Label(label.text, label.fontSize, LabelColour(e))}))})));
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

Json Floor(const Slot& slot, int s, const NumberBand& band) {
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
        names::ITEM_LOCK,
        Placed(Vec(0.5, 0.5), Vec(0.5, 0), Vec(0, band.bottom - 120), Vec(120, 120)), {},
        Json::array(
            {Node("Skeleton", Stretch(), Json::array({Skeleton(std::string(LOCK_SKELETON))}))})));
  std::vector<float> xs = OccupantXs(shown.size());
  const float height = OccupantHeight(shown.size(), band);
  std::vector<LabelPlace> labels;
  for (size_t j : shown) labels.push_back({LabelText(slot.enemies[j])});
  labels = PlaceLabels(std::move(labels), xs, band.font);
  // An occupant whose number had to give way to its neighbours steps under it.
  const float half = std::round(height * 0.92f) / 2;
  for (size_t k = 0; k < xs.size(); ++k)
    xs[k] = std::clamp(xs[k], labels[k].centre - half * 0.8f, labels[k].centre + half * 0.8f);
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
    children.push_back(Occupant(slot.enemies[shown[k]], shown[k], xs[k], height, labels[k], band));
  return Node(std::string(names::FLOOR_PREFIX) + "_" + std::to_string(s),
              Placed(Vec(0.5, 0), Vec(0.5, 0.5), Vec(0, 0), Vec(FLOOR_WIDTH, FLOOR_HEIGHT)),
              Json::array({Image("art/towers/floor.svg", ENEMY_FLOOR_TINT, true)}),
              std::move(children));
}

// A tower's own picture shows nothing: each floor draws its whole room, so no box peeks out
// around the floors or stays behind one that grows or shrinks. It is kept, clear, for the tint
// the level screen gives a cleared tower.
Json TowerImage() {
  return Json{{"type", "Image"}, {"color", "#ffffff00"}, {"raycastTarget", false}};
}

Json HeroTower(int32_t heroAtk, const NumberBand& band) {
  // The hero is drawn smaller than his drag box, so that he and his number fit his floor: his
  // number on a dark plate over his head, at the size of the other numbers, so it reads over
  // walls and sky alike. Sizes under "Player" are in its own, scaled units.
  const float scale = band.heroHeight / HERO_HEIGHT;
  const float plateHeight = std::round(band.font * PLATE_HEIGHT);
  const float plateWidth = std::min(2 * ROOM_HALF_WIDTH, std::round(plateHeight * BADGE_ASPECT));
  Json gui =
      Node("GUI",
           Placed(Vec(0.5, 1), Vec(0.5, 0), Vec(0, 0),
                  Vec(std::floor(plateWidth / scale), std::floor(plateHeight / scale))),
           Json::array({Image("art/ui/number_badge.svg")}),
           Json::array({Node(names::LABEL, Stretch(),
                             Json::array({Label(std::to_string(heroAtk),
                                                std::floor(band.font / scale), "#fff27aff")}))}));
  Json player = Node(
      names::HERO_PLAYER, Json{{"stretch", true}, {"pivot", Vec(0.5, 0)}, {"scale", scale}}, {},
      Json::array(
          {Node("Hero", Stretch(),
                Json::array({Json{{"type", "HeroRenderer"}}, Skeleton("skeletons/hero.json")})),
           std::move(gui)}));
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
      Json::array({TowerImage(), Json{{"type", "VerticalStack"}, {"fromTop", false}}}),
      Json::array({std::move(floor), std::move(explosion)}));
}

Json EnemyTower(const Tower& tower, int t, const NumberBand& band) {
  Json floors = Json::array();
  const int n = static_cast<int>(tower.slots.size());
  for (int s = n - 1; s >= 0; --s)
    floors.push_back(Floor(tower.slots[static_cast<size_t>(s)], s, band));
  return Node(std::string(names::TOWER_PREFIX) + std::to_string(t),
              Placed(Vec(0, 0), Vec(0.5, 0), Vec(FIRST_TOWER_X + TOWER_STEP * t, GROUND_Y),
                     Vec(FLOOR_WIDTH, FLOOR_HEIGHT * n)),
              Json::array({TowerImage(), Json{{"type", "VerticalStack"}, {"fromTop", true}}}),
              std::move(floors));
}

// The plinths the towers stand on never move, so they sit outside the towers; the roofs start on
// the towers' tops, where the level screen keeps them as the towers grow and shrink.
Json Scenery(const Level& level) {
  Json parts = Json::array();
  auto base = [&](const std::string& name, float x, const char* picture) {
    parts.push_back(
        Node(name, Placed(Vec(0, 0), Vec(0.5, 1), Vec(x, GROUND_Y), Vec(BASE_WIDTH, BASE_HEIGHT)),
             Json::array({Image(picture)})));
  };
  auto roof = [&](const std::string& name, float x, size_t floors, const char* picture) {
    const float y = GROUND_Y + FLOOR_HEIGHT * static_cast<float>(floors) - ROOF_OVERLAP;
    parts.push_back(Node(name,
                         Placed(Vec(0, 0), Vec(0.5, 0), Vec(x, y), Vec(ROOF_WIDTH, ROOF_HEIGHT)),
                         Json::array({Image(picture)})));
  };
  base("HeroBase", HERO_TOWER_X, "art/towers/tower_hero.svg");
  for (size_t t = 0; t < level.towers.size(); ++t)
    base("Base" + std::to_string(t), FIRST_TOWER_X + TOWER_STEP * static_cast<float>(t),
         "art/towers/tower_enemy.svg");
  roof(HERO_ROOF, HERO_TOWER_X, 1, "art/towers/roof_hero.svg");
  for (size_t t = 0; t < level.towers.size(); ++t)
    roof(RoofName(static_cast<int>(t)), FIRST_TOWER_X + TOWER_STEP * static_cast<float>(t),
         level.towers[t].slots.size(), "art/towers/roof_enemy.svg");
  return Node("Scenery", Stretch(), {}, std::move(parts));
}

size_t MostFloors(const Level& level) {
  size_t most = 1;
  for (const Tower& tower : level.towers) most = std::max(most, tower.slots.size());
  return most;
}

}  // namespace

std::string RoofName(int t) { return "Roof" + std::to_string(t); }

float NumberWidth(std::string_view text, float fontSize) {
  // A bold digit is about 0.6 font sizes wide, and the outline adds a little to the whole.
  if (text.empty()) return 0;
  // Characters, not bytes: the multiplication sign of food is two bytes of UTF-8.
  return std::ceil(fontSize * (0.6f * static_cast<float>(platform::CodePoints(text)) + 0.12f));
}

float FrameScale(float width, float height) {
  if (width <= 0 || height <= 0) return 1;
  return std::min(
      {(FRAME_RIGHT - FRAME_LEFT) / width, (FRAME_TOP - FRAME_BOTTOM) / height, MAX_FRAME_SCALE});
}

float StandardFrameScale(size_t towers, size_t floors) {
  const float right =
      FIRST_TOWER_X + TOWER_STEP * static_cast<float>(std::max<size_t>(towers, 1) - 1);
  const float width = right - HERO_TOWER_X + BASE_WIDTH;
  const float height = BASE_HEIGHT +
                       FLOOR_HEIGHT * static_cast<float>(std::max<size_t>(floors, 1)) +
                       ROOF_HEIGHT - ROOF_OVERLAP;
  return FrameScale(width, height);
}

Json StandardLayout(const Level& level) {
  const NumberBand band = BandFor(StandardFrameScale(level.towers.size(), MostFloors(level)));
  Json children = Json::array();
  children.push_back(HeroTower(level.heroAtk, band));
  for (size_t t = 0; t < level.towers.size(); ++t)
    children.push_back(EnemyTower(level.towers[t], static_cast<int>(t), band));
  children.push_back(Scenery(level));
  Json root = Node("Level", Placed(Vec(0.5, 0.5), Vec(0.5, 0.5), Vec(0, 0), Vec(1080, 1920)), {},
                   std::move(children));
  root["comment"] = STANDARD_LAYOUT_COMMENT;
  return root;
}

}  // namespace game
