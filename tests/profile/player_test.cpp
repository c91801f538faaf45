/*
 * Tests the life of the player profile: created or read by the first Player::Instance(), changed
 * through setters that save at once, repaired when the stored document is damaged, and dropped by
 * Reset. The tests put documents straight into h.store and read them back from there, while the
 * profile writes through the watched `store` around it, which counts and observes its writes.
 * Player::ForgetCurrent() drops the profile in memory, so the next Instance() has to go to the
 * store again.
 */
#include "profile/player.h"

#include <regex>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/ui/label.h"
#include "profile/game_test_fixture.h"
#include "profile/key_helper.h"
#include "profile/storage_helper.h"

namespace game {
namespace {

using platform::Json;

class PlayerTest : public test::GameTest {
 protected:
  /// A sound stored document with values that differ from every default.
  static Json Played() {
    Json doc = Json::parse(R"({"name":"小明","id":"a1","country":"CN","curLevelIndex":7,
      "claimDailyRewardIndex":3,"claimDailyRewardCounts":10,"lastClaimTimeStamp":1700000000,
      "curSkinId":2,"ownedSkinId":[1,2],"completedAchievementId":[0,4],"world":{"castles":[]},
      "questProgress":[{"questId":4,"progress":2,"claimed":true}],
      "lastQuestRefreshTimeStamp":0,
      "preferences":{"vibrate":false,"music":true,"soundEffect":false},"coin":1234})");
    // The empty "world" in the text above holds the member's place: Json keeps insertion order, so
    // assigning to an existing member does not move it to the end.
    doc["world"] = World();
    // One building in the third castle is raised, so a world that was read can be told from a new
    // one.
    doc["world"]["castles"][2]["buildings"][4]["index"] = 3;
    return doc;
  }
};

TEST_F(PlayerTest, NewProfileIsStoredAtOnceWithEveryMemberInOrder) {
  Player& p = Player::Instance();
  const std::string text = *h.Stored("player_data");
  const Json doc = Json::parse(text);
  // Parsing and dumping again gives the same text only if the stored one had no spaces or line
  // breaks between its parts.
  EXPECT_EQ(text, doc.dump()) << "stored compact";
  std::vector<std::string> names;
  for (const auto& [key, value] : doc.items()) names.push_back(key);
  EXPECT_EQ(names, (std::vector<std::string>{"name", "id", "country", "curLevelIndex",
                                             "claimDailyRewardIndex", "claimDailyRewardCounts",
                                             "lastClaimTimeStamp", "curSkinId", "ownedSkinId",
                                             "completedAchievementId", "world", "questProgress",
                                             "lastQuestRefreshTimeStamp", "preferences", "coin"}));
  // The id differs from profile to profile, so its form is checked: a lower-case version 4 UUID,
  // with 4 opening the third group and 8, 9, a or b the fourth.
  EXPECT_TRUE(std::regex_match(doc["id"].get<std::string>(),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                          "[0-9a-f]{12}")))
      << doc["id"];
  // The world is emptied here and compared by itself below, which keeps the expected text short.
  // The id is taken from the document because it cannot be known beforehand.
  Json expected = doc;
  expected["world"] = Json::object();
  EXPECT_EQ(expected.dump(),
            R"({"name":"","id":)" + doc["id"].dump() +
                R"(,"country":"","curLevelIndex":1,"claimDailyRewardIndex":0,)"
                R"("claimDailyRewardCounts":0,"lastClaimTimeStamp":0,"curSkinId":1,)"
                R"("ownedSkinId":[1],"completedAchievementId":[],"world":{},"questProgress":[],)"
                R"("lastQuestRefreshTimeStamp":0,)"
                R"("preferences":{"vibrate":true,"music":true,"soundEffect":true},"coin":500})");
  // Flattens the world into one text, for each castle its name, a colon, its buildings and a
  // space, so that one comparison covers names, order and number of buildings.
  std::string castles;
  for (const Json& castle : doc["world"]["castles"]) {
    castles += castle["name"].get<std::string>() + ":";
    for (const Json& b : castle["buildings"]) castles += b.dump();
    castles += " ";
  }
  const std::string seven = R"({"index":0}{"index":0}{"index":0}{"index":0}{"index":0})"
                            R"({"index":0}{"index":0} )";
  EXPECT_EQ(castles, "earth:" + seven + "desert:" + seven + "iceland:" + seven +
                         "inferno:" + seven + "jade:" + seven + "olympus:" + seven);
  // A second call returns the same object, so a reference taken earlier stays good while the
  // profile is current.
  EXPECT_EQ(&Player::Instance(), &p);
}

TEST_F(PlayerTest, NewProfileTakesCoinsAndSkinFromTheConfiguration) {
  auto config = test::TestConfig();
  config->playerInitCoin = 75;
  config->playerInitSkinId = 2;
  // Has to happen before the first Instance() call, since that is when a new profile takes its
  // starting values.
  Config::SetInstanceForTests(std::move(config));
  const Player& p = Player::Instance();
  EXPECT_EQ(p.Coin(), 75);
  EXPECT_EQ(p.CurSkinId(), 2);
  EXPECT_EQ(p.ownedSkinId, std::vector<int32_t>{2});
}

TEST_F(PlayerTest, SoundDocumentIsReadAsStoredAndNotWrittenBack) {
  Json doc = Played();
  doc.erase("coin");         // a member the document lacks keeps its default
  doc["addedLater"] = true;  // one the profile does not know is ignored
  StoreProfile(doc);
  const std::string before = *h.Stored("player_data");
  const Player& p = Player::Instance();
  // StoreProfile writes to the inner store, past the counter, so zero means that reading the
  // profile caused no write.
  EXPECT_EQ(store.writes, 0);
  EXPECT_EQ(*h.Stored("player_data"), before);
  EXPECT_EQ(p.name, "小明");
  EXPECT_EQ(p.CurLevelIndex(), 7);
  EXPECT_EQ(p.lastClaimTimeStamp, 1700000000);
  EXPECT_EQ(p.world.castles[2].buildings[4].index, 3);
  ASSERT_EQ(p.questProgress.size(), 1u);
  EXPECT_TRUE(p.questProgress[0].claimed);
  EXPECT_FALSE(p.Preferences().Vibrate());
  // The document has no coin member, so the starting amount stands. A missing member is no damage
  // and does not cause a save, in contrast to one of the wrong type.
  EXPECT_EQ(p.Coin(), 500);
}

TEST_F(PlayerTest, BrokenCastlesAreRebuiltAndSavedWithTheRestKept) {
  const std::function<void(Json&)> breaks[] = {
      [](Json& d) { d["world"]["castles"] = Json::array(); },
      [](Json& d) { d["world"]["castles"][5]["buildings"] = Json::array(); },
      [](Json& d) { d["world"]["castles"][0].erase("buildings"); },
  };
  for (size_t i = 0; i < std::size(breaks); ++i) {
    SCOPED_TRACE(i);
    // Without this, the second pass would get the profile of the first one from memory and never
    // read the broken document.
    Player::ForgetCurrent();
    Json doc = Played();
    breaks[i](doc);
    StoreProfile(doc);
    const Player& p = Player::Instance();
    Json expected = Played();
    // The world is replaced as a whole: even when just the last castle is broken, the raised
    // building in the third one goes back to 0. The members outside the world keep their values.
    expected["world"] = World();
    EXPECT_EQ(Json(p), expected);
    EXPECT_EQ(StoredProfile(), expected);
  }
}

TEST_F(PlayerTest, UnreadableDocumentIsKeptAsideAndANewProfileGoesOn) {
  // Two texts that are no JSON, one of them empty, and two that are valid JSON but no object; both
  // kinds are treated alike.
  const char* documents[] = {"{\"coin\": 12", "", "[1, 2]", "\"player\""};
  int n = 0;
  for (const char* text : documents) {
    SCOPED_TRACE(text);
    Player::ForgetCurrent();
    // Clears the backup of the pass before, so that exactly one key can be expected below.
    h.store.RemoveAll();
    ASSERT_TRUE(h.store.Set("player_data", text));
    // The backup's key ends in the clock's seconds, so each pass gets its own. n is already raised
    // when the key is checked, hence the n - 1 there: the first pass sets 1700000000 and expects
    // player_data_corrupt_1700000000.
    clock.Set(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000 + n++)));
    platform::log::LogCapture log;
    Player& p = Player::Instance();
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "player profile"))
        << "an error is logged";
    ASSERT_EQ(BackupKeys().size(), 1u);
    EXPECT_EQ(BackupKeys()[0], "player_data_corrupt_" + std::to_string(1700000000 + n - 1));
    // The backup is the text exactly as it was found, even when that is empty.
    EXPECT_EQ(*h.Stored(BackupKeys()[0]), text);
    EXPECT_EQ(p.CurLevelIndex(), 1);
    EXPECT_EQ(p.Coin(), 500);
    EXPECT_EQ(StoredProfile()["id"], p.id) << "the new profile is saved";
    // The new profile is fully in use after the failure: a later change is saved under the normal
    // key.
    p.SetCoin(640);
    EXPECT_EQ(StoredProfile()["coin"], 640);
  }
}

TEST_F(PlayerTest, BackupsOfTheSameSecondDoNotOverwriteEachOther) {
  for (const char* text : {"first{", "second{"}) {
    Player::ForgetCurrent();
    // In the second pass this overwrites the new profile that the first pass saved, so there is a
    // second unreadable text to put aside.
    ASSERT_TRUE(h.store.Set("player_data", text));
    Player::Instance();
  }
  // The clock is not moved in this test, so both backups fall in second 0. The first keeps the
  // plain key and the second gets _2 added.
  EXPECT_EQ(*h.Stored("player_data_corrupt_0"), "first{");
  EXPECT_EQ(*h.Stored("player_data_corrupt_0_2"), "second{");
}

TEST_F(PlayerTest, WrongTypedMemberGetsItsDefaultAndTheRestIsKept) {
  Json doc = Played();
  doc["coin"] = "lots";
  doc["preferences"]["music"] = 0;
  StoreProfile(doc);
  // Taken before Instance(), which overwrites the document with the repaired one.
  const std::string original = *h.Stored("player_data");
  platform::log::LogCapture log;
  const Player& p = Player::Instance();
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "coin: type must be number"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "preferences.music"));
  Json expected = Played();
  // Each wrong member falls back by itself: coin to the starting 500 and music to true, while
  // vibrate and soundEffect beside it keep their stored false.
  expected["coin"] = 500;
  expected["preferences"]["music"] = true;
  EXPECT_EQ(Json(p), expected);
  EXPECT_EQ(StoredProfile(), expected) << "saved back repaired";
  ASSERT_EQ(BackupKeys().size(), 1u);
  // A repair loses the wrong values, so the document as it was is kept under a backup key, as for
  // an unreadable one.
  EXPECT_EQ(*h.Stored(BackupKeys()[0]), original);
}

// A text member that the parser would refuse makes only that member wrong: the level and
// the coins stay (a name nested 200,000 deep used to crash every start).
TEST_F(PlayerTest, MemberThatCannotBeParsedIsMendedAloneAndTheRestIsKept) {
  // The damage is done to the text, because a Json value could not be built from documents that
  // the parser refuses.
  const std::string played = Played().dump();
  const std::string name = "\"name\":\"小明\"";
  // If dump() wrote the name in another form, find() would return npos and replace() below would
  // throw; this stops the test with a clear message instead.
  ASSERT_NE(played.find(name), std::string::npos);
  auto withName = [&](const std::string& value) {
    std::string text = played;
    // replace() returns a reference to the local text, but the lambda's deduced return type is a
    // plain std::string, so the caller gets a copy.
    return text.replace(text.find(name), name.size(), "\"name\":" + value);
  };
  const struct {
    std::string text;
    const char* problem;
    // What is left of the name: nothing when the deep value is dropped, one U+FFFD for each of the
    // three bad bytes, and the tab itself, since escaping changes how it is written and not its
    // value.
    const char* repairedName;
  } cases[] = {
      {withName(std::string(200000, '[') + std::string(200000, ']')),
       "name: nested deeper than 256 levels", ""},
      {withName("\"小\xff\xc0\xaf明\""), "name: bytes that are not UTF-8",
       "小\uFFFD\uFFFD\uFFFD明"},
      {withName("\"小\t明\""), "name: control characters are escaped", "小\t明"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    Player::ForgetCurrent();
    h.store.RemoveAll();
    ASSERT_TRUE(h.store.Set("player_data", c.text));
    platform::log::LogCapture log;
    const Player& p = Player::Instance();
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, c.problem));
    Json expected = Played();
    expected["name"] = c.repairedName;
    EXPECT_EQ(Json(p), expected);
    EXPECT_EQ(StoredProfile(), expected) << "saved back repaired";
    ASSERT_EQ(BackupKeys().size(), 1u);
    // The backup has the bytes from before the mending, so what the repair replaced or dropped can
    // still be found there.
    EXPECT_EQ(*h.Stored(BackupKeys()[0]), c.text);
  }
}

// Past the last of the seven days the index starts again at 0 and is not a remainder: 8 gives 0,
// not 1. The count goes up by one with each write, also when the index written is the one already
// there, so the five cases on one profile end at 5.
TEST_F(PlayerTest, SignInIndexWrapsAtTheNumberOfDaysAndEveryWriteCounts) {
  struct Case {
    int32_t written;
    int32_t stored;
  };
  const Case cases[] = {{1, 1}, {6, 6}, {7, 0}, {0, 0}, {8, 0}};
  Player& p = Player::Instance();
  int32_t counts = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    p.SetClaimDailyRewardIndex(c.written);
    ++counts;
    EXPECT_EQ(p.ClaimDailyRewardIndex(), c.stored);
    EXPECT_EQ(StoredProfile()["claimDailyRewardIndex"], c.stored);
    EXPECT_EQ(StoredProfile()["claimDailyRewardCounts"], counts);
  }
}

TEST_F(PlayerTest, SettersRefreshTheScreenHiddenPartsIncludedBeforeSaving) {
  // Both the shop and the settings panel are inactive, so the refresh has to reach labels and
  // images that are not on screen.
  h.LoadDesignJson(test::CanvasScreen(
      {{{"name", "Shop"}, {"active", false}, {"children", {test::CoinLabel("Coins", true)}}},
       test::SettingsPanel("Settings", false)}));
  Player& p = Player::Instance();
  int skinSeen = 0;
  int claimRefreshes = 0;
  // The handlers are kept outside the profile, under the key "test", and capture locals of this
  // function by reference, so they have to be removed before it returns.
  Player::OnCurSkinChanged.Set("test", [&](int32_t id) { skinSeen = id; });
  Player::OnClaimUIChanged.Set("test", [&] { ++claimRefreshes; });

  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<std::string()> shown;  // what the screen shows
    std::string expected;
  };
  // The order matters: the last two cases share the counter claimRefreshes, so they expect 1 and
  // then 2.
  const Case cases[] = {
      {"Coin", [&] { p.SetCoin(1234); }, [&] { return h.LabelText("Canvas/Shop/Coins"); }, "1234"},
      {"Music", [&] { p.Preferences().SetMusic(false); },
       [&] {
         // The names of the active images are joined, so "off" also proves that "On" is hidden;
         // with both active the text would be "onoff".
         return std::string(h.Find("Canvas/Settings/Music/On")->ActiveSelf() ? "on" : "") +
                (h.Find("Canvas/Settings/Music/Off")->ActiveSelf() ? "off" : "");
       },
       "off"},
      {"CurSkinId", [&] { p.SetCurSkinId(2); }, [&] { return std::to_string(skinSeen); }, "2"},
      {"ClaimDailyRewardIndex", [&] { p.SetClaimDailyRewardIndex(3); },
       [&] { return std::to_string(claimRefreshes); }, "1"},
      {"LastClaimTimeStamp", [&] { p.SetLastClaimTimeStamp(99); },
       [&] { return std::to_string(claimRefreshes); }, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = *h.Stored("player_data");
    std::vector<std::string> shownAtSave;
    // Runs inside the setter, just before the new document reaches the store. It records what the
    // screen shows at that moment, and the stored text must still be the old one.
    store.beforeSet = [&](std::string_view key, std::string_view) {
      if (key != "player_data") return;
      shownAtSave.push_back(c.shown());
      EXPECT_EQ(*h.Stored("player_data"), before) << "the save comes after the refresh";
    };
    c.change();
    // The hook refers to locals of this pass, so it is taken off before they go out of scope.
    store.beforeSet = nullptr;
    // The list has one entry for each save, so a setter that saves twice fails here even if the
    // screen was right both times.
    EXPECT_EQ(shownAtSave, std::vector<std::string>{c.expected}) << "one save, after the refresh";
    EXPECT_NE(*h.Stored("player_data"), before);
  }
  EXPECT_EQ(StoredProfile()["coin"], 1234);
  EXPECT_EQ(StoredProfile()["preferences"]["music"], false);
  EXPECT_EQ(StoredProfile()["curSkinId"], 2);
  EXPECT_EQ(StoredProfile()["lastClaimTimeStamp"], 99);
  Player::OnCurSkinChanged.Remove("test");
  Player::OnClaimUIChanged.Remove("test");
}

TEST_F(PlayerTest, PreferencesCopyWritesBackThroughTheProfile) {
  // A copy and not a reference; the setter on it still has to change the current profile and save
  // it, which the next lines check through a fresh read.
  game::Preferences prefs = Player::Instance().Preferences();
  prefs.SetSoundEffect(false);
  EXPECT_FALSE(Player::Instance().Preferences().SoundEffect());
  EXPECT_EQ(StoredProfile()["preferences"].dump(),
            R"({"vibrate":true,"music":true,"soundEffect":false})");
}

TEST_F(PlayerTest, ResetDeletesTheDocumentAndTheNextProfileIsNew) {
  Player& old = Player::Instance();
  // A copy of the text, so the comparison below does not depend on what Reset() does to the old
  // profile.
  const std::string oldId = old.id;
  old.SetCurLevelIndex(9);
  old.SetCoin(3);
  Player::Reset();
  // Reset leaves no document at all rather than one with defaults; the new one is written by the
  // Instance() call that follows.
  EXPECT_FALSE(h.Stored("player_data"));
  const Player& p = Player::Instance();
  EXPECT_NE(p.id, oldId);
  EXPECT_EQ(p.CurLevelIndex(), 1);
  EXPECT_EQ(p.Coin(), 500);
  EXPECT_EQ(p.CurSkinId(), 1);
  EXPECT_EQ(StoredProfile()["id"], p.id);
}

TEST_F(PlayerTest, SaveWithoutAProfileCreatesOneFirst) {
  // Nothing has called Instance() in this test yet, so there is no profile to save until Save
  // makes one. The id read afterwards must be the stored one, which shows that no second profile
  // is created.
  Player::Save();
  EXPECT_EQ(StoredProfile()["id"], Player::Instance().id);
  EXPECT_EQ(StoredProfile()["coin"], 500);
}

TEST_F(PlayerTest, DebugConfigurationDumpsTheProfile) {
  auto config = test::TestConfig();
  config->debug = true;
  Config::SetInstanceForTests(std::move(config));
  platform::log::LogCapture log;
  Player::Instance();
  EXPECT_TRUE(log.Contains("Save player as json:\n{\n    \"name\": \"\","));
  // The first call created and saved a profile, which gives the "Save" dump. Forgetting it makes
  // the next call read the stored document, which gives the "Init" dump. Both dumps are indented,
  // unlike the stored text.
  Player::ForgetCurrent();
  Player::Instance();
  EXPECT_TRUE(log.Contains("Init player from json:\n{\n    \"name\": \"\","));
}

TEST(CastleTest, SpriteNamesGivePositionFromOneAndLevel) {
  Castle earth("earth");
  ASSERT_EQ(earth.buildings.size(), 7u);
  Castle desert("desert");
  desert.buildings[2].index = 5;
  EXPECT_EQ(earth.GetSpriteName(earth.buildings[0]), "earth-10");
  // The third building at level 5 gives 3 and then 5, hence "35". Passing the building or its
  // position from 0 gives the same name.
  EXPECT_EQ(desert.GetSpriteName(desert.buildings[2]), "desert-35");
  EXPECT_EQ(desert.GetSpriteName(2), "desert-35");
  EXPECT_EQ(desert.GetSpriteName(6), "desert-70");
}

}  // namespace
}  // namespace game
