#pragma once

#include "platform/store/key_value_store.h"

namespace platform {

/// A store that forwards to another one but can be told to fail its writes or its reads the
/// way a full disk, a read-only file or a damaged file would: for tests of what the game does
/// then, and for runs that inject such faults on purpose.
class FaultyStore final : public KeyValueStore {
 public:
  explicit FaultyStore(KeyValueStore& inner) : inner_(inner) {}

  /// Writes (Set, Remove, RemoveAll) fail with this while it is not None.
  StoreFailure failWrites = StoreFailure::None;
  /// Reads (Get, Has, Keys) fail with this while it is not None.
  StoreFailure failReads = StoreFailure::None;
  /// Writes that reached the inner store.
  int writes = 0;
  /// Writes refused.
  int refused = 0;

  std::optional<std::string> Get(std::string_view key) override {
    if (ReadFails()) return std::nullopt;
    auto value = inner_.Get(key);
    last_ = inner_.LastFailure();
    return value;
  }
  [[nodiscard]] bool Set(std::string_view key, std::string_view value) override {
    if (WriteFails()) return false;
    ++writes;
    const bool stored = inner_.Set(key, value);
    last_ = inner_.LastFailure();
    return stored;
  }
  bool Has(std::string_view key) override {
    if (ReadFails()) return false;
    const bool has = inner_.Has(key);
    last_ = inner_.LastFailure();
    return has;
  }
  void Remove(std::string_view key) override {
    if (WriteFails()) return;
    inner_.Remove(key);
    last_ = inner_.LastFailure();
  }
  void RemoveAll() override {
    if (WriteFails()) return;
    inner_.RemoveAll();
    last_ = inner_.LastFailure();
  }
  std::vector<std::string> Keys() override {
    if (ReadFails()) return {};
    auto keys = inner_.Keys();
    last_ = inner_.LastFailure();
    return keys;
  }
  StoreFailure LastFailure() const override { return last_; }

 private:
  bool WriteFails() {
    last_ = failWrites;
    if (failWrites == StoreFailure::None) return false;
    ++refused;
    return true;
  }
  bool ReadFails() {
    last_ = failReads;
    return failReads != StoreFailure::None;
  }

  KeyValueStore& inner_;
  StoreFailure last_ = StoreFailure::None;
};

}  // namespace platform
