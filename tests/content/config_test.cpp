/*
 * Loads Config from JSON and checks the records, the log lines and the retry after a failure. The
 * loaded config is shared by the whole process, so both fixtures reset it before and after each
 * test. ConfigAssetTest writes a config.json into a temporary assets folder, and the first
 * Config::Instance call after that reads it. ShippedConfigTest loads the real asset and checks it
 * against the hero data and the picture files it names.
 */
#include "content/config.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "support/harness.h"
#include "support/scratch_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using LogLevel = platform::log::Level;
using platform::log::LogCapture;

constexpr const char* NOT_FOUND = "Unable to load Config from Resources/Config.asset";

// Counts lines, not occurrences: a line that holds the text twice adds one.
int Count(const LogCapture& log, std::string_view text) {
  int n = 0;
  for (const auto& line : log.Lines()) n += line.text.find(text) != std::string::npos;
  return n;
}

// An engine whose assets folder is a temporary one holding only the test's config.json.
class ConfigAssetTest : public ::testing::Test {
 protected:
  // Runs after dir_ and h are built and drops any config an earlier test left loaded. The
  // destructor resets again while the folder still exists.
  ConfigAssetTest() { Config::ResetForTests(); }
  ~ConfigAssetTest() override { Config::ResetForTests(); }

  void WriteConfig(const std::string& text) { dir_.Write("config.json", text); }
  // fs::remove returns false for a file that is not there, so this also works before anything was
  // written.
  void RemoveConfig() { fs::remove(dir_ / "config.json"); }

  // Must stay declared before h: members are built in this order, and h takes its assets path from
  // dir_. Destruction runs the other way, so the harness goes before its folder.
  harness::ScratchDir dir_{"config"};
  harness::Harness h{harness::Options().Assets(dir_.Path())};
};

TEST(ConfigRecordTest, NewRecordHoldsTheEconomyDefaults) {
  const Config c;
  EXPECT_FALSE(c.debug);
  EXPECT_EQ(c.playerInitCoin, 500);
  EXPECT_EQ(c.playerInitSkinId, 1);
  EXPECT_EQ(c.sevenDayRewards, (std::vector<int32_t>{3500, 4000, 4500, 5000, 5500, 6000, 7000}));
  EXPECT_EQ(c.rewardFactor, 2);
  EXPECT_EQ(c.afterLevelShowAd, 0);
  EXPECT_EQ(c.adInterval, 0);
}

TEST_F(ConfigAssetTest, LoadsOnceAndReadsEveryRecord) {
  // Numbers in the asset become enum values: skin type 2 reads as Achievement, level type 3 as
  // CollectGold, enemy types 31 and 38 as Monster12 and Monster19. The null picture and the empty
  // slot object show what absent data turns into.
  WriteConfig(R"({"debug": true, "playerInitCoin": 42, "castleImages": ["art/a.svg", null],
    "skins": [{"id": 3, "price": 900, "type": 2, "data": "skeletons/hero.json",
               "skinName": "captain3"}],
    "quests": [{"id": 11, "info": "击败2只河童", "bonus": 1000, "requirement": 2,
                "questImg": "art/occupants/kappa.svg"}],
    "levels": [{"type": 3, "layoutTemplate": "levels/1.json", "heroAtk": 12, "towers": [
      {"slots": [{"enemies": [{"type": 31, "atk": 5}, {"type": 38, "atk": -2}]}, {}]}]}]})");
  LogCapture log;
  const Config* c = Config::Instance();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Config::Instance(), c);
  // The changed file must go unseen: 42 stays, and one success line after three Instance calls
  // shows a single load.
  WriteConfig(R"({"playerInitCoin": 7})");
  EXPECT_EQ(Config::Instance()->playerInitCoin, 42) << "read once per process";
  EXPECT_EQ(Count(log, "Successfully inited config"), 1);
  EXPECT_EQ(Count(log, NOT_FOUND), 0);

  EXPECT_EQ(c->playerInitSkinId, 1) << "a member the asset lacks keeps the record's default";
  EXPECT_EQ(c->castleImages, (std::vector<platform::PictureRef>{{"art/a.svg"}, {""}}));
  ASSERT_EQ(c->skins.size(), 1u);
  EXPECT_EQ(c->skins[0].type, SkinType::Achievement);
  EXPECT_EQ(c->skins[0].data.path, "skeletons/hero.json");
  EXPECT_EQ(c->skins[0].skinName, "captain3");
  ASSERT_EQ(c->quests.size(), 1u);
  EXPECT_EQ(c->quests[0].info, "击败2只河童");
  EXPECT_EQ(c->quests[0].questImg.path, "art/occupants/kappa.svg");
  ASSERT_EQ(c->levels.size(), 1u);
  const Level& level = c->levels[0];
  EXPECT_EQ(level.type, LevelType::CollectGold);
  EXPECT_EQ(level.layoutTemplate.path, "levels/1.json");
  EXPECT_EQ(level.heroAtk, 12);
  ASSERT_EQ(level.towers.size(), 1u);
  ASSERT_EQ(level.towers[0].slots.size(), 2u);
  const auto& enemies = level.towers[0].slots[0].enemies;
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies[0].type, EnemyType::Monster12);
  EXPECT_EQ(enemies[1].type, EnemyType::Monster19);
  EXPECT_EQ(enemies[1].atk, -2);
  EXPECT_TRUE(level.towers[0].slots[1].enemies.empty());
}

TEST_F(ConfigAssetTest, NoSuccessLineWithoutDebug) {
  WriteConfig(R"({"debug": false})");
  LogCapture log;
  ASSERT_NE(Config::Instance(), nullptr);
  EXPECT_EQ(Count(log, "Successfully inited config"), 0);
}

TEST_F(ConfigAssetTest, MissingOrMalformedAssetIsNotFoundOnEveryAccess) {
  struct Case {
    const char* text;  // null: no file
    const char* detail;
  };
  // The cases go from the outside in: no file, broken JSON, wrong root, wrong member, bad nested
  // record. A nested fault is still looked for under its top-level member, so enemy type 39, one
  // past the 38 accepted above, must show up as "Config: levels".
  const Case cases[] = {
      {nullptr, "no file"},
      {R"({"debug": tru)", "is not JSON"},
      {R"([1, 2])", "Config: document: type must be object"},
      {R"({"playerInitCoin": "500"})", "Config: playerInitCoin: type must be number"},
      {R"({"skins": 5})", "Config: skins"},
      {R"({"skins": [{"id": 1, "type": 7}]})", "Config: skins"},
      {R"({"quests": [{"id": 1, "questImg": 3}]})", "Config: quests"},
      {R"({"levels": [{"towers": [{"slots": [{"enemies": [{"type": 39}]}]}]}]})", "Config: levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "no file");
    Config::ResetForTests();
    if (c.text) {
      WriteConfig(c.text);
    } else {
      RemoveConfig();
    }
    LogCapture log;
    // Two calls and two NOT_FOUND lines show that a failure is not remembered. The LogCapture is
    // new in each round, so the counts start at 0.
    EXPECT_EQ(Config::Instance(), nullptr);
    EXPECT_EQ(Config::Instance(), nullptr);
    EXPECT_EQ(Count(log, NOT_FOUND), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, NOT_FOUND));
    EXPECT_GE(Count(log, c.detail), 1) << "the cause is logged too";
  }
  // No reset here: the last round ended in a failure, and the next access alone has to pick up the
  // repaired file.
  WriteConfig(R"({"playerInitCoin": 9})");
  ASSERT_NE(Config::Instance(), nullptr) << "a later access tries again";
  EXPECT_EQ(Config::Instance()->playerInitCoin, 9);
}

// The shipped asset, as the game loads it (no engine: the build's assets folder).
class ShippedConfigTest : public ::testing::Test {
 protected:
  ShippedConfigTest() { Config::ResetForTests(); }
  ~ShippedConfigTest() override { Config::ResetForTests(); }
  static fs::path Assets() { return fs::path(FLOORBOUND_ASSETS_DIR); }
};

TEST_F(ShippedConfigTest, HoldsWhatTheGameExpects) {
  const Config* c = Config::Instance();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->debug);
  EXPECT_EQ(c->playerInitCoin, 500);
  EXPECT_EQ(c->sevenDayRewards, Config().sevenDayRewards);
  EXPECT_EQ(c->rewardFactor, 2);
  // The record's default for both is 0, so these hold only when the asset sets them.
  EXPECT_GT(c->afterLevelShowAd, 0);
  EXPECT_GT(c->adInterval, 0);

  std::set<int32_t> skinIds;
  int achievements = 0;
  // Read once as plain text for the skin search below. If the file can't be opened, hero stays
  // empty and the search fails for each skin.
  std::ifstream heroFile(Assets() / "skeletons/hero.json");
  std::stringstream hero;
  hero << heroFile.rdbuf();
  for (const Skin& skin : c->skins) {
    SCOPED_TRACE(skin.id);
    EXPECT_TRUE(skinIds.insert(skin.id).second) << "skin ids are unique";
    achievements += skin.type == SkinType::Achievement;
    EXPECT_EQ(skin.data.path, "skeletons/hero.json");
    EXPECT_EQ(skin.skinName, "captain" + std::to_string(skin.id));
    // The quotes keep captain1 from being found inside captain10.
    EXPECT_NE(hero.str().find('"' + skin.skinName + '"'), std::string::npos)
        << "the hero data holds the skin";
    if (skin.type == SkinType::Coin && skin.id != c->playerInitSkinId) {
      EXPECT_GT(skin.price, 0);
    }
  }
  EXPECT_GE(c->skins.size(), 10u);
  EXPECT_EQ(achievements, 3);
  EXPECT_TRUE(skinIds.count(c->playerInitSkinId)) << "the starting skin exists";

  std::vector<int32_t> questIds;
  for (const Quest& q : c->quests) {
    SCOPED_TRACE(q.id);
    questIds.push_back(q.id);
    EXPECT_FALSE(q.info.empty());
    EXPECT_GT(q.bonus, 0);
    EXPECT_GT(q.requirement, 0);
    EXPECT_TRUE(fs::exists(Assets() / q.questImg.path)) << q.questImg.path;
  }
  // Compares the ids in file order, so a gap, a duplicate or a swap fails.
  EXPECT_EQ(questIds, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

  // The world map finds a picture for every castle, building and level by name.
  std::set<std::string> pictures;
  for (const platform::PictureRef& p : c->castleImages) {
    EXPECT_TRUE(fs::exists(Assets() / p.path)) << p.path;
    pictures.insert(fs::path(p.path).stem().string());
  }
  for (const char* castle : {"earth", "desert", "iceland", "inferno", "jade", "olympus"})
    for (int building = 1; building <= 7; ++building)
      for (int level = 0; level <= 5; ++level) {
        // Building and level digits are joined with no separator: building 3 at level 5 of earth
        // is earth-35. Six castles, seven buildings and six levels make 252 names that must exist;
        // extra pictures are allowed.
        const std::string name =
            std::string(castle) + "-" + std::to_string(building) + std::to_string(level);
        EXPECT_TRUE(pictures.count(name)) << name;
      }
}

}  // namespace
}  // namespace game
