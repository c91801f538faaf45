/*
 * Breaks a sound profile in one way at a time, stores it, lets Player::Instance() read it, and
 * compares what is then in memory and in the store with the repair that is expected. The current
 * profile, the notices and the save guard are reached through static calls, so the tests clear
 * them around their work, and a profile must be stored before Player::Instance() is first asked
 * for it. Further tests take values that sit right at their limits, which must pass unchanged, and
 * counters that would overflow. The last fixture repeats the broken level number on the real level
 * screen.
 */
#include "profile/profile_repair.h"

#include <climits>
#include <functional>

#include <gtest/gtest.h>

#include "content/config.h"
#include "content/screen_id.h"
#include "level/game.h"
#include "platform/log/log.h"
#include "profile/game_test_fixture.h"
#include "profile/notice_helper.h"
#include "profile/player.h"
#include "profile/quest_helper.h"
#include "profile/save_guard.h"

namespace game {
namespace {

using platform::Json;

// A stored profile as a player or another build may leave it: read, repaired into the ranges
// the screens rely on, saved, with the original kept under a backup key.
class ProfileRepairTest : public test::GameTest {
 protected:
  // Cleared before the test as well as after it, because this state is static: a notice or a
  // pending save left by another test would change what is checked here.
  ProfileRepairTest() {
    NoticeHelper::ClearAll();
    SaveGuard::Reset();
  }
  ~ProfileRepairTest() override {
    NoticeHelper::ClearAll();
    SaveGuard::Reset();
  }

  /// A sound profile with progress in every member.
  static Json Played() {
    // Starts from a new profile, so members not set below keep their starting values. The values
    // set here have to lie inside the repair limits, because the cases expect them to come back
    // untouched.
    Json doc = Player();
    doc["id"] = "a1";
    doc["curLevelIndex"] = 12;
    doc["claimDailyRewardIndex"] = 3;
    doc["curSkinId"] = 2;
    doc["ownedSkinId"] = {1, 2};
    doc["completedAchievementId"] = {0, 4};
    doc["world"]["castles"][1]["buildings"][6]["index"] = 4;
    doc["questProgress"] = Json::parse(R"([{"questId":4,"progress":2,"claimed":true}])");
    doc["coin"] = 1234;
    return doc;
  }
};

TEST_F(ProfileRepairTest, ImpossibleValuesAreRepairedOnReadSavedAndTheOriginalKept) {
  struct Case {
    const char* name;
    std::function<void(Json&)> breaks;
    // Applied to a second, fresh copy from Played(), not to the broken document, so it has to
    // restate a change that the repair leaves in place.
    std::function<void(Json&)> repaired;  // what the sound profile becomes
  };
  // Takes a list of any length, although a repaired castle has seven buildings; the case of the
  // short castle passes three levels on purpose.
  auto seven = [](std::initializer_list<int> levels) {
    Json buildings = Json::array();
    for (int level : levels) buildings.push_back({{"index", level}});
    return buildings;
  };
  const Case cases[] = {
      {"level 0", [](Json& d) { d["curLevelIndex"] = 0; }, [](Json& d) { d["curLevelIndex"] = 1; }},
      {"level -5", [](Json& d) { d["curLevelIndex"] = -5; },
       [](Json& d) { d["curLevelIndex"] = 1; }},
      {"negative coins", [](Json& d) { d["coin"] = -2147483599; }, [](Json& d) { d["coin"] = 0; }},
      {"a worn skin that does not exist",
       [](Json& d) {
         // Skin 99 is put in the owned list too, so a check of ownership alone would accept it.
         // The repair must drop it from the list, which leaves {1, 2}, and put on skin 1.
         d["curSkinId"] = 99;
         d["ownedSkinId"] = {1, 2, 99};
       },
       [](Json& d) { d["curSkinId"] = 1; }},
      {"a worn skin that is not owned", [](Json& d) { d["ownedSkinId"] = {1}; },
       [](Json& d) {
         // The sound profile wears skin 2. With just skin 1 owned, the worn skin changes to match
         // the list, and the list is not extended to match the worn skin.
         d["curSkinId"] = 1;
         d["ownedSkinId"] = {1};
       }},
      {"no owned skin", [](Json& d) { d["ownedSkinId"] = Json::array(); },
       [](Json& d) {
         // An empty list gains skin 1, so that the skin put on as the fallback is also an owned
         // one.
         d["curSkinId"] = 1;
         d["ownedSkinId"] = {1};
       }},
      {"sign-in index 9", [](Json& d) { d["claimDailyRewardIndex"] = 9; },
       [](Json& d) { d["claimDailyRewardIndex"] = 0; }},
      {"sign-in index -1", [](Json& d) { d["claimDailyRewardIndex"] = -1; },
       [](Json& d) { d["claimDailyRewardIndex"] = 0; }},
      {"six castles of eight buildings",
       [&](Json& d) {
         // The eighth building is cut off and the first seven keep their levels, so the expected
         // profile is the sound one without changes.
         for (Json& castle : d["world"]["castles"]) castle["buildings"].push_back({{"index", 3}});
       },
       [](Json&) {}},
      {"a castle of three buildings",
       [&](Json& d) {
         d["world"]["castles"][1]["buildings"] = seven({5, 2, 1});
       },
       [&](Json& d) {
         // Missing buildings are added at the end with level 0; the levels 5, 2 and 1 keep their
         // places.
         d["world"]["castles"][1]["buildings"] = seven({5, 2, 1, 0, 0, 0, 0});
       }},
      {"building levels out of 0 to 5",
       [&](Json& d) {
         d["world"]["castles"][1]["buildings"] = seven({9, -1, 5, 0, 0, 0, 4});
       },
       [&](Json& d) {
         // Levels are moved to the nearest limit rather than reset: 9 becomes 5 and -1 becomes 0,
         // while the neighbours stay as they were.
         d["world"]["castles"][1]["buildings"] = seven({5, 0, 5, 0, 0, 0, 4});
       }},
      {"five castles, one unknown",
       [](Json& d) {
         // After the erase, index 0 is the castle that was at index 1, the one with a building at
         // level 4. Renaming it makes two castles missing: the erased one and this one.
         d["world"]["castles"].erase(0);
         d["world"]["castles"][0]["name"] = "atlantis";
       },
       [&](Json& d) {
         // Both castles return at their usual positions with starting values. Played() has
         // building progress in castle 1 alone, so that is the one place where the expected
         // profile differs.
         d["world"]["castles"][1]["buildings"] = seven({0, 0, 0, 0, 0, 0, 0});
       }},
      {"quest records of undefined or repeated quests, negative progress",
       [](Json& d) {
         d["questProgress"] = Json::parse(R"([{"questId":4,"progress":2,"claimed":true},
             {"questId":77,"progress":5,"claimed":false},{"questId":4,"progress":9,"claimed":false},
             {"questId":2,"progress":-3,"claimed":false}])");
       },
       [](Json& d) {
         // The first record of quest 4 wins over the later one with progress 9, quest 77 is
         // dropped, and quest 2 stays with -3 raised to 0.
         d["questProgress"] = Json::parse(R"([{"questId":4,"progress":2,"claimed":true},
             {"questId":2,"progress":0,"claimed":false}])");
       }},
      {"achievement indices out of 0 to 9 and repeated",
       [](Json& d) {
         d["completedAchievementId"] = {0, 4, 12, 4, -1};
       },
       [](Json& d) {
         // Indices out of range are dropped, not moved to a limit: 12 does not turn into 9, nor -1
         // into 0. The second 4 goes as well.
         d["completedAchievementId"] = {0, 4};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, Player::Instance() would hand back the profile of the case before and not read
    // the store.
    Player::ForgetCurrent();
    NoticeHelper::ClearAll();
    // Removes the backup made by the case before, so that the count of one backup key below holds
    // for this case.
    h.store.RemoveAll();
    Json stored = Played();
    c.breaks(stored);
    StoreProfile(stored);
    // Opened just before the first read, so the count of log lines below covers this repair.
    platform::log::LogCapture log;
    const Player& p = Player::Instance();

    Json expected = Played();
    c.repaired(expected);
    // The whole document is compared, so a repair that touches a member outside its case fails
    // too.
    EXPECT_EQ(Json(p), expected);
    EXPECT_EQ(StoredProfile(), expected) << "the repaired profile is saved";
    // Fatal on failure, because the next check takes the first key of this list.
    ASSERT_EQ(BackupKeys().size(), 1u);
    EXPECT_EQ(Json::parse(*h.Stored(BackupKeys()[0])), stored) << "the original is kept";
    int lines = 0;
    for (const platform::log::LogLine& line : log.Lines())
      if (line.text.find("impossible values") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << "logged once";
    EXPECT_TRUE(NoticeHelper::Showing("profile")) << "the player is told";
  }
}

TEST_F(ProfileRepairTest, ASoundProfileNearTheLimitsIsReadAsStored) {
  Json doc = Played();
  // This is INT_MAX - 50: a large balance is no reason for a repair.
  doc["coin"] = 2147483597;
  doc["curLevelIndex"] = INT_MAX;
  doc["claimDailyRewardIndex"] = 6;
  doc["world"]["castles"][5]["buildings"][6]["index"] = 5;
  StoreProfile(doc);
  platform::log::LogCapture log;
  EXPECT_EQ(Json(Player::Instance()), doc);
  // A profile that needs no repair must not be written back on reading.
  EXPECT_EQ(store.writes, 0);
  EXPECT_TRUE(BackupKeys().empty());
  EXPECT_FALSE(log.Contains(platform::log::Level::Error, "player profile"));
}

TEST_F(ProfileRepairTest, CountersStopAtTheirLimitInsteadOfWrapping) {
  // Quest 1 already stands at INT_MAX, and quest 4 would pass it by 53 when 100 is added to
  // 2147483600. Both must end at exactly INT_MAX.
  Json doc = Played();
  doc["questProgress"] = Json::parse(R"([{"questId":1,"progress":2147483647,"claimed":false},
      {"questId":4,"progress":2147483600,"claimed":false}])");
  doc["curLevelIndex"] = INT_MAX;
  StoreProfile(doc);
  QuestHelper::AddLevelQuestProgress();
  QuestHelper::AddProgress(4, 100);
  Player& p = Player::Instance();
  EXPECT_EQ(p.questProgress[0].progress, INT_MAX);
  EXPECT_EQ(p.questProgress[1].progress, INT_MAX);
  p.SetCurLevelIndex(0);
  EXPECT_EQ(p.CurLevelIndex(), 1) << "a level number below 1 is never stored";
  // The limit has to hold in the saved profile as well as in memory.
  EXPECT_EQ(StoredProfile()["questProgress"][0]["progress"], INT_MAX);
}

// With the shipped content: a profile whose level number is 0 used to crash the level screen at
// every start (its level data index went below 0).
class ProfileRepairOnScreenTest : public ::testing::Test {
 protected:
  // The member h is built before this body runs, so the static state is reset with the harness in
  // place and before a screen is loaded.
  ProfileRepairOnScreenTest() {
    Player::ForgetCurrent();
    Game::ResetClassState();
    Config::ResetForTests();
  }
  ~ProfileRepairOnScreenTest() override {
    Game::ResetClassState();
    Player::ForgetCurrent();
    NoticeHelper::ClearAll();
  }
  harness::Harness h;
};

TEST_F(ProfileRepairOnScreenTest, TheLevelScreenStartsAtLevelOneFromALevelOfZeroOrBelow) {
  for (int stored : {0, -5, INT_MIN}) {
    SCOPED_TRACE(stored);
    Player::ForgetCurrent();
    Json doc = Player();
    doc["curLevelIndex"] = stored;
    // Written straight to the store, so the level number gets there without passing through
    // SetCurLevelIndex, which would raise it to 1.
    ASSERT_TRUE(h.store.Set("player_data", doc.dump()));
    h.LoadScreen(ScreenId::Level);
    h.AdvanceMs(600);
    EXPECT_TRUE(h.LabelText("UI/Title/Text").starts_with("关卡 1："))
        << h.LabelText("UI/Title/Text");
    EXPECT_EQ(Json::parse(*h.Stored("player_data"))["curLevelIndex"], 1);
    // The loop does not clear notices, so the second and third rounds also check that the same
    // notice is not listed twice.
    EXPECT_EQ(NoticeHelper::Texts(),
              std::vector<std::string>{"存档中有无效数据：已备份原存档并修复"});
  }
}

}  // namespace
}  // namespace game
