#include "account/player_db.h"

#include <openssl/rand.h>

#include <map>
#include <random>
#include <tuple>

#include "platform/log/log.h"

namespace account {

namespace {

constexpr int SCHEMA_VERSION = 2;
// Rows per country and level in the ranked players' counts: a level-up adds to one of them at
// random, so that servers raising many players at once rarely wait for each other's row.
constexpr int COUNT_SHARDS = 8;
// The players of one level are counted again by the week they reached it: the rank among
// thousands at one level is then the weeks before plus the few of the same week.
constexpr int64_t WEEK_SECONDS = 7 * 86'400;

// The tables as the first version made them. Only the id's type differs between the engines:
// SQLite's INTEGER PRIMARY KEY is the row id itself.
std::vector<std::string> FirstTables(SqlDatabase::Engine engine) {
  const bool pg = engine == SqlDatabase::Engine::Postgres;
  return {
      std::string("CREATE TABLE IF NOT EXISTS players (id ") +
          (pg ? "BIGINT PRIMARY KEY" : "INTEGER PRIMARY KEY") +
          ", created_at BIGINT NOT NULL, login_stamp BIGINT NOT NULL DEFAULT 0, "
          "login_at BIGINT NOT NULL DEFAULT 0, id_hash TEXT UNIQUE, "
          "birth_year INTEGER NOT NULL DEFAULT 0, verified INTEGER NOT NULL DEFAULT 0, "
          "adult INTEGER NOT NULL DEFAULT 0, display_name TEXT NOT NULL DEFAULT '', "
          "country TEXT NOT NULL DEFAULT '', level INTEGER NOT NULL DEFAULT 0, "
          "level_at BIGINT NOT NULL DEFAULT 0)",
      // Sessions in the order they were opened: SQLite's row id, PostgreSQL's sequence.
      std::string("CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, "
                  "player_id BIGINT NOT NULL, created_at BIGINT NOT NULL, "
                  "expires_at BIGINT NOT NULL") +
          (pg ? ", seq BIGSERIAL)" : ")"),
      "CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions (player_id, created_at)",
  };
}

// Install credentials; the rankings' counts (by level, and by level and week), filled from
// the players already named; indexes of the ranked players alone, in ranking order, for the
// world and for each country.
const std::vector<std::string> SECOND_VERSION = {
    "ALTER TABLE players ADD COLUMN credential_hash TEXT NOT NULL DEFAULT ''",
    "CREATE TABLE rank_counts (country TEXT NOT NULL, level INTEGER NOT NULL, "
    "shard INTEGER NOT NULL, players BIGINT NOT NULL, PRIMARY KEY (country, level, shard))",
    "CREATE TABLE rank_week_counts (country TEXT NOT NULL, level INTEGER NOT NULL, "
    "week BIGINT NOT NULL, shard INTEGER NOT NULL, players BIGINT NOT NULL, "
    "PRIMARY KEY (country, level, week, shard))",
    "INSERT INTO rank_counts (country, level, shard, players) SELECT '', level, 0, COUNT(*) "
    "FROM players WHERE display_name <> '' GROUP BY level",
    "INSERT INTO rank_counts (country, level, shard, players) SELECT country, level, 0, "
    "COUNT(*) FROM players WHERE display_name <> '' AND country <> '' GROUP BY country, level",
    "INSERT INTO rank_week_counts (country, level, week, shard, players) SELECT '', level, "
    "level_at / 604800, 0, COUNT(*) FROM players WHERE display_name <> '' "
    "GROUP BY level, level_at / 604800",
    "INSERT INTO rank_week_counts (country, level, week, shard, players) SELECT country, level, "
    "level_at / 604800, 0, COUNT(*) FROM players WHERE display_name <> '' AND country <> '' "
    "GROUP BY country, level, level_at / 604800",
    "DROP INDEX IF EXISTS players_by_level",
    "CREATE INDEX players_ranked ON players (level DESC, level_at, id) WHERE display_name <> ''",
    "CREATE INDEX players_ranked_local ON players (country, level DESC, level_at, id) "
    "WHERE display_name <> ''",
};

constexpr const char* FIND =
    "SELECT id, created_at, login_stamp, login_at, COALESCE(id_hash, ''), birth_year, verified, "
    "adult, credential_hash, display_name, country, level, level_at FROM players WHERE id = $1";

int RandomShard() {
  thread_local std::minstd_rand random{std::random_device{}()};
  return static_cast<int>(random() % COUNT_SHARDS);
}

}  // namespace

// What the rankings see of a player.
struct PlayerDb::Ranked {
  std::string name;
  std::string country;
  int64_t level = 0;
  int64_t levelAt = 0;
};

std::unique_ptr<PlayerDb> PlayerDb::Open(const std::string& where, std::string* error,
                                         int connections) {
  std::unique_ptr<SqlDatabase> sql =
      IsPostgresAddress(where) ? OpenPostgres(where, connections, error) : OpenSqlite(where, error);
  if (!sql) return nullptr;
  std::unique_ptr<PlayerDb> db(new PlayerDb(std::move(sql)));
  if (!db->SetUp(error)) return nullptr;
  return db;
}

PlayerDb::~PlayerDb() = default;

bool PlayerDb::SetUp(std::string* error) {
  const SqlDatabase::Engine engine = sql_->Kind();
  const bool ok = sql_->Transaction([&](SqlSession& s) {
    // Servers starting together on one PostgreSQL database take turns here.
    if (!s.LockSchema()) return false;
    if (!s.Run("CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)"))
      return false;
    SqlRows rows;
    if (!s.Run("SELECT value FROM meta WHERE name = 'schema'", {}, &rows)) return false;
    const int64_t version = rows.empty() ? 0 : rows[0].Int(0);
    if (version > SCHEMA_VERSION) {
      if (error) *error = "the database is of a newer version of the platform";
      return false;
    }
    if (version < 1)
      for (const std::string& sql : FirstTables(engine))
        if (!s.Run(sql)) return false;
    if (version < 2)
      for (const std::string& sql : SECOND_VERSION)
        if (!s.Run(sql)) return false;
    return s.Run(
        "INSERT INTO meta (name, value) VALUES ('schema', $1) "
        "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
        {std::to_string(SCHEMA_VERSION)});
  });
  if (!ok && error && error->empty()) *error = "cannot set up the database's tables";
  return ok;
}

std::optional<PlayerRecord> PlayerDb::Find(int64_t id) {
  SqlRows rows;
  if (!sql_->Session([&](SqlSession& s) { return s.Run(FIND, {id}, &rows); }) || rows.empty())
    return std::nullopt;
  const SqlRow& r = rows[0];
  PlayerRecord p;
  p.id = r.Int(0);
  p.createdAt = r.Int(1);
  p.loginStamp = r.Int(2);
  p.loginAt = r.Int(3);
  p.idHash = r.Text(4);
  p.birthYear = static_cast<int>(r.Int(5));
  p.verified = r.Int(6) != 0;
  p.adult = r.Int(7) != 0;
  p.credentialHash = r.Text(8);
  p.displayName = r.Text(9);
  p.country = r.Text(10);
  p.level = static_cast<int>(r.Int(11));
  p.levelAt = r.Int(12);
  return p;
}

int64_t PlayerDb::Create(int64_t nowUnix, const std::string& credentialHash) {
  // Random ids of 16 digits: one's own id tells nothing of the others', and a guessed id
  // names a player once in hundreds of millions of tries with ten million players. (Below
  // 2^53, so that JavaScript reads them whole too.)
  for (int attempt = 0; attempt < 16; ++attempt) {
    uint64_t r = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r) != 1) return 0;
    const int64_t id = 1'000'000'000'000'000 + static_cast<int64_t>(r % 8'000'000'000'000'000ULL);
    bool created = false;
    if (!sql_->Session([&](SqlSession& s) {
          if (!s.Run("INSERT INTO players (id, created_at, credential_hash) VALUES ($1, $2, $3) "
                     "ON CONFLICT DO NOTHING",
                     {id, nowUnix, credentialHash}))
            return false;
          created = s.Changes() == 1;
          return true;
        }))
      return 0;
    if (created) return id;
  }
  return 0;
}

bool PlayerDb::ClaimCredential(int64_t id, const std::string& credentialHash) {
  bool claimed = false;
  return sql_->Session([&](SqlSession& s) {
    if (!s.Run("UPDATE players SET credential_hash = $1 WHERE id = $2 AND "
               "credential_hash = ''",
               {credentialHash, id}))
      return false;
    claimed = s.Changes() == 1;
    return true;
  }) && claimed;
}

bool PlayerDb::RecordLogin(int64_t id, int64_t stamp, int64_t nowUnix) {
  bool changed = false;
  return sql_->Session([&](SqlSession& s) {
    if (!s.Run("UPDATE players SET login_stamp = $1, login_at = $2 WHERE id = $3",
               {stamp, nowUnix, id}))
      return false;
    changed = s.Changes() == 1;
    return true;
  }) && changed;
}

bool PlayerDb::AddSession(int64_t id, const std::string& tokenHash, int64_t nowUnix,
                          int64_t expiresAt, int keep) {
  // The player's expired sessions go, and of the rest only the newest `keep`: a player
  // logging in on a few devices stays logged in on each, a flood of logins keeps no pile.
  const std::string prune =
      std::string(
          "DELETE FROM sessions WHERE player_id = $1 AND (expires_at <= $2 OR token_hash NOT IN "
          "(SELECT token_hash FROM sessions WHERE player_id = $1 ORDER BY created_at DESC, ") +
      (sql_->Kind() == SqlDatabase::Engine::Postgres ? "seq" : "rowid") + " DESC LIMIT $3))";
  return sql_->Transaction([&](SqlSession& s) {
    return s.Run(
               "INSERT INTO sessions (token_hash, player_id, created_at, expires_at) "
               "VALUES ($1, $2, $3, $4)",
               {tokenHash, id, nowUnix, expiresAt}) &&
           s.Run(prune, {id, nowUnix, int64_t{keep}});
  });
}

std::optional<int64_t> PlayerDb::SessionPlayer(const std::string& tokenHash, int64_t nowUnix) {
  SqlRows rows;
  if (!sql_->Session([&](SqlSession& s) {
        return s.Run("SELECT player_id FROM sessions WHERE token_hash = $1 AND expires_at > $2",
                     {tokenHash, nowUnix}, &rows);
      }) ||
      rows.empty())
    return std::nullopt;
  return rows[0].Int(0);
}

PlayerDb::Bind PlayerDb::SetVerified(int64_t id, const std::string& idHash, int birthYear,
                                     bool adult) {
  // Two verifications of one number at once: the later one finds the number taken by the
  // earlier one's account and takes it over on a second pass.
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool moved = false;
    bool duplicate = false;
    const bool ok = sql_->Transaction([&](SqlSession& s) {
      if (!s.Run("UPDATE players SET id_hash = NULL, verified = 0, adult = 0, birth_year = 0 "
                 "WHERE id_hash = $1 AND id <> $2",
                 {idHash, id}))
        return false;
      moved = s.Changes() > 0;
      if (!s.Run("UPDATE players SET id_hash = $1, birth_year = $2, verified = 1, adult = $3 "
                 "WHERE id = $4",
                 {idHash, int64_t{birthYear}, int64_t{adult ? 1 : 0}, id})) {
        duplicate = s.Duplicate();
        return false;
      }
      return s.Changes() == 1;
    });
    if (ok) return moved ? Bind::Moved : Bind::Ok;
    if (!duplicate) break;
  }
  return Bind::Failed;
}

bool PlayerDb::SetAdult(int64_t id) {
  return sql_->Session(
      [&](SqlSession& s) { return s.Run("UPDATE players SET adult = 1 WHERE id = $1", {id}); });
}

bool PlayerDb::ChangeRanked(int64_t id, const std::function<bool(Ranked&)>& change) {
  return sql_->Transaction([&](SqlSession& s) {
    SqlRows rows;
    if (!s.Run(std::string("SELECT display_name, country, level, level_at FROM players WHERE "
                           "id = $1") +
                   std::string(s.LockRows()),
               {id}, &rows) ||
        rows.empty())
      return false;
    const Ranked before{rows[0].Text(0), rows[0].Text(1), rows[0].Int(2), rows[0].Int(3)};
    Ranked after = before;
    if (!change(after)) return true;
    if (!s.Run("UPDATE players SET display_name = $1, country = $2, level = $3, level_at = $4 "
               "WHERE id = $5",
               {after.name, after.country, after.level, after.levelAt, id}))
      return false;
    // The counts of the world's and the country's ranking the player leaves and joins, in one
    // order for every server, so that two of them never wait for each other's rows.
    std::map<std::pair<std::string, int64_t>, int64_t> levels;
    std::map<std::tuple<std::string, int64_t, int64_t>, int64_t> weeks;
    auto count = [&](const Ranked& r, int64_t delta) {
      if (r.name.empty()) return;
      const int64_t week = r.levelAt / WEEK_SECONDS;
      levels[{"", r.level}] += delta;
      weeks[{"", r.level, week}] += delta;
      if (r.country.empty()) return;
      levels[{r.country, r.level}] += delta;
      weeks[{r.country, r.level, week}] += delta;
    };
    count(before, -1);
    count(after, +1);
    for (const auto& [key, delta] : levels) {
      if (delta == 0) continue;
      if (!s.Run("INSERT INTO rank_counts (country, level, shard, players) VALUES ($1, $2, $3, "
                 "$4) ON CONFLICT (country, level, shard) DO UPDATE SET players = "
                 "rank_counts.players + excluded.players",
                 {key.first, key.second, int64_t{RandomShard()}, delta}))
        return false;
    }
    for (const auto& [key, delta] : weeks) {
      if (delta == 0) continue;
      const auto& [country, level, week] = key;
      if (!s.Run("INSERT INTO rank_week_counts (country, level, week, shard, players) VALUES ($1, "
                 "$2, $3, $4, $5) ON CONFLICT (country, level, week, shard) DO UPDATE SET "
                 "players = rank_week_counts.players + excluded.players",
                 {country, level, week, int64_t{RandomShard()}, delta}))
        return false;
    }
    return true;
  });
}

bool PlayerDb::SetProfile(int64_t id, const std::string& displayName, const std::string& country) {
  return ChangeRanked(id, [&](Ranked& r) {
    r.name = displayName;
    r.country = country;
    return true;
  });
}

bool PlayerDb::SetLevel(int64_t id, int level, int64_t nowUnix) {
  // Only a higher level counts, so the time of reaching it stays the first time.
  return ChangeRanked(id, [&](Ranked& r) {
    if (level <= r.level) return false;
    r.level = level;
    r.levelAt = nowUnix;
    return true;
  });
}

std::vector<RankRow> PlayerDb::Ranking(const std::string& country, int64_t offset, int limit) {
  std::vector<RankRow> ranking;
  const bool world = country.empty();
  sql_->Session([&](SqlSession& s) {
    // The counts say where the page starts: at which level, in which week of it, after how
    // many players of that week.
    auto find = [&](const SqlRows& counts, int64_t& skip) -> std::optional<int64_t> {
      for (const SqlRow& c : counts) {
        if (skip < c.Int(1)) return c.Int(0);
        skip -= c.Int(1);
      }
      return std::nullopt;
    };
    SqlRows levels, weeks;
    if (!s.Run("SELECT level, SUM(players) FROM rank_counts WHERE country = $1 GROUP BY level "
               "HAVING SUM(players) > 0 ORDER BY level DESC",
               {country}, &levels))
      return false;
    int64_t skip = offset;
    const auto level = find(levels, skip);
    if (!level) return true;
    if (!s.Run("SELECT week, SUM(players) FROM rank_week_counts WHERE country = $1 AND level = "
               "$2 GROUP BY week HAVING SUM(players) > 0 ORDER BY week",
               {country, *level}, &weeks))
      return false;
    const auto week = find(weeks, skip).value_or(0);
    // That week's players and the rest of the level, then the levels below: two ranges of the
    // index, each read only as far as the page goes (the rows skipped along the index alone,
    // only the page's own rows from the table).
    SqlRows rows;
    const bool ok =
        world ? s.Run(
                    "SELECT p.id, p.display_name, p.country, p.level FROM players p JOIN (SELECT "
                    "id FROM players WHERE display_name <> '' AND level = $1 AND level_at >= $2 "
                    "ORDER BY level_at, id LIMIT $3 OFFSET $4) AS page ON p.id = page.id "
                    "ORDER BY p.level_at, p.id",
                    {*level, week * WEEK_SECONDS, int64_t{limit}, skip}, &rows)
              : s.Run(
                    "SELECT p.id, p.display_name, p.country, p.level FROM players p JOIN (SELECT "
                    "id FROM players WHERE display_name <> '' AND country = $1 AND level = $2 "
                    "AND level_at >= $3 ORDER BY level_at, id LIMIT $4 OFFSET $5) AS page ON "
                    "p.id = page.id ORDER BY p.level_at, p.id",
                    {country, *level, week * WEEK_SECONDS, int64_t{limit}, skip}, &rows);
    if (!ok) return false;
    const int64_t more = limit - static_cast<int64_t>(rows.size());
    if (more > 0) {
      const bool below =
          world ? s.Run(
                      "SELECT id, display_name, country, level FROM players WHERE "
                      "display_name <> '' AND level < $1 ORDER BY level DESC, level_at, id "
                      "LIMIT $2",
                      {*level, more}, &rows)
                : s.Run(
                      "SELECT id, display_name, country, level FROM players WHERE "
                      "display_name <> '' AND country = $1 AND level < $2 ORDER BY level "
                      "DESC, level_at, id LIMIT $3",
                      {country, *level, more}, &rows);
      if (!below) return false;
    }
    for (const SqlRow& r : rows) {
      RankRow row;
      row.rank = offset + static_cast<int64_t>(ranking.size()) + 1;
      row.id = r.Int(0);
      row.displayName = r.Text(1);
      row.country = r.Text(2);
      row.level = static_cast<int>(r.Int(3));
      ranking.push_back(std::move(row));
    }
    return true;
  });
  return ranking;
}

int64_t PlayerDb::RankOf(int64_t id, const std::string& country) {
  int64_t rank = 0;
  sql_->Session([&](SqlSession& s) {
    SqlRows me;
    if (!s.Run("SELECT display_name, country, level, level_at FROM players WHERE id = $1", {id},
               &me) ||
        me.empty())
      return false;
    const Ranked p{me[0].Text(0), me[0].Text(1), me[0].Int(2), me[0].Int(3)};
    if (p.name.empty() || (!country.empty() && p.country != country)) return true;
    // Those of higher levels, those of the player's level who reached it in an earlier
    // week, and those of the same week who reached it first.
    const int64_t weekStart = p.levelAt / WEEK_SECONDS * WEEK_SECONDS;
    SqlRows above, earlier, same;
    if (!s.Run("SELECT COALESCE(SUM(players), 0) FROM rank_counts WHERE country = $1 AND "
               "level > $2",
               {country, p.level}, &above) ||
        !s.Run("SELECT COALESCE(SUM(players), 0) FROM rank_week_counts WHERE country = $1 AND "
               "level = $2 AND week < $3",
               {country, p.level, p.levelAt / WEEK_SECONDS}, &earlier))
      return false;
    const bool ok =
        country.empty()
            ? s.Run(
                  "SELECT COUNT(*) FROM players WHERE display_name <> '' AND level = $1 AND "
                  "level_at >= $2 AND (level_at, id) < ($3, $4)",
                  {p.level, weekStart, p.levelAt, id}, &same)
            : s.Run(
                  "SELECT COUNT(*) FROM players WHERE display_name <> '' AND country = $1 AND "
                  "level = $2 AND level_at >= $3 AND (level_at, id) < ($4, $5)",
                  {country, p.level, weekStart, p.levelAt, id}, &same);
    if (!ok || above.empty() || earlier.empty() || same.empty()) return false;
    rank = above[0].Int(0) + earlier[0].Int(0) + same[0].Int(0) + 1;
    return true;
  });
  return rank;
}

int64_t PlayerDb::RankedCount(const std::string& country) {
  SqlRows rows;
  if (!sql_->Session([&](SqlSession& s) {
        return s.Run("SELECT COALESCE(SUM(players), 0) FROM rank_counts WHERE country = $1",
                     {country}, &rows);
      }) ||
      rows.empty())
    return 0;
  return rows[0].Int(0);
}

std::optional<std::string> PlayerDb::Meta(const std::string& name) {
  SqlRows rows;
  if (!sql_->Session([&](SqlSession& s) {
        return s.Run("SELECT value FROM meta WHERE name = $1", {name}, &rows);
      }) ||
      rows.empty())
    return std::nullopt;
  return rows[0].Text(0);
}

bool PlayerDb::ChangeIdHashes(
    const std::vector<std::string>& names,
    const std::function<bool(MetaValues& meta, IdHashes& hashes)>& change) {
  return sql_->Transaction([&](SqlSession& s) {
    if (!s.LockSchema()) return false;
    MetaValues meta;
    for (const std::string& name : names) {
      SqlRows rows;
      if (!s.Run("SELECT value FROM meta WHERE name = $1", {name}, &rows)) return false;
      meta.emplace_back(name, rows.empty() ? std::nullopt : std::optional(rows[0].Text(0)));
    }
    SqlRows rows;
    if (!s.Run("SELECT id, id_hash FROM players WHERE id_hash IS NOT NULL", {}, &rows))
      return false;
    IdHashes hashes;
    for (const SqlRow& r : rows) hashes.emplace_back(r.Int(0), r.Text(1));
    const MetaValues metaBefore = meta;
    const IdHashes hashesBefore = hashes;
    if (!change(meta, hashes) || meta.size() != metaBefore.size() ||
        hashes.size() != hashesBefore.size())
      return false;
    for (size_t i = 0; i < hashes.size(); ++i)
      if (hashes[i] != hashesBefore[i] && !s.Run("UPDATE players SET id_hash = $1 WHERE id = $2",
                                                 {hashes[i].second, hashesBefore[i].first}))
        return false;
    for (size_t i = 0; i < meta.size(); ++i) {
      if (meta[i] == metaBefore[i]) continue;
      const auto& [name, value] = meta[i];
      const bool ok = value ? s.Run(
                                  "INSERT INTO meta (name, value) VALUES ($1, $2) ON CONFLICT "
                                  "(name) DO UPDATE SET value = excluded.value",
                                  {name, *value})
                            : s.Run("DELETE FROM meta WHERE name = $1", {name});
      if (!ok) return false;
    }
    return true;
  });
}

}  // namespace account
