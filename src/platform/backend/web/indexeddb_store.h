#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/key_value_store.h"

namespace platform {

/// The browser's store: the page's IndexedDB database "floorbound" (object store "kv"),
/// which survives a reload and a closed tab. The page reads it whole before the game starts
/// (web/shell.html), so reads are answered from that copy at once; every write goes to the
/// database as a transaction of its own, which is complete or absent, in the order made.
///
/// A write the browser refuses (storage full or blocked) is told through OnWriteFailed once
/// the browser answers; from then on Set keeps writing but returns false, with the reason in
/// LastFailure, until a write has gone through. An entry that is not text (not written by the
/// game) was moved aside by the page into the object store "aside", never overwritten. When
/// the database cannot be opened at all, every read fails with Io (so a profile there is
/// never taken for missing) and every write is refused.
///
/// Frame thread only.
class IndexedDbStore final : public KeyValueStore {
 public:
  /// What the page found when it opened the database.
  struct Opening {
    bool available = true;
    std::string problem;  ///< why it is not available
    /// Entries that were not text, now in "aside" under these names.
    std::vector<std::string> movedAside;
  };

  /// Takes over what the page read before the game started.
  [[nodiscard]] static std::unique_ptr<IndexedDbStore> Open();

  const Opening& Opened() const { return opened_; }
  /// Called (in Poll) when the browser refuses a write.
  void OnWriteFailed(std::function<void(StoreFailure)> callback) {
    onWriteFailed_ = std::move(callback);
  }
  /// Collects the browser's answers to the writes; call once a frame.
  void Poll();
  /// Writes the browser has not answered yet.
  int Pending() const;

  std::optional<std::string> Get(std::string_view key) override;
  [[nodiscard]] bool Set(std::string_view key, std::string_view value) override;
  bool Has(std::string_view key) override;
  void Remove(std::string_view key) override;
  void RemoveAll() override;
  std::vector<std::string> Keys() override;
  StoreFailure LastFailure() const override { return last_; }

 private:
  IndexedDbStore() = default;
  /// Why writes fail now (None while they go through).
  StoreFailure Failing() const;

  std::map<std::string, std::string, std::less<>> values_;
  Opening opened_;
  StoreFailure last_ = StoreFailure::None;
  StoreFailure reported_ = StoreFailure::None;
  std::function<void(StoreFailure)> onWriteFailed_;
};

}  // namespace platform
