// Every text the game can show, drawn with the fonts it ships with: each string of the table in
// both languages, the countries' names in both languages and the designs' own marks ("▼",
// "+100"). A character a font lacks would show as an empty box, so one is a failure that names
// the text and the character.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <fmt/format.h>

#include "platform/backend/fontconfig/fontconfig_lookup.h"
#include "platform/backend/sdl/glyph_check.h"
#include "platform/text/string_table.h"
#include "platform/util/json.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

const fs::path kAssets = FLOORBOUND_ASSETS_DIR;

platform::Json ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return platform::Json::parse(in);
}

// Every text a player can see, with where it comes from.
std::vector<std::pair<std::string, std::string>> ShownTexts() {
  std::vector<std::pair<std::string, std::string>> texts;
  std::string error;
  const auto table = StringTable::Read(kAssets / "texts/strings.json", &error);
  EXPECT_TRUE(table) << error;
  if (table) {
    for (const std::string& key : table->Keys())
      for (Language l : LANGUAGES)
        if (table->Has(key, l))
          texts.emplace_back(*table->Find(key, l), fmt::format("{} ({})", key, LanguageTag(l)));
  }
  const Json countries = ReadJson(kAssets / "texts/countries.json");
  for (const Json& c : countries.at("countries"))
    for (Language l : LANGUAGES) {
      const std::string tag(LanguageTag(l));
      texts.emplace_back(c.at(tag).get<std::string>(),
                         fmt::format("country {} ({})", c.at("code").get<std::string>(), tag));
    }
  // What the designs write as it is: numbers and signs.
  for (const auto& entry : fs::recursive_directory_iterator(kAssets / "screens")) {
    if (entry.path().extension() != ".json") continue;
    std::function<void(const Json&)> walk = [&](const Json& j) {
      if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
          if (it.key() == "text" && it->is_string() && !it->get<std::string>().empty())
            texts.emplace_back(it->get<std::string>(), entry.path().filename().string());
          walk(*it);
        }
      } else if (j.is_array()) {
        for (const Json& item : j) walk(item);
      }
    };
    walk(ReadJson(entry.path()));
  }
  return texts;
}

std::string Hex(const std::u32string& chars) {
  std::string out;
  for (char32_t c : chars) out += fmt::format(" U+{:04X}", static_cast<uint32_t>(c));
  return out;
}

class ShippedFont : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedFont, DrawsEveryTextOfTheGame) {
  const FontSpec font =
      std::string(GetParam()).empty() ? FontconfigLookup().GameFont() : FontSpec::Parse(GetParam());
  ASSERT_FALSE(font.Empty()) << "no font found";
  const GlyphCheck check(font);
  ASSERT_TRUE(check.Opened()) << font.file << "#" << font.index;
  const auto texts = ShownTexts();
  ASSERT_GT(texts.size(), 460u);  // the countries alone are 2 × 230
  for (const auto& [text, where] : texts) {
    const std::u32string missing = check.Missing(text);
    EXPECT_TRUE(missing.empty()) << font.file << " lacks" << Hex(missing) << " of " << where
                                 << ": \"" << text << "\"";
    EXPECT_TRUE(check.Renders(text)) << where << ": \"" << text << "\"";
  }
}

// The font the tests and screenshots pin, and the one fontconfig gives the game on a machine
// set up by scripts/install-deps (Noto Sans CJK SC).
INSTANTIATE_TEST_SUITE_P(Fonts, ShippedFont,
                         ::testing::Values("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", ""),
                         [](const ::testing::TestParamInfo<const char*>& font) {
                           return std::string(font.param).empty() ? "FontconfigChoice"
                                                                  : "WenQuanYiMicroHei";
                         });

TEST(GlyphCheck, NamesWhatAFontLacks) {
  const GlyphCheck check(FontSpec::Parse("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
  ASSERT_TRUE(check.Opened());
  EXPECT_EQ(check.Missing("关卡 1：击败！\n"), U"");
  // A letter of a script the font does not cover, an emoji, a byte that is no UTF-8.
  EXPECT_EQ(check.Missing("ᚠ 😀😀 \xff"), U"ᚠ😀\uFFFD");
}

}  // namespace
