#include "platform/store/sqlite_store.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include <sqlite3.h>

#include "platform/log/log.h"

namespace platform {

namespace {

// How many pages not yet copied back into the database wake the background thread to
// checkpoint. About 2 MB with 4 KiB pages: a few hundred profile saves, and a checkpoint of that
// size takes milliseconds.
constexpr int CHECKPOINT_PAGES = 500;

// Settings of the game's connection.
//
// synchronous=NORMAL in WAL mode syncs the WAL only when checkpointing, not on each commit. That
// is still crash-safe: a commit is complete in the WAL (checksummed frames) before it counts, so
// a killed process never corrupts the file and loses nothing that Set reported as stored; only a
// power loss or OS crash may drop the last few commits, never the file's consistency.
//
// wal_autocheckpoint=0 because the automatic checkpoint runs inside the commit that crosses the
// threshold, stalling that write (~17 ms measured on this machine), on the frame thread. The
// Checkpointer below does it on its own thread instead.
//
// journal_size_limit truncates an unusually large WAL back when it restarts.
constexpr const char* SETUP_SQL =
    "PRAGMA synchronous=NORMAL;"
    "PRAGMA wal_autocheckpoint=0;"
    "PRAGMA journal_size_limit=8388608;"
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// Waits for a short while when another connection holds a lock (a second game process, or the
// checkpointer while it opens), rather than failing the write at once.
constexpr int BUSY_TIMEOUT_MS = 200;

constexpr int OPEN_FLAGS = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;

// Resets a statement when leaving scope, which also ends its read transaction: a statement left
// un-reset would keep the WAL from being checkpointed.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A view without data would bind NULL (refused for a value), not an empty text.
  const char* data = text.data() ? text.data() : "";
  // SQLITE_STATIC: the text outlives the step, and the statement is reset right after it.
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
         SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

}  // namespace

// Owns a second connection to the same file and a thread that checkpoints through it when the
// game's commits have grown the WAL, and once more when closing. A PASSIVE checkpoint never
// takes the write lock, so the game's writes carry on while it runs.
class SqliteStore::Checkpointer {
 public:
  explicit Checkpointer(sqlite3* db) : db_(db), thread_([this] { Run(); }) {}

  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Called on the frame thread after each commit with the WAL's size in pages.
  void OnCommit(int walPages) {
    // The WAL only starts over once a checkpoint has copied all of it and a write begins, which
    // a steady stream of writes may put off; so count what is left to copy, not the WAL's size,
    // or every commit would ask for another checkpoint.
    if (walPages < lastWalPages_) copied_.store(0, std::memory_order_relaxed);  // started over
    lastWalPages_ = walPages;
    const int copied = copied_.load(std::memory_order_relaxed);
    if (walPages - std::min(copied, walPages) < CHECKPOINT_PAGES) return;
    if (requested_.exchange(true)) return;
    // Taking the mutex orders this after the thread's check of the flag, so the wake-up is
    // never lost between its check and its wait.
    { std::lock_guard lock(mutex_); }
    wake_.notify_one();
  }

  uint64_t Count() const { return count_.load(); }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stopping_ || requested_.load(); });
      if (stopping_) break;
      requested_.store(false);
      lock.unlock();
      Checkpoint();
      lock.lock();
    }
    lock.unlock();
    Checkpoint();
    sqlite3_close(db_);
  }

  void Checkpoint() {
    int walPages = 0, copiedPages = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walPages, &copiedPages);
    if (rc == SQLITE_OK) {
      copied_.store(copiedPages, std::memory_order_relaxed);
      count_.fetch_add(1);
    } else if (rc != SQLITE_BUSY) {
      log::ErrorF("prefs store: checkpoint failed: {}", sqlite3_errmsg(db_));
    }
  }

  sqlite3* db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;  // guarded by mutex_
  std::atomic<bool> requested_{false};
  std::atomic<int> copied_{0};  // pages of the WAL that the last checkpoint had copied
  int lastWalPages_ = 0;        // frame thread only
  std::atomic<uint64_t> count_{0};
  std::thread thread_;  // last: starts once the members above exist
};

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      log::ErrorF("prefs store: cannot create folder {}: {}", file.parent_path().string(),
                  ec.message());
      return nullptr;
    }
  }

  auto openConnection = [&](int flags) -> sqlite3* {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      log::ErrorF("prefs store: cannot open {}: {}", file.string(),
                  db ? sqlite3_errmsg(db) : "out of memory");
      sqlite3_close(db);
      return nullptr;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    return db;
  };

  sqlite3* db = openConnection(OPEN_FLAGS | SQLITE_OPEN_CREATE);
  if (!db) return nullptr;

  // journal_mode answers with the mode in effect, which stays "delete" where WAL is impossible.
  std::string mode;
  char* message = nullptr;
  const int rc = sqlite3_exec(
      db, "PRAGMA journal_mode=WAL;",
      [](void* out, int columns, char** values, char**) {
        if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
        return 0;
      },
      &mode, &message);
  if (rc != SQLITE_OK || mode != "wal") {
    log::ErrorF("prefs store: cannot use {}: {}", file.string(),
                message ? message : "the file system does not support WAL");
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  if (sqlite3_exec(db, SETUP_SQL, nullptr, nullptr, &message) != SQLITE_OK) {
    log::ErrorF("prefs store: cannot set up {}: {}", file.string(), message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }

  // A connection learns that the file is in WAL mode only when it first reads it; until then a
  // checkpoint through it silently does nothing.
  sqlite3* checkpointDb = openConnection(OPEN_FLAGS);
  if (!checkpointDb ||
      sqlite3_exec(checkpointDb, "PRAGMA journal_mode;", nullptr, nullptr, nullptr) != SQLITE_OK) {
    if (checkpointDb) {
      log::ErrorF("prefs store: cannot open {} twice: {}", file.string(),
                  sqlite3_errmsg(checkpointDb));
    }
    sqlite3_close(checkpointDb);
    sqlite3_close(db);
    return nullptr;
  }

  std::unique_ptr<SqliteStore> store(
      new SqliteStore(db, std::make_unique<Checkpointer>(checkpointDb)));
  if (!store->Prepare()) return nullptr;
  // After the pragma above: setting wal_autocheckpoint replaces the WAL hook, and vice versa.
  sqlite3_wal_hook(db, &SqliteStore::OnWalCommit, store.get());
  return store;
}

SqliteStore::SqliteStore(sqlite3* db, std::unique_ptr<Checkpointer> checkpointer)
    : db_(db), checkpointer_(std::move(checkpointer)) {}

SqliteStore::~SqliteStore() {
  for (sqlite3_stmt* statement : {get_, has_, upsert_, delete_, deleteAll_, keys_}) {
    sqlite3_finalize(statement);
  }
  // The checkpointer's final checkpoint empties the WAL, so closing the last connection here
  // has nothing left to copy.
  checkpointer_.reset();
  sqlite3_close(db_);
}

bool SqliteStore::Prepare() {
  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&get_, "SELECT value FROM kv WHERE key = ?1"},
      {&has_, "SELECT 1 FROM kv WHERE key = ?1"},
      {&upsert_,
       "INSERT INTO kv(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&delete_, "DELETE FROM kv WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM kv"},
      {&keys_, "SELECT key FROM kv ORDER BY key"},
  };
  for (const auto& [statement, sql] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
        SQLITE_OK) {
      LogFailure("prepare");
      return false;
    }
  }
  return true;
}

void SqliteStore::LogFailure(const char* what) {
  log::ErrorF("prefs store: {} failed: {}", what, sqlite3_errmsg(db_));
}

int SqliteStore::OnWalCommit(void* self, sqlite3*, const char*, int walPages) {
  static_cast<SqliteStore*>(self)->checkpointer_->OnCommit(walPages);
  return SQLITE_OK;
}

std::optional<std::string> SqliteStore::Get(std::string_view key) {
  ResetOnExit reset(get_);
  if (!BindText(get_, 1, key)) {
    LogFailure("get");
    return std::nullopt;
  }
  switch (sqlite3_step(get_)) {
    case SQLITE_ROW:
      return ColumnText(get_, 0);
    case SQLITE_DONE:
      return std::nullopt;
    default:
      LogFailure("get");
      return std::nullopt;
  }
}

bool SqliteStore::Set(std::string_view key, std::string_view value) {
  ResetOnExit reset(upsert_);
  if (!BindText(upsert_, 1, key) || !BindText(upsert_, 2, value) ||
      sqlite3_step(upsert_) != SQLITE_DONE) {
    log::ErrorF("prefs store: cannot store \"{}\": {}", key, sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

bool SqliteStore::Has(std::string_view key) {
  ResetOnExit reset(has_);
  if (!BindText(has_, 1, key)) {
    LogFailure("has");
    return false;
  }
  const int rc = sqlite3_step(has_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("has");
  return rc == SQLITE_ROW;
}

void SqliteStore::Remove(std::string_view key) {
  ResetOnExit reset(delete_);
  if (!BindText(delete_, 1, key) || sqlite3_step(delete_) != SQLITE_DONE) LogFailure("remove");
}

void SqliteStore::RemoveAll() {
  ResetOnExit reset(deleteAll_);
  if (sqlite3_step(deleteAll_) != SQLITE_DONE) LogFailure("remove all");
}

std::vector<std::string> SqliteStore::Keys() {
  ResetOnExit reset(keys_);
  std::vector<std::string> keys;
  int rc;
  while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) keys.push_back(ColumnText(keys_, 0));
  if (rc != SQLITE_DONE) LogFailure("list keys");
  return keys;
}

bool SqliteStore::IntegrityOk() {
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
    LogFailure("integrity check");
    return false;
  }
  std::vector<std::string> rows;
  int rc;
  while ((rc = sqlite3_step(check)) == SQLITE_ROW) rows.push_back(ColumnText(check, 0));
  sqlite3_finalize(check);
  if (rc != SQLITE_DONE) {
    LogFailure("integrity check");
    return false;
  }
  if (rows.size() == 1 && rows[0] == "ok") return true;
  for (const std::string& row : rows) log::ErrorF("prefs store: integrity: {}", row);
  return false;
}

uint64_t SqliteStore::CheckpointCount() const { return checkpointer_->Count(); }

}  // namespace platform
