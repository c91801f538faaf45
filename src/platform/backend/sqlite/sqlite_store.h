#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// A KeyValueStore in one SQLite file (the game keeps `prefs.sqlite3` in its data folder).
///
/// Every Set is its own transaction and stays in the tens of microseconds: the file is in WAL
/// mode without fsync on commit, and the WAL is folded back into the database by a background
/// thread with its own connection rather than inside a write on the caller's thread. A killed
/// process never leaves the file damaged; see the .cpp for what a power loss can cost.
///
/// Frame thread only (the background thread never touches this object's connection).
class SqliteStore final : public KeyValueStore {
 public:
  /// Opens or creates `file`, creating its parent folders. Returns nullptr and logs an error
  /// when the folder or the file cannot be created, or the file is not a database; `why`, when
  /// given, then says which (Damaged for a file that is not a sound database).
  [[nodiscard]] static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file,
                                                         StoreFailure* why = nullptr);
  /// Opens an existing `file` for reading only (a file or folder the game may not write).
  /// Every write fails with ReadOnly.
  [[nodiscard]] static std::unique_ptr<SqliteStore> OpenReadOnly(const std::filesystem::path& file,
                                                                 StoreFailure* why = nullptr);
  /// Every key and value that can still be read from a damaged `file`, in key order. Never
  /// writes to the file.
  static std::vector<std::pair<std::string, std::string>> Salvage(
      const std::filesystem::path& file);

  /// Runs a last checkpoint (waiting for it) and closes the file.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::optional<std::string> Get(std::string_view key) override;
  [[nodiscard]] bool Set(std::string_view key, std::string_view value) override;
  bool Has(std::string_view key) override;
  void Remove(std::string_view key) override;
  void RemoveAll() override;
  std::vector<std::string> Keys() override;
  StoreFailure LastFailure() const override { return last_; }
  bool ReadOnly() const { return readOnly_; }

  /// Runs SQLite's integrity check; true when it finds nothing wrong (problems are logged).
  bool IntegrityOk();
  /// The quicker check of the pages and their structure that opening a store runs.
  bool QuickCheckOk();
  /// How many checkpoints the background thread has completed so far (for diagnostics).
  uint64_t CheckpointCount() const;

 private:
  class Checkpointer;

  SqliteStore(sqlite3* db, std::unique_ptr<Checkpointer> checkpointer, bool readOnly);
  bool Prepare();
  bool Check(const char* pragma);
  /// Logs what failed and remembers why, from the connection's last error.
  void LogFailure(const char* what);
  void Failed(int rc);
  static int OnWalCommit(void* self, sqlite3* db, const char* dbName, int walPages);

  sqlite3* db_ = nullptr;
  std::unique_ptr<Checkpointer> checkpointer_;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* keys_ = nullptr;
  bool readOnly_ = false;
  StoreFailure last_ = StoreFailure::None;
};

}  // namespace platform
