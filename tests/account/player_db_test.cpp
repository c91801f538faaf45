/*
 * Holds the player store to a simple in-memory model and to fixed expectations, on both engines.
 * Each parameterised test starts from the database that SetUp opened and passes its own clock
 * values into the calls, so no result depends on the real time. Rankings are compared with a plain
 * sort, levels are raised from several threads at once, and the rules for identities, credentials
 * and sessions are checked by calls that compete for the same thing. The last test writes an older
 * schema with raw SQLite and lets Open bring it up to date.
 */
#include "account/player_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "boot/platform_fixture.h"

namespace account {
namespace {

// The same database, on each engine: SQLite (a file of the test's own) and PostgreSQL (a
// schema of the test's own in the deployment's server).
class PlayerDbTest : public ::testing::TestWithParam<const char*> {
 protected:
  // A skip or a failed assertion here keeps the test body from running, which is why the tests use
  // db without checking it.
  void SetUp() override {
    const auto where = boot_test::TestDatabase(GetParam(), dir);
    if (!where) GTEST_SKIP() << "no PostgreSQL: ctest starts one (scripts/deployment)";
    std::string error;
    db = PlayerDb::Open(*where, &error);
    ASSERT_NE(db, nullptr) << error;
  }

  boot_test::fs::path dir = boot_test::ScratchDir("player_db_test");
  std::unique_ptr<PlayerDb> db;
};

// What a player's ranking is, counted the plain way.
struct Plain {
  int64_t id;
  std::string name, country;
  int level = 0;
  int64_t levelAt = 0;
};

// The reference answer for Ranking, RankedCount and RankOf. Players without a name are left out,
// and an empty country means the whole world rather than players who have no country.
std::vector<int64_t> PlainRanking(const std::vector<Plain>& players, const std::string& country) {
  std::vector<Plain> ranked;
  for (const Plain& p : players)
    if (!p.name.empty() && (country.empty() || p.country == country)) ranked.push_back(p);
  std::sort(ranked.begin(), ranked.end(), [](const Plain& a, const Plain& b) {
    // Level is swapped between the two sides so that it sorts downwards, while time and id sort
    // upwards: level 9 reached at 11 comes before level 7 reached at 10. The id makes the order
    // total, so there is exactly one right answer to compare with.
    return std::tie(b.level, a.levelAt, a.id) < std::tie(a.level, b.levelAt, b.id);
  });
  std::vector<int64_t> ids;
  for (const Plain& p : ranked) ids.push_back(p.id);
  return ids;
}

TEST_P(PlayerDbTest, RanksAndPagesAgreeWithAPlainCountWhateverThePlayersDid) {
  // The fixed seed makes each run draw the same sequence, so a failure can be repeated.
  std::mt19937 random(7);
  const std::vector<std::string> countries = {"", "China", "Japan", "Kenya"};
  std::vector<Plain> players;
  for (int i = 0; i < 120; ++i) {
    players.push_back({db->Create(1000), "", ""});
    ASSERT_NE(players.back().id, 0);
  }
  // Names given and taken back, countries changed, levels raised (and lowered in vain), over
  // several weeks, many at the same level at the same second.
  for (int step = 0; step < 600; ++step) {
    Plain& p = players[random() % players.size()];
    // The integer division comes first: steps 0 to 2 give 2000, steps 3 to 5 give 22000, and step
    // 599 gives 3982000.
    const int64_t now = 2000 + step / 3 * 20'000;  // over weeks, three at each second
    switch (random() % 4) {
      case 0: {
        // About one profile change in five clears the name, which must take the player out of
        // every ranking while the level stays for when a name comes back.
        p.name = random() % 5 == 0 ? "" : fmt::format("p{}", step);
        p.country = countries[random() % countries.size()];
        ASSERT_TRUE(db->SetProfile(p.id, p.name, p.country));
        break;
      }
      default: {
        const int level = static_cast<int>(random() % 12);
        ASSERT_TRUE(db->SetLevel(p.id, level, now));
        // Only a strict rise moves the model. Reaching level 5 at 2000 and reporting 5 again at
        // 22000 leaves levelAt at 2000, so the player keeps the earlier place; the store must
        // still return true for such a call.
        if (level > p.level) {
          p.level = level;
          p.levelAt = now;
        }
      }
    }
  }
  for (const std::string& country : countries) {
    SCOPED_TRACE(country.empty() ? "world" : country);
    const std::vector<int64_t> expected = PlainRanking(players, country);
    EXPECT_EQ(db->RankedCount(country), static_cast<int64_t>(expected.size()));
    std::vector<int64_t> paged;
    // Running 7 past the size makes the last request start at or beyond the end, where no rows may
    // come back. With 20 ranked players the offsets are 0, 7, 14 and 21; a row returned at 21
    // would make paged longer than expected.
    for (int64_t offset = 0; offset < static_cast<int64_t>(expected.size()) + 7; offset += 7) {
      const auto rows = db->Ranking(country, offset, 7);
      for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].rank, offset + static_cast<int64_t>(i) + 1);
        paged.push_back(rows[i].id);
      }
    }
    EXPECT_EQ(paged, expected);
    for (const Plain& p : players) {
      const auto at = std::find(expected.begin(), expected.end(), p.id);
      // Ranks count from 1, and 0 stands for a player who is not in this ranking, either nameless
      // or of another country.
      const int64_t rank = at == expected.end() ? 0 : at - expected.begin() + 1;
      EXPECT_EQ(db->RankOf(p.id, country), rank) << p.id;
    }
  }
}

// Each thread raises its own slice of 20 players, thread 2 taking indexes 40 to 59, so no two
// threads write the same player. What they contend for is the database and whatever counts it
// keeps across players.
TEST_P(PlayerDbTest, LevelUpsFromManyThreadsAtOnceKeepTheCountsRight) {
  constexpr int THREADS = 6, EACH = 20;
  std::vector<int64_t> ids;
  for (int i = 0; i < THREADS * EACH; ++i) {
    ids.push_back(db->Create(1000));
    ASSERT_TRUE(db->SetProfile(ids.back(), "p", i % 2 ? "China" : "Japan"));
  }
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&, t] {
      // All players finish at level 5 with time 3005, whichever thread ran first, so the final
      // order does not depend on scheduling.
      for (int level = 1; level <= 5; ++level)
        for (int i = 0; i < EACH; ++i)
          if (!db->SetLevel(ids[static_cast<size_t>(t * EACH + i)], level, 3000 + level))
            ++failures;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  // Every player was raised five times, yet must be counted once: 120 in the world, and 60 in
  // China because odd indexes got that country.
  EXPECT_EQ(db->RankedCount(""), THREADS * EACH);
  EXPECT_EQ(db->RankedCount("China"), THREADS * EACH / 2);
  const auto page = db->Ranking("", 0, 50);
  ASSERT_EQ(page.size(), 50u);
  for (const RankRow& row : page) EXPECT_EQ(row.level, 5);
  std::vector<int64_t> sorted = ids;
  std::sort(sorted.begin(), sorted.end());  // one level, one second: the ids decide
  EXPECT_EQ(db->RankOf(sorted.back(), ""), THREADS * EACH);
}

TEST_P(PlayerDbTest, ANumberVerifiesOneAccountAndAnOldAccountIsClaimedOnce) {
  const int64_t first = db->Create(1000), second = db->Create(1000);
  EXPECT_EQ(db->SetVerified(first, "hash", 1990, true), PlayerDb::Bind::Ok);
  // The same hash on another account is not refused: it moves, and the first account loses both
  // its verified flag and its hash.
  EXPECT_EQ(db->SetVerified(second, "hash", 1990, true), PlayerDb::Bind::Moved);
  EXPECT_FALSE(db->Find(first)->verified);
  EXPECT_TRUE(db->Find(first)->idHash.empty());
  EXPECT_EQ(db->Find(second)->idHash, "hash");
  EXPECT_EQ(db->SetVerified(second, "hash", 1990, true), PlayerDb::Bind::Ok) << "its own again";

  const int64_t old = db->Create(1000);
  EXPECT_TRUE(db->ClaimCredential(old, "mine"));
  EXPECT_FALSE(db->ClaimCredential(old, "theirs")) << "claimed once";
  EXPECT_EQ(db->Find(old)->credentialHash, "mine");
  // An account created with a credential counts as claimed from the start.
  EXPECT_FALSE(db->ClaimCredential(db->Create(1000, "given"), "theirs"));
}

TEST_P(PlayerDbTest, SessionsKeepTheNewestFewAndEndWhenTheyExpire) {
  const int64_t id = db->Create(1000);
  // All four sessions share one creation time, so time alone cannot tell which is oldest. With a
  // limit of 3, adding t3 must push out t0, the first added.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(db->AddSession(id, fmt::format("t{}", i), 1000, 2000, 3));
  EXPECT_FALSE(db->SessionPlayer("t0", 1500)) << "the oldest beyond three, though of one second";
  for (const char* t : {"t1", "t2", "t3"}) EXPECT_EQ(db->SessionPlayer(t, 1500), id) << t;
  // The expiry is exclusive: a session ending at 2000 still works at 1500 but no longer at 2000
  // itself.
  EXPECT_FALSE(db->SessionPlayer("t3", 2000)) << "expired";
}

INSTANTIATE_TEST_SUITE_P(Engines, PlayerDbTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& p) { return std::string(p.param); });

// A database of the first version (no credentials, no counts), as players' data folders hold.
TEST(PlayerDbUpgradeTest, ADatabaseOfTheFirstVersionIsBroughtUpToDate) {
  const auto dir = boot_test::ScratchDir("player_db_test");
  const auto file = dir / "platform.sqlite3";
  sqlite3* old = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &old), SQLITE_OK);
  // The nameless player has the highest level, 20, so an upgrade that counted every row would
  // report 3 in the world and 2 in China instead of 2 and 1.
  ASSERT_EQ(sqlite3_exec(old, R"sql(
    CREATE TABLE players (id INTEGER PRIMARY KEY, created_at INTEGER NOT NULL,
      login_stamp INTEGER NOT NULL DEFAULT 0, login_at INTEGER NOT NULL DEFAULT 0,
      id_hash TEXT UNIQUE, birth_year INTEGER NOT NULL DEFAULT 0,
      verified INTEGER NOT NULL DEFAULT 0, adult INTEGER NOT NULL DEFAULT 0,
      display_name TEXT NOT NULL DEFAULT '', country TEXT NOT NULL DEFAULT '',
      level INTEGER NOT NULL DEFAULT 0, level_at INTEGER NOT NULL DEFAULT 0);
    CREATE INDEX players_by_level ON players (level DESC, level_at, id);
    CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, player_id INTEGER NOT NULL,
      created_at INTEGER NOT NULL, expires_at INTEGER NOT NULL);
    INSERT INTO players (id, created_at, display_name, country, level, level_at) VALUES
      (1234567890, 1, 'Ann', 'China', 7, 10), (1234567891, 1, 'Bo', '', 9, 11),
      (1234567892, 1, '', 'China', 20, 12);
    INSERT INTO sessions VALUES ('h', 1234567890, 1, 99);
  )sql",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(old);
  std::string error;
  auto db = PlayerDb::Open(file.string(), &error);
  ASSERT_NE(db, nullptr) << error;
  EXPECT_EQ(db->RankedCount(""), 2);
  EXPECT_EQ(db->RankedCount("China"), 1);
  EXPECT_EQ(db->RankOf(1234567890, ""), 2);
  EXPECT_EQ(db->Ranking("", 0, 5).front().displayName, "Bo");
  EXPECT_EQ(db->Find(1234567890)->credentialHash, "") << "to be claimed by its next login";
  EXPECT_EQ(db->SessionPlayer("h", 50), 1234567890);
  // And once more: nothing done twice.
  db.reset();
  db = PlayerDb::Open(file.string(), &error);
  ASSERT_NE(db, nullptr) << error;
  // An upgrade that added its counts again on the second opening would give 4 here.
  EXPECT_EQ(db->RankedCount(""), 2);
}

}  // namespace
}  // namespace account
