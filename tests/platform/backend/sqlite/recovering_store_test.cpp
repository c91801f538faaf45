#include "platform/backend/sqlite/recovering_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/util/local_time.h"
#include "platform/util/random.h"
#include "support/scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// One folder per test, inside the program's scratch folder (gone when it ends).
fs::path Scratch() {
  static const harness::ScratchDir root("recovering-store");
  const fs::path dir = root / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Value(int i) {
  return fmt::format("{{\"n\":{},\"pad\":\"{}\"}}", i, std::string(900, 'a' + i % 26));
}

// A store of `count` values of about 1 KB each, closed (so everything is in the main file).
void MakeStore(const fs::path& file, int count) {
  auto store = SqliteStore::Open(file);
  ASSERT_TRUE(store);
  for (int i = 0; i < count; ++i) ASSERT_TRUE(store->Set(fmt::format("key{:03}", i), Value(i)));
}

std::vector<fs::path> Aside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("prefs.sqlite3.damaged-") &&
        !e.path().filename().string().ends_with("-wal") &&
        !e.path().filename().string().ends_with("-shm"))
      out.push_back(e.path());
  return out;
}

class RecoveringStoreTest : public ::testing::Test {
 protected:
  RecoveringStoreTest() {
    SetTimeZoneForTests("Asia/Shanghai");
    clock_.Set(FromLocal({2024, 6, 1, 9, 30, 5}));
    SetGlobalWallClock(&clock_);
  }
  ~RecoveringStoreTest() override {
    SetGlobalWallClock(nullptr);
    SetTimeZoneForTests(nullptr);
  }
  FakeWallClock clock_;
  fs::path dir_ = Scratch();
  fs::path file_ = dir_ / "prefs.sqlite3";
};

// A file that is no database any more is moved aside unchanged, never deleted, a new store is
// made in its place and what could still be read goes into it.
TEST_F(RecoveringStoreTest, ADamagedFileIsMovedAsideWithATimeStampAndANewOneMade) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    size_t salvagedAtLeast;
    size_t salvagedAtMost;
  };
  const Case cases[] = {
      {"random bytes",
       [](const fs::path& f) {
         Random random(7);
         std::string bytes(8192, '\0');
         for (char& b : bytes) b = static_cast<char>(random.Range(0, 256));
         std::ofstream(f, std::ios::binary) << bytes;
       },
       0, 0},
      {"a text file", [](const fs::path& f) { std::ofstream(f) << "my notes\n"; }, 0, 0},
      {"truncated",
       [](const fs::path& f) {
         MakeStore(f, 100);
         fs::resize_file(f, fs::file_size(f) / 2);
       },
       0, 99},
      {"a damaged page",
       [](const fs::path& f) {
         MakeStore(f, 100);
         // Overwrite one page of values in the middle of the file.
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(4096 * 12);
         io << std::string(4096, '\x7f');
       },
       80, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.damage(file_);
    const std::string damaged = ReadAll(file_);

    log::LogCapture log;
    auto store = RecoveringStore::Open(file_);
    const RecoveringStore::Opening& o = store->Opened();
    EXPECT_EQ(o.movedAside, dir_ / "prefs.sqlite3.damaged-20240601-093005");
    EXPECT_EQ(Aside(dir_), std::vector<fs::path>{o.movedAside});
    EXPECT_EQ(ReadAll(o.movedAside), damaged) << "kept exactly as it was";
    EXPECT_GE(o.salvaged, c.salvagedAtLeast);
    EXPECT_LE(o.salvaged, c.salvagedAtMost);
    EXPECT_TRUE(log.Contains(log::Level::Error, "was damaged"));

    // The new store holds what could be read, value for value, and takes writes.
    EXPECT_EQ(store->Keys().size(), o.salvaged);
    for (const std::string& key : store->Keys())
      EXPECT_EQ(store->Get(key), Value(std::stoi(key.substr(3))));
    EXPECT_TRUE(store->Set("player_data", "{}"));
    ASSERT_NE(store->Database(), nullptr);
    EXPECT_TRUE(store->Database()->IntegrityOk());
  }
}

TEST_F(RecoveringStoreTest, TwoDamagedFilesInOneSecondKeepBoth) {
  for (const char* text : {"first", "second"}) {
    std::ofstream(file_) << text;
    EXPECT_NE(RecoveringStore::Open(file_), nullptr);  // and closed again at once
  }
  ASSERT_EQ(Aside(dir_).size(), 2u);
  EXPECT_EQ(ReadAll(dir_ / "prefs.sqlite3.damaged-20240601-093005"), "first");
  EXPECT_EQ(ReadAll(dir_ / "prefs.sqlite3.damaged-20240601-093005-2"), "second");
}

TEST_F(RecoveringStoreTest, ASoundFileIsOpenedAsItIs) {
  MakeStore(file_, 3);
  auto store = RecoveringStore::Open(file_);
  EXPECT_TRUE(store->Opened().movedAside.empty());
  EXPECT_FALSE(store->Opened().readOnly);
  EXPECT_EQ(store->Get("key002"), Value(2));
  EXPECT_TRUE(Aside(dir_).empty());
}

// A read-only file still gives the profile; writes fail as ReadOnly until it can be written.
TEST_F(RecoveringStoreTest, AReadOnlyFileIsReadAndWritesFailUntilItCanBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files (the e2e test mounts one)";
  MakeStore(file_, 3);
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  ASSERT_EQ(chmod(file_.c_str(), 0444), 0);
  auto store = RecoveringStore::Open(file_);
  EXPECT_TRUE(store->Opened().readOnly);
  EXPECT_EQ(store->Opened().readOnlyBecause, StoreFailure::ReadOnly);
  EXPECT_EQ(store->Get("key001"), Value(1));
  EXPECT_FALSE(store->Set("key001", "x"));
  EXPECT_EQ(store->LastFailure(), StoreFailure::ReadOnly);
  chmod(dir_.c_str(), 0755);
  chmod(file_.c_str(), 0644);
  EXPECT_TRUE(store->Set("key001", "x"));
  EXPECT_EQ(store->Get("key001"), "x");
}

// A file that cannot be opened at all is not a missing profile.
TEST_F(RecoveringStoreTest, AFileThatCannotBeOpenedFailsEveryRead) {
  fs::create_directories(file_);  // a folder where the file should be
  auto store = RecoveringStore::Open(file_);
  EXPECT_NE(store->Opened().unavailable, StoreFailure::None);
  EXPECT_EQ(store->Get("player_data"), std::nullopt);
  EXPECT_NE(store->LastFailure(), StoreFailure::None) << "a read error, not an absent value";
  EXPECT_FALSE(store->Set("player_data", "{}"));
  EXPECT_TRUE(fs::is_directory(file_)) << "nothing is moved or deleted";
}

}  // namespace
}  // namespace platform
