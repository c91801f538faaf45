#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A language the game's texts are written in.
enum class Language : uint8_t { ZhHans, En };

/// Every language the game speaks, in the order of the string table's texts. The first is the
/// default: shown when nothing else decides, and its text stands in for one another language
/// lacks.
inline constexpr std::array<Language, 2> LANGUAGES = {Language::ZhHans, Language::En};
inline constexpr Language DEFAULT_LANGUAGE = Language::ZhHans;

/// The tag that the string table, the settings and the store write: "zh-Hans", "en".
std::string_view LanguageTag(Language language);
/// The language of a tag written as LanguageTag writes it; nullopt for any other text.
std::optional<Language> LanguageOfTag(std::string_view tag);
/// The language that a system locale or a BCP 47 tag asks for, when the game speaks it:
/// "zh_CN.UTF-8", "zh-Hans-CN" and "zh_TW" give Chinese (the game's only Chinese), "en_GB.UTF-8"
/// and "en-US" English; "C", "POSIX" and "fr_FR" none.
std::optional<Language> LanguageOfLocale(std::string_view locale);

/// The locales the environment asks for, most wanted first: the list in LANGUAGE (as gettext
/// reads it, colon-separated), then the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::vector<std::string> EnvironmentLocales(
    const std::function<const char*(const char*)>& getenv = nullptr);

/// The language to show: the player's own choice (a tag), else the deployment's setting (a
/// tag), else the first system locale the game speaks, else the default. A choice or setting
/// that names no language of the game is passed over.
Language ChooseLanguage(std::string_view chosen, std::string_view setting,
                        const std::vector<std::string>& systemLocales);

}  // namespace platform
