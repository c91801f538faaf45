/*
 * Converts between the Language enum, the exact tags the game writes and the looser locale names a
 * system reports, then picks the language to show. ChooseLanguage compares the player's choice and
 * the setting as exact tags, and turns to the system locales, matched by primary subtag, when
 * neither names a language. LanguageOfTag searches by calling LanguageTag, so the spelling of a
 * tag lives in one place.
 */
#include "platform/text/language.h"

#include <cctype>
#include <cstdlib>

namespace platform {

std::string_view LanguageTag(Language language) {
  switch (language) {
    case Language::ZhHans:
      return "zh-Hans";
    case Language::En:
      return "en";
  }
  return "zh-Hans";
}

std::optional<Language> LanguageOfTag(std::string_view tag) {
  for (Language l : LANGUAGES)
    if (LanguageTag(l) == tag) return l;
  return std::nullopt;
}

std::optional<Language> LanguageOfLocale(std::string_view locale) {
  // The primary language subtag: what comes before the territory, script, encoding or
  // modifier ("zh" of "zh_CN.UTF-8", "en" of "en-US", "c" of "C.UTF-8").
  std::string primary;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // Through unsigned char, because tolower is undefined for the negative values a plain char may
    // hold.
    primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (primary == "zh") return Language::ZhHans;
  if (primary == "en") return Language::En;
  return std::nullopt;
}

std::vector<std::string> EnvironmentLocales(const std::function<const char*(const char*)>& getenv) {
  auto env = [&](const char* name) -> std::string_view {
    const char* v = getenv ? getenv(name) : std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
  };
  std::vector<std::string> locales;
  std::string_view list = env("LANGUAGE");
  while (!list.empty()) {
    const size_t colon = list.find(':');
    // Without a colon the npos length takes the rest of the list. Empty items are dropped:
    // "zh_CN::en" gives "zh_CN" and "en".
    const std::string_view item = list.substr(0, colon);
    if (!item.empty()) locales.emplace_back(item);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable set to the empty string counts as unset, so the search moves on to the next name.
    if (const std::string_view v = env(name); !v.empty()) {
      locales.emplace_back(v);
      break;
    }
  }
  return locales;
}

Language ChooseLanguage(std::string_view chosen, std::string_view setting,
                        const std::vector<std::string>& systemLocales) {
  if (const auto l = LanguageOfTag(chosen)) return *l;
  if (const auto l = LanguageOfTag(setting)) return *l;
  for (const std::string& locale : systemLocales)
    if (const auto l = LanguageOfLocale(locale)) return *l;
  return DEFAULT_LANGUAGE;
}

}  // namespace platform
