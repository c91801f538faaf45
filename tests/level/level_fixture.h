#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/config.h"
#include "level/game.h"
#include "level/movable.h"
#include "platform/core/screen_manager.h"
#include "profile/player.h"
#include "profile/util_helper.h"
#include "support/harness.h"

namespace level_test {

using game::Enemy;
using game::EnemyType;

/// One enemy tower per inner list; each floor is a list of occupants (slot 0 first).
using Towers = std::vector<std::vector<std::vector<Enemy>>>;

inline game::Level MakeLevel(int heroAtk, const Towers& towers,
                             game::LevelType type = game::LevelType::KillAll) {
  game::Level level;
  level.type = type;
  level.heroAtk = heroAtk;
  for (const auto& t : towers) {
    game::Tower tower;
    for (const auto& occupants : t) {
      game::Slot slot;
      slot.enemies = occupants;
      tower.slots.push_back(slot);
    }
    level.towers.push_back(tower);
  }
  return level;
}

/// The real level screen over levels made in the test, with the standard layout.
class LevelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    game::Player::ForgetCurrent();
    game::Game::ResetClassState();
  }
  void TearDown() override {
    game::Game::ResetClassState();
    game::Player::ForgetCurrent();
    game::Config::ResetForTests();
  }

  /// Installs a configuration holding `levels` (with the shipped skins and quests).
  void UseLevels(std::vector<game::Level> levels, int afterLevelShowAd = 3, int adInterval = 2) {
    auto config = std::make_unique<game::Config>();
    if (const game::Config* shipped = game::Config::Instance()) *config = *shipped;
    config->levels = std::move(levels);
    config->afterLevelShowAd = afterLevelShowAd;
    config->adInterval = adInterval;
    game::Config::SetInstanceForTests(std::move(config));
  }

  /// Plays `level` as level number `number` (the other records are single gold floors).
  void PlayAt(int number, const game::Level& level) {
    std::vector<game::Level> levels(static_cast<size_t>(number) + 1,
                                    MakeLevel(1, {{{{EnemyType::Gold, 1}}}}));
    levels[static_cast<size_t>(number) - 1] = level;
    UseLevels(std::move(levels));
    Open(number);
  }
  /// Plays `level` as level 2 (past the tutorial).
  void Play(const game::Level& level) { PlayAt(2, level); }

  /// Opens the level screen at level number `n` and lets the counter settle; the cards of the
  /// pieces the level introduces are closed, as a player would, unless `closeCards` is off.
  void Open(int n, bool closeCards = true) {
    game::Player::Instance().SetCurLevelIndex(n);
    h.LoadScreen(game::ScreenId::Level);
    h.AdvanceMs(600);
    while (closeCards && CardShown()) {
      h.Click(CARD_BUTTON);
      h.AdvanceMs(400);
    }
  }
  static constexpr const char* CARD_BUTTON = "UI/Introduction/Cover/Card/Button";
  bool CardShown() { return h.Visible(CARD_BUTTON); }

  platform::Element* Hero() {
    auto* m = game::UtilHelper::FindObjectOfTypeAll<game::Movable>();
    return m ? m->GetElement() : nullptr;
  }
  platform::Element* Floor(int t, int s) { return game::Game::Map().Floor(t, s); }
  /// Drags the hero onto floor (t, s) through the real input path.
  void Drop(int t, int s) {
    platform::Element* hero = Hero();
    platform::Element* floor = Floor(t, s);
    ASSERT_TRUE(hero && floor);
    h.Drag(h.ScreenCenter(*hero), h.ScreenCenter(*floor), 6);
  }
  bool Cleared(int t, int s) { return game::Game::IsCleared(t, s); }
  bool Won() { return h.Visible("UI/EndPanel") && h.Visible("UI/EndPanel/Panel/Win"); }
  bool Lost() { return h.Visible("UI/EndPanel") && h.Visible("UI/EndPanel/Panel/Lose"); }

  harness::Harness h;
};

}  // namespace level_test
