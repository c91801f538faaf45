// The account service's SQLite database: one connection, its statements prepared once, one
// unit of work at a time.
#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "account/sql_database.h"
#include "platform/log/log.h"
#include "platform/util/private_file.h"

namespace account {

namespace {

// Runs statements on a connection it does not own and keeps each prepared statement, keyed by its
// SQL text, until it is destroyed. Each Run overwrites what Changes() and Duplicate() report, so
// ask them before running anything else. It has no lock of its own; SqliteDatabase's mutex keeps
// callers apart.
class SqliteSession final : public SqlSession {
 public:
  explicit SqliteSession(sqlite3* db) : db_(db) {}
  ~SqliteSession() override {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  }

  bool Run(std::string_view sql, std::initializer_list<SqlValue> params, SqlRows* rows) override {
    // Cleared first, so that a statement that fails to prepare does not leave the previous one's
    // result behind.
    duplicate_ = false;
    changes_ = 0;
    sqlite3_stmt* stmt = Prepare(sql);
    if (!stmt) return false;
    int index = 0;
    for (const SqlValue& value : params) {
      std::string name = std::to_string(++index);
      name.insert(name.begin(), '$');
      // SQLite treats $1 as a name and numbers names in order of appearance, so the position is
      // looked up. In "... $2 ... $1", $2 has position 1, and the second value is bound there.
      const int at = sqlite3_bind_parameter_index(stmt, name.c_str());
      if (at == 0) continue;
      if (const auto* i = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(stmt, at, *i);
      } else if (const auto* s = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_null(stmt, at);
      }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      if (!rows) continue;
      // Rows are appended; what `rows` already held stays.
      SqlRow& row = rows->emplace_back();
      const int columns = sqlite3_column_count(stmt);
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
          row.columns.emplace_back(std::nullopt);
          continue;
        }
        // The text is fetched before its length: sqlite3_column_text may convert the column, and
        // sqlite3_column_bytes then counts the converted bytes. The integer 42 gives "42" and 2.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        row.columns.emplace_back(
            std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
      }
    }
    const bool ok = rc == SQLITE_DONE;
    if (ok) {
      changes_ = sqlite3_changes(db_);
    } else {
      duplicate_ = sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE ||
                   sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY;
      if (!duplicate_)
        platform::log::Error(std::string("platform database: ") + sqlite3_errmsg(db_));
    }
    // The reset makes the cached statement ready to run again and ends any read it held open.
    // Clearing the bindings makes a parameter left out next time NULL instead of this run's value.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
  }
  int64_t Changes() const override { return changes_; }
  bool Duplicate() const override { return duplicate_; }
  std::string_view LockRows() const override { return ""; }
  // A write transaction (BEGIN IMMEDIATE) already holds the whole file.
  bool LockSchema() override { return true; }

 private:
  // The cache has no limit, so values belong in parameters: SQL with values built in would add a
  // statement for each new text. A failed preparation is not cached and is tried again next time.
  sqlite3_stmt* Prepare(std::string_view sql) {
    auto it = statements_.find(std::string(sql));
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK) {
      platform::log::Error(std::string("platform database: ") + sqlite3_errmsg(db_));
      sqlite3_finalize(stmt);
      return nullptr;
    }
    statements_.emplace(std::string(sql), stmt);
    return stmt;
  }

  sqlite3* db_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
  int64_t changes_ = 0;
  bool duplicate_ = false;
};

class SqliteDatabase final : public SqlDatabase {
 public:
  explicit SqliteDatabase(sqlite3* db) : db_(db), session_(std::make_unique<SqliteSession>(db)) {}
  // sqlite3_close refuses with SQLITE_BUSY while prepared statements remain, hence the order.
  ~SqliteDatabase() override {
    session_.reset();  // its statements first
    sqlite3_close(db_);
  }

  Engine Kind() const override { return Engine::Sqlite; }

  // BEGIN IMMEDIATE takes the write lock before `work` runs, so a conflict with another connection
  // shows at the start and `work` needs no second run. `work` must not call Transaction or Session
  // on this object: the mutex is not recursive.
  bool Transaction(const std::function<bool(SqlSession&)>& work) override {
    std::lock_guard lock(mutex_);
    SqlSession& s = *session_;
    if (!s.Run("BEGIN IMMEDIATE")) return false;
    const bool ok = work(s);
    if (ok && s.Run("COMMIT")) return true;
    s.Run("ROLLBACK");
    return false;
  }

  bool Session(const std::function<bool(SqlSession&)>& work) override {
    std::lock_guard lock(mutex_);
    return work(*session_);
  }

 private:
  sqlite3* db_;
  std::unique_ptr<SqliteSession> session_;
  std::mutex mutex_;
};

}  // namespace

// Reads digits up to the first other character: "-42" gives -42, "12.5" gives 12 and "abc" gives
// 0.
int64_t SqlRow::Int(size_t i) const {
  if (i >= columns.size() || !columns[i]) return 0;
  const std::string& text = *columns[i];
  int64_t value = 0;
  bool negative = false;
  size_t at = 0;
  if (!text.empty() && text[0] == '-') negative = true, at = 1;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = value * 10 + (text[at] - '0');
  return negative ? -value : value;
}

std::string SqlRow::Text(size_t i) const {
  return i < columns.size() && columns[i] ? *columns[i] : std::string();
}

bool IsPostgresAddress(std::string_view where) {
  return where.starts_with("postgresql://") || where.starts_with("postgres://");
}

std::unique_ptr<SqlDatabase> OpenSqlite(const std::string& where, std::string* error) {
  const std::filesystem::path path(where);
  if (where != ":memory:") {
    if (path.has_parent_path()) {
      std::error_code ec;
      std::filesystem::create_directories(path.parent_path(), ec);
    }
    // Players' data is for the service alone.
    if (!platform::KeepDatabasePrivate(path)) {
      if (error) *error = "cannot open " + where;
      return nullptr;
    }
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(where.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // A failed open usually still hands out a handle. It carries the message, so the text is
    // copied before the handle is closed.
    if (error) *error = "cannot open " + where + ": " + sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  char* message = nullptr;
  // WAL lets readers carry on beside a writer. With synchronous=NORMAL a power cut may lose the
  // latest commits but does not damage the file.
  if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                   &message) != SQLITE_OK) {
    if (error) *error = "cannot set up " + where + ": " + (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  return std::make_unique<SqliteDatabase>(db);
}

}  // namespace account
