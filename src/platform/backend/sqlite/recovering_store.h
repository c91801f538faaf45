#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/sqlite/sqlite_store.h"
#include "platform/store/key_value_store.h"
#include "platform/store/store_opening.h"

namespace platform {

/// The app's store file, which a player's device may damage, fill up or make read-only, and
/// which must still let the game start without ever losing what can be read:
///
/// - a file that is not a sound database (random bytes, a truncated file, a text) is moved
///   aside under a time-stamped name beside it (never deleted), a new one is made and every
///   value that could still be read is copied into it;
/// - a file that cannot be written is opened for reading, so the profile is there, and every
///   write fails with ReadOnly until the file can be opened for writing again (tried at each
///   write);
/// - a file that cannot be opened at all for another reason answers every read with that
///   failure (so a profile there is never taken for missing) and is opened again at the next
///   write.
///
/// Frame thread only, like the SqliteStore inside.
class RecoveringStore final : public KeyValueStore {
 public:
  /// What opening found.
  using Opening = StoreOpening;

  /// Opens `file` as described above; a damaged file is moved to a name with the local time
  /// ("prefs.sqlite3.damaged-20240601-093000"). Never null.
  [[nodiscard]] static std::unique_ptr<RecoveringStore> Open(const std::filesystem::path& file);

  const Opening& Opened() const { return opened_; }
  const std::filesystem::path& File() const { return file_; }
  /// The open database, or null while the file cannot be opened.
  SqliteStore* Database() { return inner_.get(); }

  std::optional<std::string> Get(std::string_view key) override;
  [[nodiscard]] bool Set(std::string_view key, std::string_view value) override;
  bool Has(std::string_view key) override;
  void Remove(std::string_view key) override;
  void RemoveAll() override;
  std::vector<std::string> Keys() override;
  StoreFailure LastFailure() const override { return last_; }

  /// The name a damaged `file` is moved to at the current local time, made unique.
  static std::filesystem::path AsideName(const std::filesystem::path& file);

 private:
  explicit RecoveringStore(std::filesystem::path file) : file_(std::move(file)) {}
  /// Tries once to have a store open for writing; false (with last_ set) when it cannot.
  bool Writable();
  /// Whether reads can be answered; sets last_ when they cannot.
  bool Readable();
  void MoveAsideAndRecreate();

  std::filesystem::path file_;
  std::unique_ptr<SqliteStore> inner_;
  Opening opened_;
  StoreFailure unavailable_ = StoreFailure::None;
  StoreFailure last_ = StoreFailure::None;
};

}  // namespace platform
