/*
 * Puts a store that fails on demand between the game and the fixture's working store, then checks
 * what happens to the player's progress. A change to the player saves at once; when the store
 * refuses, SaveGuard keeps the profile marked as unsaved and tries again after a time, at the next
 * change or at a screen change, while a notice tells the player. A profile that could not be read
 * blocks saving, and a damaged one has to be copied before it is replaced. The failure must be set
 * before the call it is meant to hit, since reads and saves happen inside that call.
 */
#include "profile/save_guard.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/screen_manager.h"
#include "platform/log/log.h"
#include "platform/store/faulty_store.h"
#include "platform/ui/label.h"
#include "profile/game_test_fixture.h"
#include "profile/notice_helper.h"
#include "profile/player.h"
#include "support/scratch_dir.h"

namespace game {
namespace {

using platform::Json;
using platform::StoreFailure;

// Two plain screens, to have screen changes.
harness::Options TwoScreens() {
  // One canvas and nothing else, so these screens add no saves or labels of their own.
  const std::string empty =
      R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}]}]})";
  // A folder of this test's own, inside the program's scratch folder (gone when it ends).
  static const harness::ScratchDir scratch("save-guard");
  // The name of the running test is part of the path, so tests in one program do not write over
  // each other's screens.
  const std::string dir =
      (scratch / ::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
  std::filesystem::create_directories(dir);
  // The stream is a temporary that closes at the end of the statement, so both files are complete
  // before the options are used.
  for (const char* name : {"/a.json", "/b.json"}) std::ofstream(dir + name) << empty;
  return harness::Options().Screens({dir + "/a.json", dir + "/b.json"});
}

// The store refuses writes the way a full disk, a read-only file or a damaged file does.
class SaveGuardTest : public test::GameTest {
 protected:
  // TwoScreens() runs before the base class is built, so the screen files exist by the time the
  // harness gets their paths.
  SaveGuardTest() : GameTest(TwoScreens()) {
    SaveGuard::Reset();
    NoticeHelper::ClearAll();
    // From here on the game saves through the faulty store, while the helpers that read stored
    // data show what really reached the store behind it.
    h.engine().SetStore(&faulty);
    h.LoadScreen(0);
  }
  ~SaveGuardTest() override {
    // The engine holds a pointer to faulty, which is destroyed before the base class and its
    // harness. It has to be given another store first.
    h.engine().SetStore(&h.store);
    SaveGuard::Reset();
    NoticeHelper::ClearAll();
  }
  int StoredCoins() { return StoredProfile()["coin"].get<int>(); }
  /// What the notice strip on screen says ("" when it is hidden).
  std::string OnScreen() {
    // A missing panel and a hidden one both count as no notice, so a test can compare with ""
    // without knowing which it is.
    platform::Element* panel = h.TryFind("Notices/Panel");
    if (!panel || !panel->ActiveInHierarchy()) return "";
    return panel->Find("Text")->GetComponent<platform::Label>()->text;
  }

  // Wraps the base fixture's store, which is built earlier and destroyed later than this member.
  platform::FaultyStore faulty{store};
};

TEST_F(SaveGuardTest, AFailedSaveStaysUnsavedIsRetriedAndTheNoticeGoesWhenItSucceeds) {
  struct Case {
    StoreFailure failure;
    const char* told;
  };
  const Case cases[] = {
      {StoreFailure::Full, "无法保存进度：磁盘已满"},
      {StoreFailure::ReadOnly, "无法保存进度：存档文件只读"},
      {StoreFailure::Damaged, "无法保存进度：存档文件已损坏"},
      {StoreFailure::Io, "无法保存进度：存储设备出错"},
      {StoreFailure::Busy, "无法保存进度：另一个程序正在使用存档"},
  };
  Player& p = Player::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    faulty.failWrites = c.failure;
    // Read from the store and not from the player, because the two drift apart as soon as a save
    // is refused.
    const int before = StoredCoins();
    // With 500 coins stored, the player has 600 here and 700 after the second change, the store
    // stays at 500, and the successful retry writes 700 in one go.
    p.SetCoin(p.Coin() + 100);
    h.Frames(1);
    EXPECT_TRUE(SaveGuard::Unsaved());
    EXPECT_EQ(OnScreen(), c.told);
    EXPECT_EQ(StoredCoins(), before);

    // Told once: more failed saves, by changes and by the retries, show nothing new.
    platform::log::LogCapture log;
    // The log capture above starts after the first notice was shown, so a repeated notice would be
    // the one it finds.
    p.SetCoin(p.Coin() + 100);
    h.AdvanceMs(12'000);
    // Two coin changes explain two refusals; a third has to come from a retry made as time passes.
    EXPECT_GE(faulty.refused, 3);
    EXPECT_FALSE(log.Contains("Notice to the player"));
    EXPECT_EQ(NoticeHelper::Texts(), std::vector<std::string>{c.told});

    // Space again: the next retry saves everything, and the notice goes.
    faulty.failWrites = StoreFailure::None;
    // Slightly longer than one retry interval, so a retry falls due wherever in the interval the
    // store began to work again.
    h.AdvanceMs(static_cast<int64_t>(SaveGuard::RETRY_SECONDS * 1000) + 100);
    EXPECT_FALSE(SaveGuard::Unsaved());
    EXPECT_EQ(StoredCoins(), p.Coin());
    EXPECT_EQ(OnScreen(), "");
  }
}

TEST_F(SaveGuardTest, RetriesComeAtTheNextChangeAndAtAScreenChange) {
  Player& p = Player::Instance();
  faulty.failWrites = StoreFailure::Full;
  p.SetCoin(640);
  // No frame runs between the refused save and the next one, so a timed retry cannot be what saves
  // the 640 coins.
  faulty.failWrites = StoreFailure::None;
  // The next change saves the whole profile, the earlier change included.
  p.preferences.music = false;
  Player::Save();
  EXPECT_FALSE(SaveGuard::Unsaved());
  EXPECT_EQ(StoredCoins(), 640);
  EXPECT_FALSE(StoredProfile()["preferences"]["music"].get<bool>());

  faulty.failWrites = StoreFailure::Full;
  p.SetCoin(700);
  faulty.failWrites = StoreFailure::None;
  // Taken after the refused save, so the checks below count just the writes that follow it.
  const int writes = faulty.writes;
  h.Frames(3);
  EXPECT_EQ(faulty.writes, writes) << "no retry before a quiet moment";
  h.engine().Screens().Load(1);
  h.Frames(1);
  // Exactly one write: the screen change saves once, and the frame after it does not save again.
  EXPECT_EQ(faulty.writes, writes + 1) << "a screen change is one";
  EXPECT_EQ(StoredCoins(), 700);
  EXPECT_EQ(OnScreen(), "");
}

TEST_F(SaveGuardTest, AProfileThatCannotBeReadIsNeverOverwritten) {
  Json played = Json(Player());
  played["coin"] = 9000;
  played["curLevelIndex"] = 40;
  StoreProfile(played);
  for (StoreFailure failure : {StoreFailure::Io, StoreFailure::Damaged}) {
    SCOPED_TRACE(platform::Describe(failure));
    Player::ForgetCurrent();
    // Lifts the block left by the first failure, so that the second one has to set it again by
    // itself.
    SaveGuard::Reset();
    // Reads fail just around the call that loads the profile. Afterwards the store works in both
    // directions, so it is the guard, not the store, that keeps the old profile from being
    // replaced.
    faulty.failReads = failure;
    Player& p = Player::Instance();
    faulty.failReads = StoreFailure::None;
    EXPECT_EQ(p.CurLevelIndex(), 1) << "played on a new profile";
    p.SetCoin(10);
    p.SetCurLevelIndex(2);
    // Gives timed retries the chance to run after the two changes; none of them may write either.
    h.AdvanceMs(20'000);
    EXPECT_EQ(StoredProfile(), played) << "the stored profile is left as it was";
    EXPECT_EQ(OnScreen(), "无法读取存档：本次进度不会保存");
  }
}

TEST_F(SaveGuardTest, ADamagedProfileIsNotReplacedBeforeItsCopyIsKept) {
  Json damaged = Json(Player());
  damaged["coin"] = 9000;
  damaged["claimDailyRewardIndex"] = 9;  // repaired on reading
  StoreProfile(damaged);
  // Kept as text, not as parsed values, because the backup must equal the original character for
  // character.
  const std::string original = *h.Stored(KeyHelper::PLAYER_DATA_KEY);
  auto backups = [&] {
    std::vector<std::string> texts;
    for (const std::string& key : BackupKeys()) texts.push_back(*h.Stored(key));
    return texts;
  };
  Player::ForgetCurrent();
  // Set before the profile is read, because the repair happens during that read and must find the
  // store already refusing its copy.
  faulty.failWrites = StoreFailure::Full;
  Player& p = Player::Instance();
  // The repair still takes effect in memory, so the game can go on with valid values while the
  // store is full.
  EXPECT_EQ(p.claimDailyRewardIndex, 0);
  p.SetCoin(9100);
  EXPECT_TRUE(SaveGuard::Unsaved());
  EXPECT_EQ(*h.Stored(KeyHelper::PLAYER_DATA_KEY), original) << "the only copy stays";
  EXPECT_TRUE(backups().empty());

  // Space again: the copy is kept first, then the repaired profile saved.
  faulty.failWrites = StoreFailure::None;
  h.AdvanceMs(static_cast<int64_t>(SaveGuard::RETRY_SECONDS * 1000) + 100);
  EXPECT_FALSE(SaveGuard::Unsaved());
  // One copy, holding the text from before the repair: neither the corrected index nor the 9100
  // coins may appear in it.
  EXPECT_EQ(backups(), std::vector<std::string>{original});
  EXPECT_EQ(StoredCoins(), 9100);
  EXPECT_EQ(StoredProfile()["claimDailyRewardIndex"], 0);
}

TEST_F(SaveGuardTest, APassingReadErrorIsReadAgain) {
  Json played = Json(Player());
  played["coin"] = 9000;
  StoreProfile(played);
  Player::ForgetCurrent();
  // Fails the first read only.
  class OnceFaulty final : public platform::KeyValueStore {
   public:
    explicit OnceFaulty(platform::KeyValueStore& inner) : inner_(inner) {}
    std::optional<std::string> Get(std::string_view key) override {
      // After the first call reads pass through and clear the failure, so the same store looks
      // healthy on a second attempt.
      if (failed_) {
        last_ = StoreFailure::None;
        return inner_.Get(key);
      }
      failed_ = true;
      // Tells this empty result apart from a key that has no value, which would mean a new player.
      last_ = StoreFailure::Io;
      return std::nullopt;
    }
    bool Set(std::string_view key, std::string_view value) override {
      return inner_.Set(key, value);
    }
    bool Has(std::string_view key) override { return inner_.Has(key); }
    void Remove(std::string_view key) override { inner_.Remove(key); }
    void RemoveAll() override { inner_.RemoveAll(); }
    std::vector<std::string> Keys() override { return inner_.Keys(); }
    StoreFailure LastFailure() const override { return last_; }

   private:
    platform::KeyValueStore& inner_;
    bool failed_ = false;
    StoreFailure last_ = StoreFailure::None;
  } once(store);
  h.engine().SetStore(&once);
  // Getting 9000 proves that a second read was made; giving up after the first would leave a new
  // profile.
  EXPECT_EQ(Player::Instance().Coin(), 9000);
  EXPECT_FALSE(SaveGuard::Blocked());
  // The local store ends with this test, so the engine must let go of it first. The checks above
  // do not return early, so this line is reached.
  h.engine().SetStore(&faulty);
}

}  // namespace
}  // namespace game
