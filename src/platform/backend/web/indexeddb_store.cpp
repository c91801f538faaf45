/*
 * Holds the stored entries in a map in memory and mirrors changes to the page's JavaScript store.
 * Open fills the map once from a JSON snapshot; after that, reads come from the map alone, while
 * Set, Remove and RemoveAll change the map first and then call the page. The page answers a write
 * later through a failure code, which Set reads at once and Poll turns into a log line and a
 * callback. If the store is not available, the methods return before they reach the page.
 */
#include "platform/backend/web/indexeddb_store.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/log/log.h"
#include "platform/util/json.h"

namespace platform {

namespace {

// The page's side lives in web/store.js (Module.floorboundStore): it opened the database and
// read it before main, and it queues each write as a transaction.

EM_JS(char*, fb_store_snapshot, (), {
  const store = Module.floorboundStore;
  const text = JSON.stringify(store ? store.snapshot() : {available : false, problem : "no store"});
  return stringToNewUTF8(text);
});

// Needs Module.floorboundStore to exist. Without it the snapshot says available is false, and the
// C++ callers return before they get here.
EM_JS(void, fb_store_put, (const char* key, const char* value),
      { Module.floorboundStore.put(UTF8ToString(key), UTF8ToString(value)); });

EM_JS(void, fb_store_delete, (const char* key),
      { Module.floorboundStore.remove(UTF8ToString(key)); });

EM_JS(void, fb_store_clear, (), { Module.floorboundStore.clear(); });

// 0: writes go through; else the failure of the last answered write (see Code below).
EM_JS(int, fb_store_failing, (), { return Module.floorboundStore.failing; });

EM_JS(int, fb_store_pending, (), { return Module.floorboundStore.pending; });

// Any code other than 0, 1 and 2 becomes Io, so an unknown answer from the page still counts as a
// failure.
StoreFailure FromCode(int code) {
  switch (code) {
    case 0:
      return StoreFailure::None;
    case 1:
      return StoreFailure::Full;
    case 2:
      return StoreFailure::ReadOnly;
    default:
      return StoreFailure::Io;
  }
}

}  // namespace

std::unique_ptr<IndexedDbStore> IndexedDbStore::Open() {
  std::unique_ptr<IndexedDbStore> store(new IndexedDbStore());
  char* raw = fb_store_snapshot();
  // stringToNewUTF8 allocates with malloc, so the text is copied first and the buffer is then
  // released with free.
  const std::string text(raw);
  std::free(raw);
  std::string error;
  const std::optional<Json> snapshot = ParseJson(text, &error);
  if (!snapshot || !snapshot->is_object()) {
    store->opened_.available = false;
    store->opened_.problem = "the page's copy of the store does not read: " + error;
  } else {
    // A snapshot without this flag counts as unavailable.
    store->opened_.available = snapshot->value("available", false);
    store->opened_.problem = snapshot->value("problem", std::string());
    if (const auto values = snapshot->find("values");
        values != snapshot->end() && values->is_object())
      for (auto it = values->begin(); it != values->end(); ++it)
        if (it->is_string()) store->values_[it.key()] = it->get<std::string>();
    if (const auto aside = snapshot->find("movedAside");
        aside != snapshot->end() && aside->is_array())
      for (const Json& name : *aside)
        if (name.is_string()) store->opened_.movedAside.push_back(name.get<std::string>());
  }
  if (!store->opened_.available)
    log::ErrorF("The browser's storage cannot be used: {}", store->opened_.problem);
  for (const std::string& name : store->opened_.movedAside)
    log::ErrorF("A stored entry that is not text was moved aside to {}", name);
  return store;
}

StoreFailure IndexedDbStore::Failing() const {
  if (!opened_.available) return StoreFailure::Io;
  return FromCode(fb_store_failing());
}

// Reports changes rather than every failure: codes 0, 1, 1, 0, 1 over five calls give two reports,
// one at each step from 0 to 1.
void IndexedDbStore::Poll() {
  if (!opened_.available) return;
  const StoreFailure now = Failing();
  if (now != reported_) {
    reported_ = now;
    if (now != StoreFailure::None) {
      log::ErrorF("The browser did not store a write: {}", Describe(now));
      if (onWriteFailed_) onWriteFailed_(now);
    }
  }
}

int IndexedDbStore::Pending() const { return opened_.available ? fb_store_pending() : 0; }

std::optional<std::string> IndexedDbStore::Get(std::string_view key) {
  if (!opened_.available) {
    last_ = StoreFailure::Io;
    return std::nullopt;
  }
  // Reset even when the key is absent, so a caller can tell a missing key (None) from a store that
  // cannot be read (Io).
  last_ = StoreFailure::None;
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool IndexedDbStore::Set(std::string_view key, std::string_view value) {
  if (!opened_.available) {
    last_ = StoreFailure::Io;
    log::ErrorF("Cannot store {}: {}", key, opened_.problem);
    return false;
  }
  // The map takes the value even if this call then returns false, so a later Get gives the new
  // value.
  values_[std::string(key)] = std::string(value);
  fb_store_put(std::string(key).c_str(), std::string(value).c_str());
  // The browser answers later: a write refused before this one means this one is not to be
  // counted on either, until one goes through (the caller tries again).
  last_ = Failing();
  return last_ == StoreFailure::None;
}

// Goes through Get and so also sets last_: false with Io means unknown, not absent.
bool IndexedDbStore::Has(std::string_view key) { return Get(key).has_value(); }

void IndexedDbStore::Remove(std::string_view key) {
  if (!opened_.available) return;
  const auto it = values_.find(key);
  // Removing an absent key ends here and queues nothing in the page.
  if (it == values_.end()) return;
  values_.erase(it);
  fb_store_delete(std::string(key).c_str());
}

void IndexedDbStore::RemoveAll() {
  if (!opened_.available) return;
  values_.clear();
  fb_store_clear();
}

std::vector<std::string> IndexedDbStore::Keys() {
  std::vector<std::string> keys;
  if (!opened_.available) {
    last_ = StoreFailure::Io;
    return keys;
  }
  // Keys come out in the map's sorted order; last_ is left as it was.
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

}  // namespace platform
