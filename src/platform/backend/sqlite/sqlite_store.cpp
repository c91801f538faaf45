#include "platform/backend/sqlite/sqlite_store.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/log/log.h"
#include "platform/util/private_file.h"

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

// What a failed SQLite call means for the player: a full disk and a read-only file can be
// named to them, and only a file that SQLite finds damaged may be moved aside. A lock held by
// another program (a second game on the same file, a backup tool) is named too: it passes.
StoreFailure Classify(int rc, int systemErrno) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return StoreFailure::None;
    case SQLITE_FULL:
      return StoreFailure::Full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return StoreFailure::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return StoreFailure::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreFailure::Busy;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      // The system's own error says more, but only for these: it is left over from the last
      // failed system call, which may have nothing to do with other errors.
      switch (systemErrno) {
        case ENOSPC:
        case EDQUOT:
          return StoreFailure::Full;
        case EROFS:
        case EACCES:
        case EPERM:
          return StoreFailure::ReadOnly;
        default:
          return StoreFailure::Io;
      }
    default:
      return StoreFailure::Io;
  }
}

StoreFailure Classify(sqlite3* db, int rc) {
  return Classify(rc, db ? sqlite3_system_errno(db) : 0);
}

StoreFailure Classify(const std::error_code& ec) {
  if (ec == std::errc::no_space_on_device) return StoreFailure::Full;
  if (ec == std::errc::read_only_file_system || ec == std::errc::permission_denied ||
      ec == std::errc::operation_not_permitted)
    return StoreFailure::ReadOnly;
  return StoreFailure::Io;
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

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file,
                                               StoreFailure* why) {
  auto fail = [&](StoreFailure failure) -> std::unique_ptr<SqliteStore> {
    if (why) *why = failure;
    return nullptr;
  };
  std::error_code ec;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      log::ErrorF("prefs store: cannot create folder {}: {}", file.parent_path().string(),
                  ec.message());
      return fail(Classify(ec));
    }
  }

  StoreFailure failure = StoreFailure::None;
  auto openConnection = [&](int flags) -> sqlite3* {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
      log::ErrorF("prefs store: cannot open {}: {}", file.string(),
                  db ? sqlite3_errmsg(db) : "out of memory");
      failure = Classify(db, rc);
      sqlite3_close(db);
      return nullptr;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    return db;
  };

  // The profile holds the player's id and install credential: the owner's alone.
  KeepDatabasePrivate(file);
  sqlite3* db = openConnection(OPEN_FLAGS | SQLITE_OPEN_CREATE);
  if (!db) return fail(failure);

  // journal_mode answers with the mode in effect, which stays "delete" where WAL is impossible.
  std::string mode;
  char* message = nullptr;
  int rc = sqlite3_exec(
      db, "PRAGMA journal_mode=WAL;",
      [](void* out, int columns, char** values, char**) {
        if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
        return 0;
      },
      &mode, &message);
  if (rc != SQLITE_OK || mode != "wal") {
    log::ErrorF("prefs store: cannot use {}: {}", file.string(),
                message ? message : "the file system does not support WAL");
    failure = rc != SQLITE_OK ? Classify(db, rc) : StoreFailure::Io;
    sqlite3_free(message);
    sqlite3_close(db);
    return fail(failure);
  }
  rc = sqlite3_exec(db, SETUP_SQL, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    log::ErrorF("prefs store: cannot set up {}: {}", file.string(), message ? message : "");
    failure = Classify(db, rc);
    sqlite3_free(message);
    sqlite3_close(db);
    return fail(failure);
  }

  // A connection learns that the file is in WAL mode only when it first reads it; until then a
  // checkpoint through it silently does nothing.
  sqlite3* checkpointDb = openConnection(OPEN_FLAGS);
  if (checkpointDb) {
    rc = sqlite3_exec(checkpointDb, "PRAGMA journal_mode;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      log::ErrorF("prefs store: cannot open {} twice: {}", file.string(),
                  sqlite3_errmsg(checkpointDb));
      failure = Classify(checkpointDb, rc);
      sqlite3_close(checkpointDb);
      checkpointDb = nullptr;
    }
  }
  if (!checkpointDb) {
    sqlite3_close(db);
    return fail(failure);
  }

  std::unique_ptr<SqliteStore> store(
      new SqliteStore(db, std::make_unique<Checkpointer>(checkpointDb), false));
  if (!store->Prepare()) return fail(store->last_);
  // After the pragma above: setting wal_autocheckpoint replaces the WAL hook, and vice versa.
  sqlite3_wal_hook(db, &SqliteStore::OnWalCommit, store.get());
  if (why) *why = StoreFailure::None;
  return store;
}

std::unique_ptr<SqliteStore> SqliteStore::OpenReadOnly(const std::filesystem::path& file,
                                                       StoreFailure* why) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  // Reading a WAL database needs its index file beside it, which a read-only folder cannot get.
  // Without recent writes waiting in a WAL, the file alone holds everything and can be read as
  // one that nothing changes.
  std::error_code ec;
  std::filesystem::path wal = file;
  wal += "-wal";
  const bool walEmpty =
      !std::filesystem::exists(wal, ec) || std::filesystem::file_size(wal, ec) == 0;
  auto usable = [&] {
    return rc == SQLITE_OK && sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr,
                                           nullptr, nullptr) == SQLITE_OK;
  };
  if (!usable() && walEmpty) {
    sqlite3_close(db);
    db = nullptr;
    std::string uri = "file:";
    for (const char c : file.string()) {
      if (c == '?' || c == '#' || c == '%')
        uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
      else
        uri += c;
    }
    uri += "?immutable=1";
    rc = sqlite3_open_v2(uri.c_str(), &db,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
  }
  if (rc != SQLITE_OK) {
    log::ErrorF("prefs store: cannot open {} to read: {}", file.string(),
                db ? sqlite3_errmsg(db) : "out of memory");
    if (why) *why = Classify(db, rc);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  std::unique_ptr<SqliteStore> store(new SqliteStore(db, nullptr, true));
  // Preparing reads the schema, so a file that is no database fails here.
  if (!store->Prepare()) {
    if (why) *why = store->last_;
    return nullptr;
  }
  if (why) *why = StoreFailure::None;
  return store;
}

std::vector<std::pair<std::string, std::string>> SqliteStore::Salvage(
    const std::filesystem::path& file) {
  std::vector<std::pair<std::string, std::string>> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  // Keys first, then each value by itself: a damaged page then costs only the rows on it.
  std::vector<std::string> keys;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key FROM kv ORDER BY key", -1, &statement, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) keys.push_back(ColumnText(statement, 0));
  }
  sqlite3_finalize(statement);
  statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &statement, nullptr) ==
      SQLITE_OK) {
    for (const std::string& key : keys) {
      if (BindText(statement, 1, key) && sqlite3_step(statement) == SQLITE_ROW)
        rows.emplace_back(key, ColumnText(statement, 0));
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

SqliteStore::SqliteStore(sqlite3* db, std::unique_ptr<Checkpointer> checkpointer, bool readOnly)
    : db_(db), checkpointer_(std::move(checkpointer)), readOnly_(readOnly) {}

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
  Failed(sqlite3_errcode(db_));
}

void SqliteStore::Failed(int rc) {
  last_ = Classify(db_, rc);
  if (last_ == StoreFailure::None) last_ = StoreFailure::Io;
}

int SqliteStore::OnWalCommit(void* self, sqlite3*, const char*, int walPages) {
  static_cast<SqliteStore*>(self)->checkpointer_->OnCommit(walPages);
  return SQLITE_OK;
}

std::optional<std::string> SqliteStore::Get(std::string_view key) {
  ResetOnExit reset(get_);
  last_ = StoreFailure::None;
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
  last_ = StoreFailure::None;
  if (readOnly_) {
    log::ErrorF("prefs store: cannot store \"{}\": the store is open for reading only", key);
    last_ = StoreFailure::ReadOnly;
    return false;
  }
  ResetOnExit reset(upsert_);
  int rc = SQLITE_MISUSE;
  if (!BindText(upsert_, 1, key) || !BindText(upsert_, 2, value) ||
      (rc = sqlite3_step(upsert_)) != SQLITE_DONE) {
    log::ErrorF("prefs store: cannot store \"{}\": {}", key, sqlite3_errmsg(db_));
    Failed(rc);
    return false;
  }
  return true;
}

bool SqliteStore::Has(std::string_view key) {
  ResetOnExit reset(has_);
  last_ = StoreFailure::None;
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
  last_ = StoreFailure::None;
  if (!BindText(delete_, 1, key) || sqlite3_step(delete_) != SQLITE_DONE) LogFailure("remove");
}

void SqliteStore::RemoveAll() {
  ResetOnExit reset(deleteAll_);
  last_ = StoreFailure::None;
  if (sqlite3_step(deleteAll_) != SQLITE_DONE) LogFailure("remove all");
}

std::vector<std::string> SqliteStore::Keys() {
  ResetOnExit reset(keys_);
  last_ = StoreFailure::None;
  std::vector<std::string> keys;
  int rc;
  while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) keys.push_back(ColumnText(keys_, 0));
  if (rc != SQLITE_DONE) LogFailure("list keys");
  return keys;
}

bool SqliteStore::IntegrityOk() { return Check("PRAGMA integrity_check"); }

bool SqliteStore::QuickCheckOk() { return Check("PRAGMA quick_check"); }

bool SqliteStore::Check(const char* pragma) {
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, pragma, -1, &check, nullptr) != SQLITE_OK) {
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

uint64_t SqliteStore::CheckpointCount() const { return checkpointer_ ? checkpointer_->Count() : 0; }

}  // namespace platform
