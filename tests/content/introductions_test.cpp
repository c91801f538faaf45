#include "content/introductions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/level_rules.h"

namespace game {
namespace {

// Every kind the hero does something else with than fight it plainly has its card, and only
// one; the plain monsters, taught by the first level, have none.
TEST(Introductions, EveryPieceWithARuleOfItsOwnHasOneCard) {
  std::set<std::string_view> ids;
  for (const Introduction& i : Introductions()) {
    EXPECT_TRUE(ids.insert(i.id).second) << i.id << " twice";
    EXPECT_FALSE(i.kinds.empty()) << i.id;
    EXPECT_FALSE(i.name.empty()) << i.id;
    EXPECT_FALSE(i.rule.empty()) << i.id;
    EXPECT_EQ(i.id, RuleOf(i.kinds[0]).art) << "named after its first kind";
  }
  for (const OccupantRule& rule : OccupantRules()) {
    const Introduction* card = IntroductionOf(rule.type);
    if (rule.group == OccupantGroup::Monster) {
      EXPECT_EQ(card, nullptr) << rule.art;
      continue;
    }
    ASSERT_NE(card, nullptr) << rule.art;
    int found = 0;
    for (const Introduction& i : Introductions())
      for (EnemyType k : i.kinds) found += k == rule.type;
    EXPECT_EQ(found, 1) << rule.art;
  }
  EXPECT_EQ(IntroductionOf(EnemyType::Lock), IntroductionOf(EnemyType::Key)) << "one card";
}

Level LevelOf(std::vector<std::vector<std::vector<Enemy>>> towers) {
  Level level;
  for (auto& floors : towers) {
    Tower tower;
    for (auto& occupants : floors) tower.slots.push_back(Slot{occupants});
    level.towers.push_back(tower);
  }
  return level;
}

std::vector<std::string_view> Ids(const std::vector<const Introduction*>& cards) {
  std::vector<std::string_view> ids;
  for (const Introduction* i : cards) ids.push_back(i->id);
  return ids;
}

TEST(Introductions, ALevelsCardsComeInTheOrderThePlayerMeetsThePieces) {
  using T = EnemyType;
  // Tower by tower, floors from the ground up, a floor's occupants from the last entry (met
  // first); each card once.
  const Level level = LevelOf({{{{T::Gold, 5}, {T::Sword, 3}}, {{T::Lock, 0}, {T::Monster1, 1}}},
                               {{{T::Sword, 2}}, {{T::Key, 0}, {T::Trap, -1}}}});
  EXPECT_EQ(Ids(IntroductionsIn(level)),
            (std::vector<std::string_view>{"sword", "gold", "key", "trap"}));
  Config config;
  config.levels = {LevelOf({{{{T::Sword, 1}}}}), level};
  EXPECT_EQ(Ids(FirstIntroducedIn(config, 2)),
            (std::vector<std::string_view>{"gold", "key", "trap"}));
  EXPECT_EQ(Ids(FirstIntroducedIn(config, 1)), (std::vector<std::string_view>{"sword"}));
  EXPECT_TRUE(FirstIntroducedIn(config, 3).empty());
  EXPECT_TRUE(FirstIntroducedIn(config, 0).empty());
}

// Where a kind first appears in the shipped levels the player can read it at a glance: it
// stands on a floor with at most one other occupant (a lock aside), and no level brings more
// than two new cards.
TEST(Introductions, TheShippedLevelsShowEachNewPieceWhereItReadsEasily) {
  const Config* config = Config::Instance();
  ASSERT_NE(config, nullptr);
  std::set<const Introduction*> met;
  for (size_t n = 0; n < config->levels.size(); ++n) {
    const Level& level = config->levels[n];
    const auto fresh = FirstIntroducedIn(*config, static_cast<int>(n + 1));
    EXPECT_LE(fresh.size(), 2u) << "level " << n + 1;
    for (const Tower& tower : level.towers)
      for (const Slot& slot : tower.slots) {
        size_t shown = 0;
        for (const Enemy& e : slot.enemies) shown += e.type != EnemyType::Lock;
        for (const Enemy& e : slot.enemies) {
          const Introduction* i = IntroductionOf(e.type);
          if (!i || e.type == EnemyType::Lock || met.count(i)) continue;
          EXPECT_LE(shown, 2u) << "level " << n + 1 << ": the first " << RuleOf(e.type).art
                               << " is on a crowded floor";
        }
      }
    met.insert(fresh.begin(), fresh.end());
  }
  EXPECT_EQ(met.size(), Introductions().size()) << "every card is shown somewhere";
  Config::ResetForTests();
}

}  // namespace
}  // namespace game
