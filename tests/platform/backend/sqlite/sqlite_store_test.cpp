#include "platform/backend/sqlite/sqlite_store.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/log/log.h"
#include "platform/store/memory_store.h"
#include "platform/util/random.h"
#include "support/scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using TempDir = harness::ScratchDir;

// The behaviour every KeyValueStore shares, checked on each implementation.
class KeyValueStoreTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::string_view(GetParam()) == "memory") {
      store_ = std::make_unique<MemoryStore>();
    } else {
      store_ = SqliteStore::Open(dir_.Path() / "data" / "prefs.sqlite3");
      ASSERT_TRUE(store_);
    }
  }

  TempDir dir_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_P(KeyValueStoreTest, SetGetHasRemove) {
  KeyValueStore& s = *store_;
  EXPECT_EQ(s.Get("coins"), std::nullopt);
  EXPECT_FALSE(s.Has("coins"));
  EXPECT_TRUE(s.Set("coins", "10"));
  EXPECT_TRUE(s.Set("coins", "11"));
  EXPECT_TRUE(s.Set("b", "x"));
  EXPECT_TRUE(s.Set("a", ""));
  EXPECT_EQ(s.Get("coins"), "11");
  EXPECT_EQ(s.Get("a"), "");
  EXPECT_TRUE(s.Has("a"));
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "b", "coins"}));

  s.Remove("b");
  s.Remove("never there");
  EXPECT_FALSE(s.Has("b"));
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "coins"}));
  s.RemoveAll();
  EXPECT_TRUE(s.Keys().empty());
  EXPECT_EQ(s.Get("coins"), std::nullopt);
}

TEST_P(KeyValueStoreTest, KeepsValuesExactly) {
  std::string big;
  while (big.size() < 4096) big += "{\"row\": [1, 2, 3], \"note\": \"金币\"}\n";
  const std::pair<std::string, std::string> cases[] = {
      {"quotes", R"(He said "it's fine" \ 'really')"},
      {"chinese", "玩家：小明，金币 ✓"},
      {"big", big},
      {"empty", std::string()},
      {"", "empty key"},
  };
  for (const auto& [key, value] : cases) ASSERT_TRUE(store_->Set(key, value)) << key;
  for (const auto& [key, value] : cases) EXPECT_EQ(store_->Get(key), value) << key;
  // A default string_view has no data pointer at all; it is still an empty value, not NULL.
  ASSERT_TRUE(store_->Set("null view", std::string_view()));
  EXPECT_EQ(store_->Get("null view"), "");
}

TEST_P(KeyValueStoreTest, KeysThatLookLikeSqlArePlainKeys) {
  const std::string keys[] = {"x'); DROP TABLE kv; --", "a' OR '1'='1", "%", "_", "?1"};
  for (const std::string& key : keys) ASSERT_TRUE(store_->Set(key, "v:" + key));
  for (const std::string& key : keys) EXPECT_EQ(store_->Get(key), "v:" + key);
  EXPECT_FALSE(store_->Has("b' OR '1'='1"));
  store_->Remove("' OR 1=1 --");
  EXPECT_EQ(store_->Keys().size(), std::size(keys));
}

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreTest, testing::Values("memory", "sqlite"),
                         [](const auto& tested) { return std::string(tested.param); });

TEST(SqliteStoreTest, ValuesSurviveReopening) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite3";
  std::string profile(4096, 'p');
  {
    auto store = SqliteStore::Open(file);
    ASSERT_TRUE(store);
    // Enough writes to cross the checkpoint threshold, so some values live in the database
    // file and the latest ones in the WAL.
    for (int i = 0; i < 400; ++i) {
      const std::string counter = fmt::format("{:08}", i);
      profile.replace(0, 8, counter);
      profile.replace(profile.size() - 8, 8, counter);
      ASSERT_TRUE(store->Set("player_data", profile));
    }
    ASSERT_TRUE(store->Set("settings", "{}"));
  }
  auto store = SqliteStore::Open(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Get("player_data"), profile);
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"player_data", "settings"}));
  EXPECT_TRUE(store->IntegrityOk());
}

TEST(SqliteStoreTest, CheckpointsInTheBackground) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite3";
  auto store = SqliteStore::Open(file);
  ASSERT_TRUE(store);
  // Each changed 4 KB value adds at least two pages to the WAL (SQLite skips pages that an
  // update leaves as they were): past the threshold well before the end.
  for (int i = 0; i < 400; ++i) {
    ASSERT_TRUE(store->Set(fmt::format("key{}", i % 50), fmt::format("{:4096}", i)));
  }
  // The game's connection never checkpoints, so until the background thread does, every value
  // is in the WAL and the database file holds little more than the table's definition.
  constexpr uintmax_t ALL_VALUES = 50 * 4096;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((fs::file_size(file) < ALL_VALUES || store->CheckpointCount() == 0) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(fs::file_size(file), ALL_VALUES);
  EXPECT_GT(store->CheckpointCount(), 0u);
}

TEST(SqliteStoreTest, OpenFailsWithAnErrorOnUnusablePaths) {
  TempDir dir;
  std::ofstream(dir.Path() / "plain-file") << "x";
  std::ofstream(dir.Path() / "garbage.sqlite3") << std::string(8192, '\x5a');
  fs::create_directory(dir.Path() / "folder");
  const std::pair<fs::path, const char*> cases[] = {
      {dir.Path() / "plain-file" / "prefs.sqlite3", "cannot create folder"},
      {dir.Path() / "folder", "prefs store"},
      {dir.Path() / "garbage.sqlite3", "not a database"},
  };
  for (const auto& [path, message] : cases) {
    log::LogCapture capture;
    EXPECT_EQ(SqliteStore::Open(path), nullptr) << path;
    EXPECT_TRUE(capture.Contains(log::Level::Error, message)) << path;
  }
}

// Another program (a second game, a backup tool) holding the write lock: the save fails as
// Busy, which the player is told apart from a broken device, and goes in once it lets go.
TEST(SqliteStoreTest, AWriteLockHeldElsewhereIsBusyUntilReleased) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite3";
  auto store = SqliteStore::Open(file);
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->Set("coin", "1"));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    log::LogCapture capture;
    EXPECT_FALSE(store->Set("coin", "2"));
    EXPECT_EQ(store->LastFailure(), StoreFailure::Busy);
  }
  EXPECT_EQ(store->Get("coin"), "1") << "reads go on";
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(store->Set("coin", "2"));
  EXPECT_EQ(store->Get("coin"), "2");
}

// A complete profile-sized document that names its counter at both ends.
std::string Document(uint64_t counter) {
  std::string text = fmt::format("{{\"counter\": {}, \"pad\": \"", counter);
  text.append(4000, static_cast<char>('a' + counter % 26));
  text += fmt::format("\", \"end\": {}}}", counter);
  return text;
}

TEST(SqliteStoreTest, SurvivesBeingKilledWhileWriting) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite3";
  Random random(20240601);
  uint64_t stored = 0;  // the counter of the value found after the last kill

  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const uint64_t first = stored + 1;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Only the store and plain system calls here: the child inherits a copy of a process
      // that has gtest state and maybe other threads' locks.
      close(reports[0]);
      auto store = SqliteStore::Open(file);
      if (!store) _exit(2);
      uint64_t counter = first - 1;
      if (write(reports[1], &counter, sizeof counter) != sizeof counter) _exit(3);
      for (counter = first; counter < first + 1000000; ++counter) {
        if (!store->Set("player_data", Document(counter))) _exit(4);
        if (write(reports[1], &counter, sizeof counter) != sizeof counter) _exit(3);
      }
      _exit(5);
    }
    close(reports[1]);
    // Wait until the child has opened the store, then let it write for a few milliseconds.
    uint64_t report = 0, lastReported = 0;
    ASSERT_EQ(read(reports[0], &report, sizeof report), static_cast<ssize_t>(sizeof report));
    std::this_thread::sleep_for(std::chrono::microseconds(random.Range(500, 8000)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status);
    lastReported = report;
    while (read(reports[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
      lastReported = report;
    }
    close(reports[0]);

    auto store = SqliteStore::Open(file);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->IntegrityOk());
    const std::optional<std::string> value = store->Get("player_data");
    if (lastReported == 0) {
      // Killed before its first write completed, in the first round: nothing or v1.
      if (!value) continue;
    }
    ASSERT_TRUE(value);
    uint64_t counter = 0;
    ASSERT_EQ(std::sscanf(value->c_str(), "{\"counter\": %" SCNu64 ",", &counter), 1);
    EXPECT_GE(counter, lastReported);
    EXPECT_LE(counter, lastReported + 1);
    ASSERT_EQ(*value, Document(counter));
    stored = counter;
  }
}

TEST(SqliteStoreTest, TheFilesAreTheirOwnersAlone) {
  TempDir dir;
  const fs::path made = dir.Path() / "prefs.sqlite3";
  const fs::path earlier = dir.Path() / "earlier.sqlite3";
  {
    auto store = SqliteStore::Open(earlier);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Set("uid", "1"));
  }
  // A file of an earlier version, made with the umask's mode.
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"})
    fs::permissions(earlier.string() + suffix,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read,
                    ec);
  for (const fs::path& file : {made, earlier}) {
    SCOPED_TRACE(file.filename().string());
    auto store = SqliteStore::Open(file);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Set("uid", "2"));
    for (const char* suffix : {"", "-wal", "-shm"}) {
      SCOPED_TRACE(suffix);
      EXPECT_EQ(fs::status(file.string() + suffix).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write);
    }
  }
}

}  // namespace
}  // namespace platform
