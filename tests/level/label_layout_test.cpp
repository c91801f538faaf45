// The numbers of the level screen as a player reads them: every shipped level at its start and
// after each of the solver's drops, measured on the real screen. Each occupant's number stands
// above or on its own occupant, at the size of the other numbers of its floor, inside the
// floor's room (between its walls, under the roof), clear of every other number and of the
// hero; the hero and his plate stay inside the floor he stands on.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/level_layout.h"
#include "content/level_solver.h"
#include "game/level_session.h"
#include "level/game.h"
#include "level/shipped_levels.h"
#include "platform/backend/headless/headless_backend.h"

namespace game {
namespace {

using level_test::LevelName;
using level_test::Shipped;
using level_test::ShippedLevelCount;
using platform::Element;

// A rectangle in the level's own space (the copy of its template), which neither the
// framing nor the camera changes.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;

  static Box Of(const Element& e, const platform::Affine2& toLevel) {
    Box b;
    const platform::Affine2 m = toLevel * e.WorldMatrix();
    const platform::Rect r = e.LocalRect();
    for (const platform::Vec2 c :
         {platform::Vec2{r.x, r.y}, platform::Vec2{r.x + r.w, r.y}, platform::Vec2{r.x, r.y + r.h},
          platform::Vec2{r.x + r.w, r.y + r.h}}) {
      const platform::Vec2 p = m.Apply(c);
      b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
      b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    }
    return b;
  }
  Box Inset(float dx, float top) const { return {x0 + dx, y0, x1 - dx, y1 - top}; }
  bool Inside(const Box& o) const {
    constexpr float slack = 0.5f;
    return x0 >= o.x0 - slack && x1 <= o.x1 + slack && y0 >= o.y0 - slack && y1 <= o.y1 + slack;
  }
  bool Overlaps(const Box& o) const {
    constexpr float slack = 0.5f;
    return x0 < o.x1 - slack && o.x0 < x1 - slack && y0 < o.y1 - slack && o.y0 < y1 - slack;
  }
  float CentreX() const { return (x0 + x1) / 2; }
  float CentreY() const { return (y0 + y1) / 2; }
};

std::string Show(const Box& b) {
  return fmt::format("[{:.0f}..{:.0f} x {:.0f}..{:.0f}]", b.x0, b.x1, b.y0, b.y1);
}

// One number on the screen and what it belongs to.
struct Number {
  std::string what;  // for messages
  std::string text;
  Box box;
  float fontSize = 0;
  Box owner;  // its occupant
  FloorIndex floor;
};

// What the level screen shows now, in the level's space.
struct Scene {
  std::vector<Number> numbers;
  std::vector<std::pair<FloorIndex, Box>> rooms;  // the room of every floor shown
  std::vector<Box> roofs;
  Box hero, plate, heroRoom, heroFloor;
};

// The room of a floor: between its side walls and under the roof's eave or the floor above.
Box RoomOf(const Box& floor) { return floor.Inset(FLOOR_WALL, ROOF_OVERLAP); }

bool Shown(const platform::Label& label) {
  return label.GetElement()->ActiveInHierarchy() && label.color.a > 0.01f && !label.text.empty();
}

Scene Look() {
  Scene scene;
  const LevelMap map = Game::Map();
  const platform::Affine2 toLevel = map.Root()->WorldMatrix().Inverse();
  for (int t = 0; t < map.TowerCount(); ++t)
    for (int s = 0; s < map.SlotCount(t); ++s) {
      const Element* floor = map.Floor(t, s);
      if (!floor || !floor->ActiveInHierarchy()) continue;
      scene.rooms.push_back({{t, s}, RoomOf(Box::Of(*floor, toLevel))});
      const auto& gui = Game::enemiesGUI[static_cast<size_t>(t)][static_cast<size_t>(s)];
      for (size_t j = 0; j < gui.size(); ++j) {
        const platform::Label* label = gui[j].Get();
        if (!label || !Shown(*label)) continue;
        scene.numbers.push_back({fmt::format("number {} of floor {}:{}", label->text, t, s),
                                 label->text, Box::Of(*label->GetElement(), toLevel),
                                 label->fontSize, Box::Of(*LevelMap::OccupantOf(label), toLevel),
                                 FloorIndex{t, s}});
      }
    }
  if (const Element* scenery = map.Root()->Find("Scenery"))
    for (const auto& part : scenery->Children())
      if (part->Name().find("Roof") != std::string::npos)
        scene.roofs.push_back(Box::Of(*part, toLevel));
  const platform::Label* heroLabel = Game::heroGUI.Get();
  const Element* walker = Game::Walker();
  if (heroLabel && walker && walker->Parent()) {
    const Element* plate = heroLabel->GetElement()->Parent();
    scene.plate = Box::Of(*plate, toLevel);
    scene.hero = Box::Of(*Game::hero->GetElement(), toLevel);
    scene.heroFloor = Box::Of(*walker->Parent(), toLevel).Inset(0, ROOF_OVERLAP);
    scene.heroRoom = RoomOf(Box::Of(*walker->Parent(), toLevel));
  }
  return scene;
}

// Everything wrong with the numbers of `scene`, one line each.
std::vector<std::string> Problems(const Scene& scene) {
  std::vector<std::string> out;
  for (size_t i = 0; i < scene.numbers.size(); ++i) {
    const Number& n = scene.numbers[i];
    const auto room = std::find_if(scene.rooms.begin(), scene.rooms.end(),
                                   [&](const auto& r) { return r.first == n.floor; });
    if (room == scene.rooms.end() || !n.box.Inside(room->second))
      out.push_back(fmt::format("{} {} is not inside its room {}", n.what, Show(n.box),
                                room == scene.rooms.end() ? "(none)" : Show(room->second)));
    if (n.box.CentreX() < n.owner.x0 || n.box.CentreX() > n.owner.x1 ||
        n.box.CentreY() < n.owner.CentreY())
      out.push_back(fmt::format("{} {} is neither above nor on its occupant {}", n.what,
                                Show(n.box), Show(n.owner)));
    for (size_t k = i + 1; k < scene.numbers.size(); ++k) {
      const Number& o = scene.numbers[k];
      if (n.box.Overlaps(o.box))
        out.push_back(
            fmt::format("{} {} and {} {} overlap", n.what, Show(n.box), o.what, Show(o.box)));
      if (o.floor == n.floor && o.fontSize != n.fontSize)
        out.push_back(fmt::format("{} and {} differ in size: {} and {}", n.what, o.what, n.fontSize,
                                  o.fontSize));
    }
    if (n.box.Overlaps(scene.hero))
      out.push_back(
          fmt::format("{} {} is under the hero {}", n.what, Show(n.box), Show(scene.hero)));
    if (n.box.Overlaps(scene.plate))
      out.push_back(fmt::format("{} {} is under the hero's plate {}", n.what, Show(n.box),
                                Show(scene.plate)));
  }
  if (!scene.plate.Inside(scene.heroRoom))
    out.push_back(fmt::format("the hero's plate {} leaves his room {}", Show(scene.plate),
                              Show(scene.heroRoom)));
  // His picture is narrower than its box, which may reach over the walls: only the floors above
  // and below could have him in their way.
  if (scene.hero.y0 < scene.heroFloor.y0 - 0.5f || scene.hero.y1 > scene.heroFloor.y1 + 0.5f)
    out.push_back(
        fmt::format("the hero {} leaves his floor {}", Show(scene.hero), Show(scene.heroFloor)));
  for (const Box& roof : scene.roofs) {
    if (scene.plate.Overlaps(roof))
      out.push_back(
          fmt::format("the hero's plate {} runs into a roof {}", Show(scene.plate), Show(roof)));
    for (const Number& n : scene.numbers)
      if (n.box.Overlaps(roof))
        out.push_back(fmt::format("{} {} runs into a roof {}", n.what, Show(n.box), Show(roof)));
  }
  return out;
}

class ShippedLevelNumbers : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelNumbers, StayTiedToTheirOccupantsAndClearOfEachOtherAndTheHero) {
  const int number = GetParam();
  const Config& config = Shipped();
  const auto solved = Solve(config.levels[static_cast<size_t>(number - 1)]);
  ASSERT_TRUE(solved.solvable) << "level " << number;
  platform::HeadlessBackend backend;
  LevelSession session(config, number, backend, 100);
  auto check = [&](const std::string& when) {
    for (const std::string& problem : Problems(Look()))
      ADD_FAILURE() << "level " << number << ", " << when << ": " << problem;
  };
  check("at the start");
  for (size_t i = 0; i < solved.winningDrops.size(); ++i) {
    const auto& step = solved.winningDrops[i];
    ASSERT_TRUE(session.Drop(step.tower, step.slot).accepted) << "level " << number;
    check(fmt::format("after drop {} on {}:{}", i + 1, step.tower, step.slot));
  }
}

INSTANTIATE_TEST_SUITE_P(All, ShippedLevelNumbers, ::testing::Range(1, ShippedLevelCount() + 1),
                         LevelName);

}  // namespace
}  // namespace game
