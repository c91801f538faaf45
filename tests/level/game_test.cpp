#include "level/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "content/meeting_table.h"
#include "level/guide.h"
#include "level/hero_renderer.h"
#include "level/level_fixture.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "profile/game_test_fixture.h"
#include "profile/quest_helper.h"

using namespace level_test;
using game::Game;
using game::Player;

namespace {

// Rules as pure functions ------------------------------------------------------------------

TEST(LevelRhythm, InterstitialsFromTheFirstLevelAtTheInterval) {
  struct Case {
    int interval;
    std::vector<int> due;  // levels 1..9 at which an interstitial is due
  };
  const Case cases[] = {
      {2, {3, 5, 7, 9}},
      {0, {3}},
      {-1, {3, 4, 5, 6, 7, 8, 9}},
      {-2, {3, 5, 7, 9}},
  };
  for (const auto& c : cases) {
    std::vector<int> due;
    for (int level = 1; level <= 9; ++level)
      if (Game::InterstitialDue(level, 3, c.interval)) due.push_back(level);
    EXPECT_EQ(due, c.due) << "interval " << c.interval;
  }
}

TEST(LevelRhythm, LevelNumbersPastTheLastCycleThroughTheSecondHalf) {
  struct Case {
    int levels, number, record;  // record: 1-based entry used
  };
  const Case cases[] = {{10, 3, 3},  {10, 10, 10}, {10, 11, 6}, {10, 15, 10},
                        {10, 16, 6}, {7, 8, 4},    {7, 12, 4},  {1, 5, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(Game::LevelDataIndex(c.number, c.levels) + 1, c.record)
        << c.number << " of " << c.levels;
}

// The level screen ----------------------------------------------------------------------------

class GameTest : public LevelFixture {};

TEST_F(GameTest, SetUpShowsTitleCounterAndRegistersLabelsLastOccupantFirst) {
  // One floor [Monster1 5, Lock, Food 15] with two labels: Food gets the first, then Monster1.
  UseLevels(
      {MakeLevel(7, {{{{EnemyType::Monster1, 5}, {EnemyType::Lock, 0}, {EnemyType::Food, 15}}}},
                 game::LevelType::OpenChest)});
  Player::Instance().SetCurLevelIndex(4);
  h.LoadScreen(game::ScreenId::Level);
  EXPECT_EQ(h.LabelText("UI/Title/Text"), "关卡 4：打开宝箱");
  h.AdvanceMs(250);
  EXPECT_NE(Game::heroGUI->text, "7") << "the counter is still counting";
  h.AdvanceMs(350);
  EXPECT_EQ(Game::heroAtk, 7);
  EXPECT_EQ(Game::heroGUI->text, "7");
  ASSERT_EQ(Game::enemiesGUI.size(), 1u);
  const auto& labels = Game::enemiesGUI[0][0];
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[2]->text, "×1.5");
  EXPECT_EQ(labels[0]->text, "5");
  EXPECT_FALSE(labels[1]) << "a lock has no label";
  EXPECT_TRUE(Game::enemies[0][0][0]) << "a monster is animated through Ground";
  EXPECT_FALSE(Game::enemies[0][0][2]) << "food has no animated picture";
  EXPECT_FALSE(h.Visible("UI/EndPanel"));
  EXPECT_FALSE(h.Visible("UI/Overlay"));
}

TEST_F(GameTest, AnUnknownGoalLeavesTheGoalTextEmpty) {
  UseLevels({MakeLevel(5, {{{{EnemyType::Monster1, 1}}}}, static_cast<game::LevelType>(9))});
  Open(2);
  EXPECT_EQ(h.LabelText("UI/Title/Text"), "关卡 2：");
}

// The level screen plays each meeting of the table as the occupant rule decides it: the
// outcome, the attack the hero ends with (lost or not), the key and the kill quest.
class FightTest : public GameTest,
                  public ::testing::WithParamInterface<meeting_table::MeetingCase> {};

TEST_P(FightTest, OneFloorOneOccupant) {
  const meeting_table::MeetingCase& c = GetParam();
  Play(meeting_table::LevelOf(c));
  if (c.hasKey) {
    Drop(0, 0);
    h.AdvanceMs(3000);
    ASSERT_TRUE(Game::hasKey);
  }
  const int slot = meeting_table::MeetingSlot(c);
  Drop(0, slot);
  h.AdvanceMs(4000);
  switch (c.end) {
    case meeting_table::End::Next:
      EXPECT_TRUE(Won());
      EXPECT_TRUE(Cleared(0, slot));
      break;
    case meeting_table::End::Lost:
      EXPECT_TRUE(Lost());
      EXPECT_FALSE(Cleared(0, slot));
      break;
    case meeting_table::End::EndsMove:
      EXPECT_FALSE(Won() || Lost());
      EXPECT_FALSE(Cleared(0, slot));
      EXPECT_TRUE(Game::Draggable);
      break;
  }
  EXPECT_EQ(Game::heroAtk, c.after);
  EXPECT_EQ(Game::hasKey, c.hasKey || c.takesKey);
  int killed = 0;
  if (const auto quest = game::QuestHelper::KillQuestId(c.occupant.type))
    for (const auto& p : Player::Instance().questProgress)
      if (p.questId == *quest) killed += p.progress;
  EXPECT_EQ(killed, c.beaten ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, FightTest, ::testing::ValuesIn(meeting_table::Cases()),
                         [](const auto& tested) { return meeting_table::TestName(tested.param); });

// Where an element is on the screen, in pixels (y up).
struct ScreenRect {
  float x0, y0, x1, y1;
};
ScreenRect OnScreen(const platform::Element& e) {
  const platform::Affine2 m = platform::ElementToScreen(e);
  const platform::Rect r = e.LocalRect();
  const platform::Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y + r.h});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

TEST_F(GameTest, OccupantsAreDealtWithFromTheLastToTheFirst) {
  // [Monster1 12, Sword 5] with 8: the sword comes first (13), then the monster (25).
  Play(MakeLevel(8, {{{{EnemyType::Monster1, 12}, {EnemyType::Sword, 5}}}}));
  Drop(0, 0);
  h.AdvanceMs(1800);
  EXPECT_EQ(Game::heroAtk, 13);
  h.AdvanceMs(3000);
  EXPECT_EQ(Game::heroAtk, 25);
  EXPECT_TRUE(Won());
}

// On the floor he was dropped on, the hero's plate keeps clear of the numbers of the occupants
// he has still to meet, whether he fights from where he landed or from beside an item he took.
TEST_F(GameTest, TheHerosNumberNeverCoversTheNumberOfWhatHeMeetsNext) {
  struct Case {
    const char* what;
    std::vector<Enemy> floor;  // the last entry is met first
    int64_t fightMs;           // when the second occupant is being met
  };
  const Case cases[] = {
      {"two monsters", {{EnemyType::Monster1, 150}, {EnemyType::Monster2, 40}}, 1700},
      {"a sword, then a monster", {{EnemyType::Monster1, 150}, {EnemyType::Sword, 300}}, 2000},
  };
  for (const Case& c : cases) {
    Play(MakeLevel(50, {{c.floor}}));
    Drop(0, 0);
    h.AdvanceMs(c.fightMs);
    const platform::Label* next = Game::enemiesGUI[0][0][0].Get();
    ASSERT_NE(next, nullptr);
    ASSERT_FLOAT_EQ(next->color.a, 1.0f) << c.what << ": it is not met yet";
    const ScreenRect plate = OnScreen(*Game::heroGUI->GetElement()->Parent());
    const ScreenRect number = OnScreen(*next->GetElement());
    EXPECT_TRUE(plate.x1 <= number.x0 || plate.y1 <= number.y0 || number.y1 <= plate.y0)
        << c.what << ": the plate ends at " << plate.x1 << ", the number starts at " << number.x0;
  }
}

TEST_F(GameTest, WinningPaysCoinsAdvancesTheLevelAndCountsTheLevelQuests) {
  Player::Instance().SetCoin(250);
  PlayAt(4, MakeLevel(5, {{{{EnemyType::Monster3, 2}}}}));
  Drop(0, 0);
  h.AdvanceMs(3000);
  ASSERT_TRUE(Won());
  Player& p = Player::Instance();
  EXPECT_EQ(p.Coin(), 350);
  EXPECT_EQ(p.CurLevelIndex(), 5);
  ASSERT_GE(p.questProgress.size(), 4u);
  EXPECT_EQ(p.questProgress[0].questId, 5) << "the defeated Monster3 counts first";
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(p.questProgress[static_cast<size_t>(i)].questId, i);
    EXPECT_EQ(p.questProgress[static_cast<size_t>(i)].progress, 1);
  }
  EXPECT_EQ(h.LabelText("UI/EndPanel/Panel/ContinueButton/Text"), "+500");
  EXPECT_EQ(h.LabelText("UI/EndPanel/Panel/NextButton/Text"), "点击继续");
  EXPECT_TRUE(h.Visible("UI/EndPanel/Panel/CoinPic"));
  EXPECT_TRUE(h.Visible("UI/EndPanel/Panel/X5Pic"));
  // The stored profile already holds the win.
  auto stored = h.Stored("player_data");
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->find("\"curLevelIndex\":5"), std::string::npos);
  EXPECT_NE(stored->find("\"coin\":350"), std::string::npos);
}

// Whoever reads "Level N won" (a test, a player, a drive that kills the game there) finds the
// win stored already.
TEST_F(GameTest, TheWinIsLoggedAfterTheSaveThatKeepsIt) {
  Player::Instance().SetCoin(250);
  PlayAt(4, MakeLevel(5, {{{{EnemyType::Monster3, 2}}}}));
  // Each profile the store is given goes into the log, so the log shows what was stored
  // before each of its lines.
  game::test::WatchedStore logging(h.store);
  logging.beforeSet = [](std::string_view key, std::string_view value) {
    if (key == "player_data") platform::log::Info("stored " + std::string(value));
  };
  h.engine().SetStore(&logging);
  platform::log::LogCapture log;
  Drop(0, 0);
  h.AdvanceMs(3000);
  h.engine().SetStore(&h.store);
  ASSERT_TRUE(Won());
  const std::vector<platform::log::LogLine> lines = log.Lines();
  const auto at = [&](auto test) {
    return std::find_if(lines.begin(), lines.end(), test) - lines.begin();
  };
  const auto won = at([](const auto& l) { return l.text == "Level 4 won"; });
  const auto saved = at([](const auto& l) {
    return l.text.starts_with("stored ") &&
           l.text.find("\"curLevelIndex\":5") != std::string::npos &&
           l.text.find("\"coin\":350") != std::string::npos;
  });
  ASSERT_LT(won, std::ssize(lines));
  EXPECT_LT(saved, won);
}

TEST_F(GameTest, LosingPaysNothingAndOffersTheSkip) {
  Player::Instance().SetCoin(250);
  PlayAt(4, MakeLevel(5, {{{{EnemyType::Monster1, 9}}}}));
  Drop(0, 0);
  h.AdvanceMs(3000);
  ASSERT_TRUE(Lost());
  EXPECT_EQ(Player::Instance().Coin(), 250);
  EXPECT_EQ(Player::Instance().CurLevelIndex(), 4);
  EXPECT_EQ(h.LabelText("UI/EndPanel/Panel/ContinueButton/Text"), "跳过");
  EXPECT_EQ(h.LabelText("UI/EndPanel/Panel/NextButton/Text"), "点击重新开始");
  EXPECT_FALSE(h.Visible("UI/EndPanel/Panel/CoinPic"));
  // A retry without the video replays level 4.
  h.ClickAt({540, 200});  // the dimmed screen around the panel
  h.AdvanceMs(1200);
  EXPECT_EQ(h.ActiveScreen(), game::ScreenId::Level);
  EXPECT_EQ(h.LabelText("UI/Title/Text").rfind("关卡 4：", 0), 0u);
}

TEST_F(GameTest, AfterAWinTheCameraHoldsTheCheeringHeroOverTheGrowingPanel) {
  Play(MakeLevel(5, {{{{EnemyType::Monster1, 1}}}}));
  Drop(0, 0);
  h.AdvanceMs(1500);  // 500 ms fight wait, 1000 ms after it: the level is won now
  ASSERT_TRUE(h.Visible("UI/EndPanel"));
  // First the hero cheers with nothing over him while the camera closes in...
  EXPECT_FALSE(h.Visible("UI/EndPanel/Panel"));
  EXPECT_EQ(Game::hero->CurrentAnimation(), "cheer");
  EXPECT_EQ(h.Find("UI/EndPanel/Dim")->GetComponent<platform::Image>()->color.a, 0.0f);
  h.AdvanceMs(1000);
  // ...then the box grows in from a moderate scale, overshoots a little and settles, at the
  // size a win gives it.
  ASSERT_TRUE(Won());
  const float rest = Game::Instance->winBoxScale;
  ASSERT_LT(rest, 1.0f);
  auto scale = [&] { return h.Find("UI/EndPanel/Panel")->Rect().scale.x; };
  EXPECT_GE(scale(), 0.55f * rest);
  EXPECT_LT(scale(), rest);
  float most = scale();
  for (int i = 0; i < 45; ++i) {
    h.AdvanceMs(10);
    most = std::max(most, scale());
  }
  EXPECT_GT(most, rest) << "it eases out past its size and back";
  EXPECT_LT(most, 1.2f * rest);
  h.AdvanceMs(600);
  EXPECT_FLOAT_EQ(scale(), rest);
  EXPECT_GT(h.Find("UI/EndPanel/Dim")->GetComponent<platform::Image>()->color.a, 0.5f);
  // The camera has come closer, not too close, and the hero's floor, his number with it, is on
  // the screen over the panel.
  const float size = platform::Camera::Main()->orthographicSize;
  EXPECT_GE(size, 4.0f);
  EXPECT_LE(size, 9.6f);
  const ScreenRect floor = OnScreen(*Game::Walker()->Parent());
  const ScreenRect box = OnScreen(*h.Find("UI/EndPanel/Panel"));
  const platform::Vec2 screen = h.engine().GetBackend().ScreenSize();
  EXPECT_GE(floor.y0, box.y1 - 2) << "the floor stands over the panel";
  EXPECT_LE(floor.y1, screen.y);
  EXPECT_GE(floor.x0, 0.0f);
  EXPECT_LE(floor.x1, screen.x);
}

// The player sees the hero fall, for a second, before the lost panel comes up over the calm
// level; the screen's buttons take no touch from the moment the level is over.
TEST_F(GameTest, ALossIsSeenBeforeItsPanel) {
  Play(MakeLevel(5, {{{{EnemyType::Monster1, 9}}}}));
  Drop(0, 0);
  h.AdvanceMs(700);  // the blow falls after 500 ms, and the level is lost at once
  ASSERT_TRUE(h.Visible("UI/EndPanel"));
  EXPECT_EQ(Game::hero->CurrentAnimation(), "die");
  EXPECT_FALSE(Lost()) << "the panel waits";
  const platform::Element* camera = platform::Camera::Main()->GetElement();
  const platform::Vec3 seen = camera->WorldPosition();
  h.ClickAt(h.ScreenCenter(*h.Find("UI/HomeButton")));  // under the end panel
  h.AdvanceMs(600);
  EXPECT_EQ(h.engine().Screens().ActiveIndex(), static_cast<int>(game::ScreenId::Level));
  EXPECT_TRUE(Lost()) << "a tap while the fall is shown brings the panel at once";
  h.AdvanceMs(1500);
  EXPECT_EQ(h.engine().Screens().ActiveIndex(), static_cast<int>(game::ScreenId::Level))
      << "and only brings it";
  // The lost panel stands over the level as it was: no camera move, no zoom.
  EXPECT_FLOAT_EQ(platform::Camera::Main()->orthographicSize, 9.6f);
  EXPECT_FLOAT_EQ(camera->WorldPosition().x, seen.x);
  EXPECT_FLOAT_EQ(camera->WorldPosition().y, seen.y);
}

// Once up, the whole panel takes the tap, its continue or retry button and the dim around it
// included, and replays the level; its own home button goes home. The level screen's buttons under
// it never act.
TEST_F(GameTest, TheEndPanelTakesTheTapAndHasItsOwnWayHome) {
  struct Case {
    const char* what;
    std::string at;  // where the tap lands
    game::ScreenId next;
  };
  const Case cases[] = {
      {"the box", "UI/EndPanel/Panel", game::ScreenId::Level},
      {"its continue or retry button", "UI/EndPanel/Panel/NextButton", game::ScreenId::Level},
      {"the dim over the home button", "UI/HomeButton", game::ScreenId::Level},
      {"the panel's home button", "UI/EndPanel/Panel/HomeButton", game::ScreenId::Home},
  };
  for (const Case& c : cases) {
    PlayAt(4, MakeLevel(5, {{{{EnemyType::Monster1, 9}}}}));
    Drop(0, 0);
    h.AdvanceMs(3000);
    ASSERT_TRUE(Lost()) << c.what;
    h.ClickAt(h.ScreenCenter(*h.Find(c.at)));
    h.AdvanceMs(1600);
    EXPECT_EQ(h.engine().Screens().ActiveIndex(), static_cast<int>(c.next)) << c.what;
    if (c.next == game::ScreenId::Level) {
      EXPECT_EQ(h.LabelText("UI/Title/Text").rfind("关卡 4：", 0), 0u) << c.what;
    }
  }
}

TEST_F(GameTest, AKeyOpensTheFirstLockOfTheLevel) {
  // Tower 0: slot 0 a key, slot 1 a locked monster. Tower 1: a locked floor too.
  Play(MakeLevel(5, {{{{EnemyType::Key, 0}}, {{EnemyType::Lock, 0}, {EnemyType::Monster1, 3}}},
                     {{{EnemyType::Lock, 0}, {EnemyType::Monster1, 1}}}}));
  Drop(0, 1);  // locked without a key: refused, the hero snaps back
  EXPECT_EQ(Game::CurrentTower, -1);
  Drop(0, 0);
  h.AdvanceMs(3000);
  EXPECT_TRUE(Game::hasKey);
  Drop(0, 1);
  h.AdvanceMs(3000);
  EXPECT_EQ(Game::heroAtk, 8);
  EXPECT_TRUE(Cleared(0, 1));
  Drop(1, 0);
  h.AdvanceMs(3000);
  EXPECT_TRUE(Won());
}

TEST_F(GameTest, AChestWithoutAKeyEndsTheMoveUncleared) {
  Play(MakeLevel(5, {{{{EnemyType::Chest, 0}}, {{EnemyType::Key, 0}}}}));
  Drop(0, 0);
  h.AdvanceMs(100);
  EXPECT_TRUE(Game::Draggable);
  EXPECT_FALSE(Game::SequenceRunning());
  EXPECT_FALSE(Cleared(0, 0));
  EXPECT_FALSE(Game::preSlot);
  Drop(0, 1);
  h.AdvanceMs(3000);
  Drop(0, 0);
  h.AdvanceMs(3000);
  EXPECT_TRUE(Won());
}

TEST_F(GameTest, AScreenLeftInTheMiddleOfAMoveLeavesNothingBehind) {
  Play(MakeLevel(5, {{{{EnemyType::Sword, 3}}, {{EnemyType::Monster1, 6}}}}));
  Drop(0, 0);
  h.AdvanceMs(300);  // walking to the sword, waiting
  ASSERT_TRUE(Game::SequenceRunning());
  ASSERT_FALSE(Game::Draggable);
  h.LoadScreen(game::ScreenId::Level);  // the same level again, as a retry does
  h.AdvanceMs(600);
  EXPECT_FALSE(Game::SequenceRunning());
  EXPECT_TRUE(Game::Draggable);
  EXPECT_EQ(Game::heroAtk, 5) << "a new level starts from its own attack";
  EXPECT_FALSE(Cleared(0, 0));
  EXPECT_FALSE(Game::preSlot);
  h.AdvanceMs(3000);
  EXPECT_EQ(Game::heroAtk, 5) << "the old move never resumes";
  Drop(0, 0);
  h.AdvanceMs(3000);
  EXPECT_EQ(Game::heroAtk, 8);
  Drop(0, 1);
  h.AdvanceMs(3000);
  EXPECT_TRUE(Won());
}

TEST_F(GameTest, ACleredFloorDoesNothingAndTheTowerGrowsFromATallTower) {
  Play(MakeLevel(5, {{{{EnemyType::Gold, 1}}, {{EnemyType::Gold, 1}}, {{EnemyType::Gold, 1}}}}));
  platform::Element* heroTower = Game::heroSlot->Parent();
  const size_t floorsBefore = heroTower->ChildCount();
  Drop(0, 0);
  h.AdvanceMs(1500);
  EXPECT_TRUE(Cleared(0, 0));
  EXPECT_EQ(heroTower->ChildCount(), floorsBefore) << "no growth on the first move";
  Drop(0, 0);  // a cleared floor: accepted, nothing happens
  h.AdvanceMs(1500);
  EXPECT_EQ(heroTower->ChildCount(), floorsBefore);
  Drop(0, 1);
  h.AdvanceMs(100);
  EXPECT_EQ(heroTower->ChildCount(), floorsBefore + 1) << "the floor he left is added to his tower";
  h.AdvanceMs(200);
  EXPECT_FALSE(Floor(0, 0)->ActiveSelf()) << "and hidden on his enemy's after 250 ms";
}

TEST_F(GameTest, ADropDuringTheGrowthWaitIsRefused) {
  Play(MakeLevel(5, {{{{EnemyType::Gold, 1}}, {{EnemyType::Gold, 1}}, {{EnemyType::Gold, 1}}}}));
  Drop(0, 0);
  h.AdvanceMs(1500);
  // Drop on slot 1 and, within the 250 ms growth wait, on slot 2.
  platform::Element* hero = Hero();
  h.backend.QueuePointer({platform::PointerInput::Down, 0, h.ScreenCenter(*hero)});
  h.backend.QueuePointer({platform::PointerInput::Move, 0, h.ScreenCenter(*Floor(0, 1))});
  h.backend.QueuePointer({platform::PointerInput::Up, 0, h.ScreenCenter(*Floor(0, 1))});
  h.Frames(3);
  ASSERT_TRUE(Game::SequenceRunning());
  EXPECT_EQ(Game::CurrentSlot, 1);
  h.Drag(h.ScreenCenter(*Hero()), h.ScreenCenter(*Floor(0, 2)), 2);
  EXPECT_EQ(Game::CurrentSlot, 1) << "the second drop must not start another sequence";
  // The refused drop leaves the hero standing on the floor of the move under way, at its
  // spawn point, with no floor lit.
  EXPECT_EQ(Hero()->Parent(), Floor(0, 1));
  const platform::Vec2 spawn = Floor(0, 1)->Find("SpawnPoint")->Rect().anchoredPosition;
  EXPECT_EQ(Hero()->Rect().anchoredPosition, spawn);
  for (int s = 0; s < 3; ++s) EXPECT_FALSE(Floor(0, s)->Find("Selected")->ActiveSelf()) << s;
  h.AdvanceMs(2000);
  EXPECT_TRUE(Cleared(0, 1));
  EXPECT_FALSE(Cleared(0, 2));
  EXPECT_EQ(Hero()->Parent(), Floor(0, 1));
}

// A drop nowhere slides the hero back to where he stood: his element is back at once (a move
// starts from there), his picture follows within 0.2 s, and no floor stays lit.
TEST_F(GameTest, ARefusedDropSlidesTheHeroBack) {
  Play(MakeLevel(5, {{{{EnemyType::Gold, 1}}, {{EnemyType::Lock, 0}, {EnemyType::Gold, 1}}}}));
  platform::Element* hero = Hero();
  platform::Element* home = hero->Parent();
  const platform::Vec2 spawn = hero->Rect().anchoredPosition;
  platform::Element* picture = hero->Find("Player");
  const platform::Vec3 rest = picture->LocalPosition();
  struct Case {
    const char* what;
    platform::Vec2 to;
  };
  // Over the sky above the towers, and over a locked floor without a key (lit on the way).
  const Case cases[] = {{"the sky", {540, 1800}}, {"a locked floor", h.ScreenCenter(*Floor(0, 1))}};
  for (const Case& c : cases) {
    h.Drag(h.ScreenCenter(*hero), c.to, 6);
    EXPECT_EQ(hero->Parent(), home) << c.what;
    EXPECT_EQ(hero->Rect().anchoredPosition, spawn) << c.what;
    EXPECT_GT((picture->LocalPosition() - rest).XY().Length(), 1.0f)
        << c.what << ": the picture slides back rather than jumping";
    EXPECT_FALSE(Floor(0, 1)->Find("Selected")->ActiveSelf()) << c.what;
    h.AdvanceMs(250);
    EXPECT_LT((picture->LocalPosition() - rest).XY().Length(), 0.01f) << c.what;
    EXPECT_EQ(Game::CurrentTower, -1) << c.what;
  }
}

// A tower without floors has nothing left to clear: the level is won once the others are.
TEST_F(GameTest, AnEnemyTowerWithoutFloorsCountsAsCleared) {
  game::Level level = MakeLevel(5, {{{{EnemyType::Gold, 1}}}});
  level.towers.insert(level.towers.begin(), game::Tower{});
  Play(level);
  Drop(1, 0);
  h.AdvanceMs(2600);
  EXPECT_TRUE(Won());
}

TEST_F(GameTest, ClearingATowerPansTheCameraEvenWithTowersLeft) {
  Play(MakeLevel(5, {{{{EnemyType::Gold, 1}}}, {{{EnemyType::Gold, 1}}}}));
  platform::log::LogCapture log;
  Drop(0, 0);
  h.AdvanceMs(2200);
  EXPECT_TRUE(log.Contains("移动摄像头"));
  EXPECT_NEAR(platform::Camera::Main()->Position().x, 5.0f, 1e-3);
  EXPECT_FALSE(Won());
}

TEST_F(GameTest, ActionsSkipAddHpReloadHome) {
  Play(MakeLevel(10, {{{{EnemyType::Monster1, 50}}}}));
  // Without an ad service no video is ready: the fetch indicators show, the buttons do nothing.
  h.Frames(1);
  EXPECT_TRUE(h.Visible("UI/SkipButton/Fetch"));
  h.Click("UI/AddHpButton");
  EXPECT_EQ(Game::heroAtk, 10);
  h.Click("UI/HomeButton");
  h.AdvanceMs(1100);
  EXPECT_EQ(h.ActiveScreen(), game::ScreenId::Home);
}

// Whether two elements' rectangles meet on the screen.
bool Overlap(const platform::Element& a, const platform::Element& b) {
  auto box = [](const platform::Element& e) {
    const platform::Affine2 m = platform::ElementToScreen(e);
    const platform::Rect r = e.LocalRect();
    const platform::Vec2 p = m.Apply({r.x, r.y}), q = m.Apply({r.x + r.w, r.y + r.h});
    return platform::Rect{std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x),
                          std::abs(q.y - p.y)};
  };
  const platform::Rect x = box(a), y = box(b);
  return x.x < y.x + y.w && y.x < x.x + x.w && x.y < y.y + y.h && y.y < x.y + x.h;
}

TEST_F(GameTest, TheTutorialWaitsForTheDropThenItsButtonStartsTheMove) {
  PlayAt(1, MakeLevel(5, {{{{EnemyType::Monster1, 2}}}}));
  EXPECT_TRUE(h.Visible("UI/Tutorial/GuideGO/Round1"));
  // The hand goes from the hero to his first floor, and the arrow leaves his number clear.
  const platform::Element* hand = h.Find("UI/Tutorial/GuideGO/Round1/Start");
  EXPECT_TRUE(Overlap(*hand, *Hero())) << "the hand starts on the hero";
  EXPECT_TRUE(Overlap(*h.Find("UI/Tutorial/GuideGO/Round1/End"), *Floor(0, 0)));
  EXPECT_FALSE(Overlap(*h.Find("UI/Tutorial/GuideGO/Round1/Arrow"), *Hero()->Find("Player/GUI")));
  EXPECT_FALSE(h.Visible("UI/Tutorial/GuideGO/Round2"));
  const float fill = h.Fill("UI/Tutorial/GuideGO/Round1/Arrow");
  h.AdvanceMs(500);
  EXPECT_NE(h.Fill("UI/Tutorial/GuideGO/Round1/Arrow"), fill) << "the arrow fills";
  Drop(0, 0);
  EXPECT_EQ(Game::CurrentTower, 0);
  EXPECT_FALSE(Game::SequenceRunning()) << "in level 1 the drop alone starts nothing";
  h.AdvanceMs(20);
  EXPECT_FALSE(h.Visible("UI/Tutorial/GuideGO/Round1"));
  EXPECT_TRUE(h.Visible("UI/Tutorial/GuideGO/Round2"));
  h.Click("UI/Tutorial/GuideGO/Round2/Continue");
  EXPECT_FALSE(h.Visible("UI/Tutorial/GuideGO"));
  h.AdvanceMs(3000);
  EXPECT_TRUE(Won());
}

TEST_F(GameTest, TheTutorialStaysHiddenAfterLevelOne) {
  Play(MakeLevel(5, {{{{EnemyType::Monster1, 2}}}}));
  EXPECT_FALSE(h.Visible("UI/Tutorial/GuideGO"));
}

TEST_F(GameTest, ANewSkinShowsOnEveryHeroAtOnce) {
  Play(MakeLevel(5, {{{{EnemyType::Monster1, 2}}}}));
  auto renderers = game::UtilHelper::FindObjectsOfTypeAll<game::HeroRenderer>();
  ASSERT_FALSE(renderers.empty());
  auto* picture = renderers[0]->skeletonGraphic.Get();
  const int builds = picture->Builds();
  Player::Instance().SetCurSkinId(3);
  EXPECT_EQ(picture->SkinName(), "captain3");
  EXPECT_EQ(picture->CurrentAnimation(), "idle");
  EXPECT_GT(picture->Builds(), builds);
  const int afterSwitch = picture->Builds();
  Player::Instance().SetCurSkinId(3);
  h.Frames(2);
  EXPECT_EQ(picture->Builds(), afterSwitch) << "the skin already worn is not reloaded";
}

}  // namespace
