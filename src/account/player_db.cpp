#include "account/player_db.h"

#include <openssl/rand.h>
#include <sqlite3.h>

#include "platform/log/log.h"

namespace account {

namespace {

constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY,
  created_at INTEGER NOT NULL,
  login_stamp INTEGER NOT NULL DEFAULT 0,
  login_at INTEGER NOT NULL DEFAULT 0,
  id_hash TEXT UNIQUE,
  birth_year INTEGER NOT NULL DEFAULT 0,
  verified INTEGER NOT NULL DEFAULT 0,
  adult INTEGER NOT NULL DEFAULT 0,
  display_name TEXT NOT NULL DEFAULT '',
  country TEXT NOT NULL DEFAULT '',
  level INTEGER NOT NULL DEFAULT 0,
  level_at INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS players_by_level ON players (level DESC, level_at, id);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions (player_id, created_at);
)sql";

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      platform::log::Error(std::string("platform database: ") + sqlite3_errmsg(db));
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return stmt_ != nullptr; }
  Statement& Bind(int i, int64_t v) {
    if (stmt_) sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Statement& Bind(int i, const std::string& v) {
    if (stmt_) sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string Text(int col) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : "";
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool Done(sqlite3* db, int rc) {
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  platform::log::Error(std::string("platform database: ") + sqlite3_errmsg(db));
  return false;
}

}  // namespace

std::unique_ptr<PlayerDb> PlayerDb::Open(const std::filesystem::path& path, std::string* error) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (path != ":memory:" && path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
  }
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    if (error) *error = std::string("cannot open ") + path.string() + ": " + sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  char* message = nullptr;
  const std::string setup =
      std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") + SCHEMA;
  if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    if (error)
      *error = std::string("cannot set up ") + path.string() + ": " + (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<PlayerDb>(new PlayerDb(db));
}

PlayerDb::~PlayerDb() { sqlite3_close(db_); }

std::optional<PlayerRecord> PlayerDb::Find(int64_t id) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "SELECT id, created_at, login_stamp, login_at, COALESCE(id_hash, ''), birth_year, "
              "verified, adult, display_name, country, level, level_at FROM players WHERE id = ?");
  s.Bind(1, id);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  PlayerRecord p;
  p.id = s.Int(0);
  p.createdAt = s.Int(1);
  p.loginStamp = s.Int(2);
  p.loginAt = s.Int(3);
  p.idHash = s.Text(4);
  p.birthYear = static_cast<int>(s.Int(5));
  p.verified = s.Int(6) != 0;
  p.adult = s.Int(7) != 0;
  p.displayName = s.Text(8);
  p.country = s.Text(9);
  p.level = static_cast<int>(s.Int(10));
  p.levelAt = s.Int(11);
  return p;
}

int64_t PlayerDb::Create(int64_t nowUnix) {
  std::lock_guard lock(mutex_);
  // Random ten-digit ids: a player's id tells nothing of how many others there are, and the
  // next player's id cannot be guessed from one's own.
  for (int attempt = 0; attempt < 16; ++attempt) {
    uint64_t r = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r) != 1) return 0;
    const int64_t id = 1'000'000'000 + static_cast<int64_t>(r % 9'000'000'000ULL);
    Statement s(db_, "INSERT OR IGNORE INTO players (id, created_at) VALUES (?, ?)");
    s.Bind(1, id).Bind(2, nowUnix);
    if (!Done(db_, s.Step())) return 0;
    if (sqlite3_changes(db_) == 1) return id;
  }
  return 0;
}

bool PlayerDb::RecordLogin(int64_t id, int64_t stamp, int64_t nowUnix) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "UPDATE players SET login_stamp = ?, login_at = ? WHERE id = ?");
  s.Bind(1, stamp).Bind(2, nowUnix).Bind(3, id);
  return Done(db_, s.Step()) && sqlite3_changes(db_) == 1;
}

bool PlayerDb::AddSession(int64_t id, const std::string& tokenHash, int64_t nowUnix,
                          int64_t expiresAt, int keep) {
  std::lock_guard lock(mutex_);
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    platform::log::Error(std::string("platform database: ") + sqlite3_errmsg(db_));
    return false;
  }
  bool ok = false;
  {
    Statement add(db_,
                  "INSERT INTO sessions (token_hash, player_id, created_at, expires_at) "
                  "VALUES (?, ?, ?, ?)");
    add.Bind(1, tokenHash).Bind(2, id).Bind(3, nowUnix).Bind(4, expiresAt);
    // The player's expired sessions go, and of the rest only the newest `keep`: a player
    // logging in on a few devices stays logged in on each, a flood of logins keeps no pile.
    Statement prune(db_,
                    "DELETE FROM sessions WHERE player_id = ?1 AND (expires_at <= ?2 OR "
                    "token_hash NOT IN (SELECT token_hash FROM sessions WHERE player_id = ?1 "
                    "ORDER BY created_at DESC, rowid DESC LIMIT ?3))");
    prune.Bind(1, id).Bind(2, nowUnix).Bind(3, keep);
    ok = Done(db_, add.Step()) && Done(db_, prune.Step());
  }
  sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

std::optional<int64_t> PlayerDb::SessionPlayer(const std::string& tokenHash, int64_t nowUnix) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT player_id FROM sessions WHERE token_hash = ? AND expires_at > ?");
  s.Bind(1, tokenHash).Bind(2, nowUnix);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return s.Int(0);
}

PlayerDb::Bind PlayerDb::SetVerified(int64_t id, const std::string& idHash, int birthYear,
                                     bool adult) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "UPDATE players SET id_hash = ?, birth_year = ?, verified = 1, adult = ? "
              "WHERE id = ?");
  s.Bind(1, idHash).Bind(2, birthYear).Bind(3, adult ? 1 : 0).Bind(4, id);
  const int rc = s.Step();
  if (rc == SQLITE_CONSTRAINT) return Bind::HashTaken;
  if (!Done(db_, rc) || sqlite3_changes(db_) != 1) return Bind::Failed;
  return Bind::Ok;
}

bool PlayerDb::SetAdult(int64_t id) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "UPDATE players SET adult = 1 WHERE id = ?");
  s.Bind(1, id);
  return Done(db_, s.Step());
}

bool PlayerDb::SetProfile(int64_t id, const std::string& displayName, const std::string& country) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "UPDATE players SET display_name = ?, country = ? WHERE id = ?");
  s.Bind(1, displayName).Bind(2, country).Bind(3, id);
  return Done(db_, s.Step()) && sqlite3_changes(db_) == 1;
}

bool PlayerDb::SetLevel(int64_t id, int level, int64_t nowUnix) {
  std::lock_guard lock(mutex_);
  // Only a higher level counts, so the time of reaching it stays the first time.
  Statement s(db_, "UPDATE players SET level = ?, level_at = ? WHERE id = ? AND level < ?");
  s.Bind(1, level).Bind(2, nowUnix).Bind(3, id).Bind(4, level);
  return Done(db_, s.Step());
}

std::vector<RankRow> PlayerDb::Ranking(const std::string& country, int offset, int limit) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "SELECT id, display_name, country, level FROM players "
              "WHERE display_name <> '' AND (?1 = '' OR country = ?1) "
              "ORDER BY level DESC, level_at, id LIMIT ?2 OFFSET ?3");
  s.Bind(1, country).Bind(2, limit).Bind(3, offset);
  std::vector<RankRow> rows;
  while (s.Step() == SQLITE_ROW) {
    RankRow r;
    r.rank = offset + static_cast<int64_t>(rows.size()) + 1;
    r.id = s.Int(0);
    r.displayName = s.Text(1);
    r.country = s.Text(2);
    r.level = static_cast<int>(s.Int(3));
    rows.push_back(std::move(r));
  }
  return rows;
}

int64_t PlayerDb::RankOf(int64_t id, const std::string& country) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "SELECT (SELECT COUNT(*) FROM players o WHERE o.display_name <> '' "
              "  AND (?2 = '' OR o.country = ?2) AND (o.level > p.level OR (o.level = p.level "
              "  AND (o.level_at < p.level_at OR (o.level_at = p.level_at AND o.id < p.id))))) + 1 "
              "FROM players p WHERE p.id = ?1 AND p.display_name <> '' "
              "AND (?2 = '' OR p.country = ?2)");
  s.Bind(1, id).Bind(2, country);
  return s.Step() == SQLITE_ROW ? s.Int(0) : 0;
}

int64_t PlayerDb::RankedCount(const std::string& country) {
  std::lock_guard lock(mutex_);
  Statement s(
      db_, "SELECT COUNT(*) FROM players WHERE display_name <> '' AND (?1 = '' OR country = ?1)");
  s.Bind(1, country);
  return s.Step() == SQLITE_ROW ? s.Int(0) : 0;
}

}  // namespace account
