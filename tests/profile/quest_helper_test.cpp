/*
 * Counts quest progress through QuestHelper and compares two views of it: the records the player
 * holds in memory and those in the stored profile, both flattened to short strings so that order,
 * amounts and the claimed mark are checked together. The store's write counter tells a call that
 * saved from one that did nothing. Tests that count writes bring the player into being before
 * taking their baseline. The last test holds the rank calls to the strictest form of this: no
 * write, and the same stored text.
 */
#include "profile/quest_helper.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "profile/game_test_fixture.h"
#include "profile/rank_helper.h"

namespace game {
namespace {

using platform::Json;

class QuestHelperTest : public test::GameTest {
 protected:
  /// The records as "id:progress[:claimed]" in order.
  static std::vector<std::string> Records() {
    std::vector<std::string> out;
    for (const QuestProgress& q : Player::Instance().questProgress)
      out.push_back(std::to_string(q.questId) + ":" + std::to_string(q.progress) +
                    (q.claimed ? ":claimed" : ""));
    return out;
  }
  std::vector<std::string> StoredRecords() {
    std::vector<std::string> out;
    const Json stored = StoredProfile();
    // dump() writes the numbers as plain digits, so these strings take the same form as those of
    // Records() and one expected list serves both.
    for (const Json& q : stored["questProgress"])
      out.push_back(q["questId"].dump() + ":" + q["progress"].dump() +
                    (q["claimed"].get<bool>() ? ":claimed" : ""));
    return out;
  }
};

TEST_F(QuestHelperTest, KillQuestsMapMonstersToQuestsFourToEleven) {
  const std::vector<std::pair<EnemyType, int32_t>> expected{
      {EnemyType::Monster1, 4},   {EnemyType::Monster3, 5}, {EnemyType::Monster7, 6},
      {EnemyType::Monster8, 7},   {EnemyType::Monster9, 8}, {EnemyType::Monster12, 9},
      {EnemyType::Monster11, 10}, {EnemyType::Kappa, 11}};
  EXPECT_EQ(QuestHelper::KillQuests(), expected);
  EXPECT_EQ(QuestHelper::GetQuest(EnemyType::Monster12)->id, 9);
  EXPECT_EQ(QuestHelper::GetQuest(EnemyType::Gold), nullptr);
}

TEST_F(QuestHelperTest, DefeatsCountForTheirKindsQuestInTheOrderFirstReached) {
  // Fetched before the baseline, so that a write made while the profile is first set up is not
  // counted against the ignored kinds.
  Player::Instance();
  const int writesBefore = store.writes;
  for (EnemyType ignored :
       {EnemyType::Monster2, EnemyType::Gold, EnemyType::Princess, EnemyType::Monster19})
    QuestHelper::AddProgress(ignored, 1);
  EXPECT_EQ(store.writes, writesBefore) << "ignored kinds save nothing";
  EXPECT_TRUE(Records().empty());

  QuestHelper::AddProgress(EnemyType::Kappa, 1);
  QuestHelper::AddProgress(EnemyType::Monster11, 1);
  QuestHelper::AddProgress(EnemyType::Kappa, 1);
  QuestHelper::AddProgress(EnemyType::Monster12, 1);
  QuestHelper::AddProgress(EnemyType::Monster1, 1);
  EXPECT_EQ(store.writes, writesBefore + 5) << "each defeat is saved";
  // Kappa belongs to quest 11 and comes first, so "11:2" leads; its second defeat adds to that
  // record instead of appending another. Sorting by id would give 4, 9, 10, 11 and fail.
  const std::vector<std::string> expected{"11:2", "10:1", "9:1", "4:1"};
  EXPECT_EQ(Records(), expected);
  EXPECT_EQ(StoredRecords(), expected);
}

TEST_F(QuestHelperTest, WonLevelsAdvanceTheThreeLevelQuestsTogether) {
  QuestHelper::AddLevelQuestProgress();
  EXPECT_EQ(StoredRecords(), (std::vector<std::string>{"1:1", "2:1", "3:1"}));
  QuestHelper::AddProgress(EnemyType::Monster3, 1);
  QuestHelper::AddLevelQuestProgress();
  // Quest 5 was reached after the level quests, so its record stays last when those three go from
  // 1 to 2 in place.
  EXPECT_EQ(StoredRecords(), (std::vector<std::string>{"1:2", "2:2", "3:2", "5:1"}));
  QuestHelper::ClearProgress();
  EXPECT_TRUE(StoredRecords().empty());
  QuestHelper::AddLevelQuestProgress();
  EXPECT_EQ(StoredRecords(), (std::vector<std::string>{"1:1", "2:1", "3:1"}));
}

TEST_F(QuestHelperTest, ZeroProgressCreatesAMissingRecordAndClaimedQuestsCountOn) {
  QuestHelper::AddProgress(5, 0);
  EXPECT_EQ(StoredRecords(), std::vector<std::string>{"5:0"});
  QuestHelper::AddProgress(5, 4);
  // Set in memory only. The next AddProgress saves the profile, which is how the mark reaches the
  // stored record.
  Player::Instance().questProgress[0].claimed = true;
  const int writesBefore = store.writes;
  QuestHelper::AddProgress(5, 0);
  QuestHelper::AddProgress(5, 3);  // no cap at the requirement
  // Adding 0 to an existing record still saves, so both calls count. The progress runs 0 + 4 + 0 +
  // 3 = 7.
  EXPECT_EQ(store.writes, writesBefore + 2);
  EXPECT_EQ(StoredRecords(), std::vector<std::string>{"5:7:claimed"});
}

TEST_F(QuestHelperTest, UndefinedQuestIsLoggedAndCountsForNothing) {
  Player::Instance();
  const int writesBefore = store.writes;
  platform::log::LogCapture log;
  QuestHelper::AddProgress(12, 1);
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "No quest with id 12"));
  EXPECT_EQ(store.writes, writesBefore);
  EXPECT_TRUE(Records().empty());
}

TEST_F(QuestHelperTest, RankServiceChangesNothing) {
  for (const char* name : {"", "小明"}) {
    Player& p = Player::Instance();
    p.name = name;
    Player::Save();
    // The whole text is kept, so a change to any field of the profile would show, not just one to
    // the name.
    const std::string before = *h.Stored("player_data");
    const int writesBefore = store.writes;
    RankHelper::UpdateRank();
    RankHelper::SubmitScore(100);
    EXPECT_EQ(store.writes, writesBefore);
    EXPECT_EQ(*h.Stored("player_data"), before);
    EXPECT_EQ(p.name, name);
  }
}

}  // namespace
}  // namespace game
