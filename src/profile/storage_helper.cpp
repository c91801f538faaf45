#include "profile/storage_helper.h"

#include "platform/core/engine.h"
#include "platform/store/key_value_store.h"

namespace game {

platform::KeyValueStore& StorageHelper::Store() { return platform::Engine::Current().Store(); }

std::optional<std::string> StorageHelper::GetText(std::string_view key) { return Store().Get(key); }

void StorageHelper::SetText(std::string_view key, std::string_view text) { Store().Set(key, text); }

bool StorageHelper::HasData(std::string_view key) { return Store().Has(key); }

void StorageHelper::DeleteData(std::string_view key) { Store().Remove(key); }

void StorageHelper::DeleteAll() { Store().RemoveAll(); }

}  // namespace game
