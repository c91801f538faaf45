#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Why a store could not do what it was asked.
enum class StoreFailure {
  None,
  Full,      ///< no space left on the device
  ReadOnly,  ///< the file or its folder cannot be written
  Damaged,   ///< the file is not a sound database
  Busy,      ///< another program holds the file locked
  Io,        ///< any other error of the device or the file system
};

/// A short English description of `failure`, for logs.
inline const char* Describe(StoreFailure failure) {
  switch (failure) {
    case StoreFailure::None:
      return "no error";
    case StoreFailure::Full:
      return "the disk is full";
    case StoreFailure::ReadOnly:
      return "the store is read-only";
    case StoreFailure::Damaged:
      return "the store is damaged";
    case StoreFailure::Busy:
      return "another program is using the store";
    case StoreFailure::Io:
      return "an input/output error";
  }
  return "an unknown error";
}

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
  [[nodiscard]] virtual bool Set(std::string_view key, std::string_view value) = 0;
  virtual bool Has(std::string_view key) = 0;
  /// Removes `key`; nothing happens when it is absent.
  virtual void Remove(std::string_view key) = 0;
  virtual void RemoveAll() = 0;
  /// All keys in ascending byte order.
  virtual std::vector<std::string> Keys() = 0;
  /// What went wrong in the last call, None when it succeeded. A Get that returns nullopt with
  /// None found no value; with anything else the value may exist but could not be read.
  virtual StoreFailure LastFailure() const { return StoreFailure::None; }
};

}  // namespace platform
