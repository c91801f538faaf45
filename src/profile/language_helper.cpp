/*
 * Keeps the picked language tag under one store key and offers it to ChooseLanguage at start.
 */
#include "profile/language_helper.h"

#include "platform/text/texts.h"
#include "profile/storage_helper.h"

namespace game {

std::string LanguageHelper::Chosen(platform::KeyValueStore& store) {
  return store.Get(LANGUAGE_KEY).value_or("");
}

platform::Language LanguageHelper::AtStart(platform::KeyValueStore& store,
                                           const std::string& setting,
                                           const std::vector<std::string>& systemLocales) {
  return platform::ChooseLanguage(Chosen(store), setting, systemLocales);
}

bool LanguageHelper::Pick(platform::Language language) {
  // The switch comes first and does not depend on the write, so the result reports only whether
  // the pick was stored.
  platform::Texts::SetLanguage(language);
  return StorageHelper::SetText(LANGUAGE_KEY, platform::LanguageTag(language));
}

}  // namespace game
