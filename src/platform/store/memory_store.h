/*
 * Keeps text values in a sorted map that lasts as long as the object, with no failure reporting of
 * its own, so LastFailure stays at the inherited None.
 */
#pragma once

#include <map>

#include "platform/store/key_value_store.h"

namespace platform {

/// A KeyValueStore that lives in memory only, for tests and for running without a data folder.
class MemoryStore final : public KeyValueStore {
 public:
  std::optional<std::string> Get(std::string_view key) override {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  [[nodiscard]] bool Set(std::string_view key, std::string_view value) override {
    values_.insert_or_assign(std::string(key), std::string(value));
    return true;
  }
  bool Has(std::string_view key) override { return values_.find(key) != values_.end(); }
  void Remove(std::string_view key) override {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
  }
  void RemoveAll() override { values_.clear(); }
  std::vector<std::string> Keys() override {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    // The map iterates in ascending byte order, which gives Keys its promised order without a
    // sort.
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
  }

 private:
  // The transparent comparator lets find take a string_view without building a std::string.
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
