#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Persistent text values under text keys (the player profile, settings). Implementations are
/// used from the frame thread only.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  /// The value under `key`, or nullopt when there is none (or it cannot be read, which is
  /// logged).
  virtual std::optional<std::string> Get(std::string_view key) = 0;
  /// Stores `value` under `key`, replacing any previous value. Returns false and logs an error
  /// when it cannot be stored.
  virtual bool Set(std::string_view key, std::string_view value) = 0;
  virtual bool Has(std::string_view key) = 0;
  /// Removes `key`; nothing happens when it is absent.
  virtual void Remove(std::string_view key) = 0;
  virtual void RemoveAll() = 0;
  /// All keys in ascending byte order.
  virtual std::vector<std::string> Keys() = 0;
};

}  // namespace platform
