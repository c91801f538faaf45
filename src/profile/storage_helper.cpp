/*
 * Forwards each call to the store of the engine current at that moment, so no reference to a store
 * is kept from one call to the next.
 */
#include "profile/storage_helper.h"

#include "platform/core/engine.h"
#include "platform/store/key_value_store.h"

namespace game {

platform::KeyValueStore& StorageHelper::Store() { return platform::Engine::Current().Store(); }

std::optional<std::string> StorageHelper::GetText(std::string_view key) { return Store().Get(key); }

StorageHelper::StoredText StorageHelper::ReadText(std::string_view key) {
  platform::KeyValueStore& store = Store();
  StoredText read;
  read.text = store.Get(key);
  // The reason is asked for directly after the read, before another store call could replace it,
  // and only when no text came back.
  read.failure = read.text ? platform::StoreFailure::None : store.LastFailure();
  return read;
}

bool StorageHelper::SetText(std::string_view key, std::string_view text) {
  return Store().Set(key, text);
}

platform::StoreFailure StorageHelper::LastFailure() { return Store().LastFailure(); }

bool StorageHelper::HasData(std::string_view key) { return Store().Has(key); }

void StorageHelper::DeleteData(std::string_view key) { Store().Remove(key); }

void StorageHelper::DeleteAll() { Store().RemoveAll(); }

}  // namespace game
