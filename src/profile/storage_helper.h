#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"
#include "platform/util/json.h"

namespace game {

/// Records and texts in the running engine's key-value store.
class StorageHelper {
 public:
  /// Stores the compact JSON text of `data` under `key`; false when the store refused it
  /// (LastFailure() says why).
  template <class T>
  [[nodiscard]] static bool SaveData(std::string_view key, const T& data) {
    const platform::Json document = data;
    // A name typed on a device can hold broken UTF-8; such bytes must not make a save fail.
    return SetText(key, document.dump(-1, ' ', false, platform::Json::error_handler_t::replace));
  }
  /// The record stored under `key`; nullopt when there is none or it is not JSON. Members of
  /// the wrong type keep their defaults and are reported (platform::JsonReadProblems).
  template <class T>
  static std::optional<T> GetData(std::string_view key) {
    const std::optional<std::string> text = GetText(key);
    if (!text) return std::nullopt;
    std::optional<platform::Json> document = platform::ParseJson(*text);
    if (!document) return std::nullopt;
    return document->template get<T>();
  }
  /// The text under `key`, as stored.
  static std::optional<std::string> GetText(std::string_view key);
  /// A read that tells a missing value (no text, failure None) from one that could not be
  /// read (no text, the store's failure).
  struct StoredText {
    std::optional<std::string> text;
    platform::StoreFailure failure = platform::StoreFailure::None;
  };
  static StoredText ReadText(std::string_view key);
  /// Stores `text` under `key`; false when the store refused it.
  [[nodiscard]] static bool SetText(std::string_view key, std::string_view text);
  /// Why the last call failed, None when it succeeded.
  static platform::StoreFailure LastFailure();
  static bool HasData(std::string_view key);
  static void DeleteData(std::string_view key);
  /// Removes every key of the store.
  static void DeleteAll();

 private:
  static platform::KeyValueStore& Store();
};

}  // namespace game
