// The string table and the texts shown from it: reading a table, the language each locale and
// setting gives, keys in designs and code, and numbers, dates and countdowns per language.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/log/log.h"
#include "platform/text/texts.h"
#include "platform/ui/label.h"
#include "support/harness.h"
#include "support/scratch_dir.h"

namespace {

using namespace platform;

// The text goes through Json::parse first, so the documents given here are well-formed JSON and
// only the shape of the table is on trial.
std::optional<StringTable> Parse(const std::string& text, std::string* error) {
  return StringTable::FromJson(Json::parse(text), error);
}

TEST(StringTable, ABrokenTableSaysWhereItIsBroken) {
  struct Case {
    const char* doc;
    const char* problem;
  } cases[] = {
      {R"([])", "no object \"texts\""},
      {R"({"strings": {}})", "no object \"texts\""},
      {R"({"texts": {"a": "字"}})", "\"a\" is not an object of texts"},
      {R"({"texts": {"a": {"fr": "mot"}}})", "\"a\" has a text in \"fr\""},
      {R"({"texts": {"a": {"en": 3}}})", "\"a\": the en text is not a text"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by the case before cannot satisfy the search below.
    std::string error;
    EXPECT_FALSE(Parse(c.doc, &error)) << c.doc;
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.doc << " -> " << error;
  }
}

TEST(StringTable, ALanguageWithoutATextShowsTheDefaultLanguagesOne) {
  std::string error;
  const auto table = Parse(R"({"texts": {"both": {"zh-Hans": "中", "en": "en"},
                                          "chinese": {"zh-Hans": "只有中文"},
                                          "english": {"en": "English only"}}})",
                           &error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(*table->Find("both", Language::En), "en");
  // Find falls back to the Chinese text, while Has answers for the asked language alone. The two
  // differ on purpose: Has is what reveals a missing translation.
  EXPECT_EQ(*table->Find("chinese", Language::En), "只有中文");
  EXPECT_FALSE(table->Has("chinese", Language::En));
  // Nothing to stand in: the key has no Chinese text.
  EXPECT_EQ(table->Find("english", Language::ZhHans), nullptr);
  // An unknown key gives null just like a key with nothing to fall back on, so the result must be
  // checked before it is dereferenced.
  EXPECT_EQ(table->Find("none", Language::ZhHans), nullptr);
  EXPECT_EQ(table->Keys(), (std::vector<std::string>{"both", "chinese", "english"}));
}

TEST(Language, EachLocaleAsksForTheLanguageItNames) {
  // Only the language part counts, in either case, up to a separator such as _, -, . or @. A
  // longer word is no match, so "english" gives nothing, and zh_TW gets the one Chinese there is.
  const std::pair<const char*, std::optional<Language>> cases[] = {
      {"zh_CN.UTF-8", Language::ZhHans},
      {"zh-Hans-CN", Language::ZhHans},
      {"zh_TW", Language::ZhHans},
      {"ZH", Language::ZhHans},
      {"en_GB.UTF-8", Language::En},
      {"en-US", Language::En},
      {"en@quot", Language::En},
      {"C.UTF-8", std::nullopt},
      {"POSIX", std::nullopt},
      {"fr_FR", std::nullopt},
      {"", std::nullopt},
      {"english", std::nullopt},
  };
  for (const auto& [locale, language] : cases)
    EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
}

TEST(Language, TheEnvironmentListsLanguageFirstThenTheFirstLocaleSet) {
  // LANGUAGE is a list split at colons, and its empty entry between en_GB and de is dropped.
  // LC_MESSAGES is set, so LANG is not looked at and C.UTF-8 stays out of the result.
  std::map<std::string, std::string> env = {
      {"LANGUAGE", "fr:en_GB::de"}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "C.UTF-8"}};
  // Stands in for the process environment, with null for a variable that is not set. The pointer
  // leads into env, so it holds only until env changes.
  auto get = [&](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  EXPECT_EQ(EnvironmentLocales(get),
            (std::vector<std::string>{"fr", "en_GB", "de", "zh_CN.UTF-8"}));
  // A variable set to nothing counts as not set: the empty LC_ALL is passed over and LANG decides.
  env = {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}};
  EXPECT_EQ(EnvironmentLocales(get), (std::vector<std::string>{"en_US.UTF-8"}));
  env = {};
  EXPECT_TRUE(EnvironmentLocales(get).empty());
}

TEST(Language, ThePlayersPickComesFirstThenTheSettingThenTheSystem) {
  // An empty or unknown tag passes the choice on. With "klingon" and no setting, de_DE names no
  // language of the game either, so en_US.UTF-8 gives English. The last two cases reach the
  // default, and the final one spells it out as Chinese.
  struct Case {
    const char* chosen;
    const char* setting;
    std::vector<std::string> system;
    Language shown;
  } cases[] = {
      {"en", "zh-Hans", {"zh_CN"}, Language::En},
      {"", "en", {"zh_CN"}, Language::En},
      {"klingon", "", {"de_DE", "en_US.UTF-8"}, Language::En},
      {"", "", {"fr_FR", "C"}, DEFAULT_LANGUAGE},
      {"", "", {}, Language::ZhHans},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseLanguage(c.chosen, c.setting, c.system), c.shown)
        << c.chosen << "/" << c.setting;
}

// A table of its own in a scratch assets folder.
class OwnTable : public ::testing::Test {
 protected:
  // The table has to be on disk before a test body builds its harness on this folder.
  OwnTable() {
    assets.Write("texts/strings.json", R"({"texts": {
      "title": {"zh-Hans": "关卡", "en": "Level"},
      "day": {"zh-Hans": "第{0}天", "en": "Day {0}"},
      "two": {"zh-Hans": "{0}和{1}", "en": "{0} and {1}"}}})");
  }
  // Members are built before the constructor's body, so the folder exists when the table is
  // written. It also outlives a harness made inside a test.
  harness::ScratchDir assets{"texts"};
};

TEST_F(OwnTable, CodeAndDesignsShowTheirKeysInTheLanguageChosen) {
  harness::Harness h{harness::Options().EngineOnly().Assets(assets.Path())};
  constexpr const char* kDesign = R"({"roots": [{"name": "UI", "children": [
      {"name": "Title", "components": [{"type": "Label", "key": "title"}]},
      {"name": "Hidden", "active": false, "children": [
         {"name": "Day", "components": [{"type": "Label", "key": "day", "args": ["3"]}]}]},
      {"name": "Plain", "components": [{"type": "Label", "text": "+100"}]}]}]})";
  h.LoadDesign(kDesign);
  EXPECT_EQ(h.LabelText("UI/Title"), "关卡");
  EXPECT_EQ(h.LabelText("UI/Hidden/Day"), "第3天");  // hidden ones too, before they show
  EXPECT_EQ(h.LabelText("UI/Plain"), "+100");
  // Values fill the places by number and may mix kinds: here 1 goes to {0} and the text to {1}.
  EXPECT_EQ(Tr("two", 1, "二"), "1和二");

  // Tr follows the switch at once, while the labels are checked only after the design has been
  // loaded again.
  Texts::SetLanguage(Language::En);
  EXPECT_EQ(Tr("two", 1, "two"), "1 and two");
  h.LoadDesign(kDesign);  // a screen built again speaks the new language
  EXPECT_EQ(h.LabelText("UI/Title"), "Level");
  EXPECT_EQ(h.LabelText("UI/Hidden/Day"), "Day 3");

  auto* label = h.Find("UI/Title")->GetComponent<Label>();
  // The new key brings its own values, so "Day {0}" with "7" reads "Day 7".
  label->SetKey("day", {"7"});
  EXPECT_EQ(label->Text(), "Day 7");
  // Plain text replaces the key as well, which leaves the label with no key to look up.
  label->SetText("7/10");
  EXPECT_EQ(label->Text(), "7/10");
  EXPECT_TRUE(label->key.empty());
}

TEST_F(OwnTable, AMissingKeyOrAMismatchedTextShowsWhatThereIsAndIsLoggedOnce) {
  harness::Harness h{harness::Options().EngineOnly().Assets(assets.Path())};
  // Capturing starts after the harness is up, so lines logged during its start are not counted.
  log::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Tr("nowhere"), "nowhere");
    // The text is shown with its places unfilled rather than throwing or coming out empty.
    EXPECT_EQ(Tr("two", 1), "{0}和{1}");  // one value for two places
  }
  int lines = 0;
  // Adds one for each error line. Three rounds make six failed lookups but only two lines, one for
  // the missing key and one for the mismatched text.
  for (const log::LogLine& line : log.Lines()) lines += line.level == log::Level::Error;
  EXPECT_EQ(lines, 2);
  EXPECT_TRUE(log.Contains("no text \"nowhere\""));
}

TEST_F(OwnTable, AnUnreadableTableIsAProblemAtStart) {
  // A second folder, since the fixture's own table is a good one. This one fails because "de" is
  // not a language a table may hold.
  harness::ScratchDir broken{"texts-broken"};
  broken.Write("texts/strings.json", R"({"texts": {"a": {"de": "Wort"}}})");
  harness::Harness h{harness::Options().EngineOnly().Assets(broken.Path())};
  // Load hands back the problem as a value, and the message has to name the file.
  const std::optional<std::string> problem = Texts::Load();
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("strings.json"), std::string::npos) << *problem;
  // After a failed load no text is found, so the key itself is shown.
  EXPECT_EQ(Tr("a"), "a");
}

TEST(ShippedFormats, NumbersDatesAndCountdownsFollowTheLanguage) {
  harness::Harness h{harness::Options().EngineOnly()};
  struct Case {
    Language language;
    const char* number;
    const char* countdown;
    const char* longCountdown;
    const char* date;
  } cases[] = {
      {Language::ZhHans, "-1,234,567", "05:30:00", "25:01:01", "2024年3月7日"},
      {Language::En, "-1,234,567", "05:30:00", "25:01:01", "March 7, 2024"},
  };
  // Both languages group digits and count down alike; only the date differs between the two rows.
  for (const Case& c : cases) {
    Texts::SetLanguage(c.language);
    EXPECT_EQ(FormatNumber(-1234567), c.number);
    EXPECT_EQ(FormatNumber(999), "999");
    // The lowest 64-bit value is written as a subtraction because its digits alone do not fit a
    // signed literal. It has no positive counterpart, so a formatter that simply negated its input
    // would overflow here.
    EXPECT_EQ(FormatNumber(-9223372036854775807LL - 1), "-9,223,372,036,854,775,808");
    EXPECT_EQ(FormatCountdown(5 * 3600 + 30 * 60), c.countdown);
    // 90061 seconds are 25 hours, 1 minute and 1 second: the hours run on past 24 instead of
    // turning into days.
    EXPECT_EQ(FormatCountdown(25 * 3600 + 61), c.longCountdown);
    // A time already past shows as zero, never with a minus sign.
    EXPECT_EQ(FormatCountdown(-5), "00:00:00");
    EXPECT_EQ(FormatDate(2024, 3, 7), c.date);
  }
}

}  // namespace

namespace {

using namespace platform;

// The placeholders of a text: {0}, {1:02} ... by their number.
std::set<int> Placeholders(const std::string& text) {
  // A set, so a place used twice counts once and order does not matter: "{1} of {0}" and "{0}和{1}"
  // both give 0 and 1. Only the first digit after the brace is read, which limits this to
  // single-digit places.
  std::set<int> found;
  for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
    if (at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])))
      found.insert(text[at + 1] - '0');
  return found;
}

// `text` without its placeholders, for the checks of its punctuation.
std::string Words(std::string text) {
  // A place such as {1:02} holds a colon that the punctuation check would take for a half-width
  // mark. "第{0}天" becomes "第天". A brace that never closes takes the rest of the text with it, so
  // the loop still ends.
  for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{')) {
    const size_t end = text.find('}', at);
    text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  }
  return text;
}

bool HasCjk(const std::string& text) {
  // Every CJK character and full-width mark is three bytes starting E2..EF in UTF-8, and no
  // Latin letter or sign the English texts use (… — × ↔ are E2 80.., E2 86..., C3 97).
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    // Plain char may be signed, which would make these bytes negative and the comparison below
    // fail.
    const auto b = static_cast<unsigned char>(text[i]);
    // 测 is E6 B5 8B and is found by its first byte, while — is E2 80 94 and passes. Continuation
    // bytes stay below C0, so they cannot match by accident.
    if (b >= 0xE3 && b <= 0xEF) return true;
  }
  return false;
}

// Reads the table from the game's own assets folder without starting an engine, so its tests look
// at the texts as stored.
class ShippedTable : public ::testing::Test {
 protected:
  ShippedTable() {
    std::string error;
    auto read = StringTable::Read(FLOORBOUND_ASSETS_DIR "/texts/strings.json", &error);
    // A constructor cannot use ASSERT_TRUE, which returns from the function. A failed read is
    // recorded here and leaves the table empty.
    EXPECT_TRUE(read) << error;
    if (read) table = std::move(*read);
  }
  StringTable table;
};

TEST_F(ShippedTable, EveryTextIsInBothLanguagesWithTheSamePlaceholders) {
  // Without this an empty or nearly empty table would pass, as the loop would have little or
  // nothing to check.
  ASSERT_GT(table.Size(), 100u);
  for (const std::string& key : table.Keys()) {
    // For these keys the places are not compared between the languages at all, though each text
    // must still format.
    SCOPED_TRACE(key);
    // "Win a level": the count may go unsaid; a date leaves out the month's number or name.
    const bool subset = key.ends_with(".one") || key.starts_with("format.");
    const std::set<int> chinese = Placeholders(*table.Find(key, Language::ZhHans));
    for (Language l : LANGUAGES) {
      // Asked with Has because Find would quietly return the Chinese text for a missing English
      // one.
      ASSERT_TRUE(table.Has(key, l)) << "no " << LanguageTag(l) << " text";
      const std::string& text = *table.Find(key, l);
      EXPECT_FALSE(text.empty());
      // A text of nothing but spaces and line breaks fails too, since the search then finds no
      // position.
      EXPECT_EQ(text.find_first_not_of(" \n"), 0u) << "starts with a space: \"" << text << "\"";
      EXPECT_NE(text.back(), ' ') << "ends with a space: \"" << text << "\"";
      const std::set<int> own = Placeholders(text);
      if (!subset) {
        EXPECT_EQ(own, chinese) << LanguageTag(l) << ": \"" << text << "\"";
      }
      // The text takes its values: fmt reads every placeholder.
      if (!own.empty()) {
        // Five whole numbers serve {0} to {4} and suit number formats like {1:02}. Values left
        // over do no harm, but a place beyond them or a malformed one throws.
        EXPECT_NO_THROW((void)fmt::vformat(text, fmt::make_format_args(1, 2, 3, 4, 5))) << text;
      }
    }
  }
}

TEST_F(ShippedTable, ChineseTextsUseFullWidthMarksAndEnglishOnesNone) {
  for (const std::string& key : table.Keys()) {
    SCOPED_TRACE(key);
    if (key.starts_with("format.")) continue;  // digits' separators and patterns
    // The places are taken out first, so only the written words are searched for half-width marks.
    const std::string chinese = Words(*table.Find(key, Language::ZhHans));
    for (const char mark : {'!', ',', ':', ';', '?', '(', ')'})
      EXPECT_EQ(chinese.find(mark), std::string::npos)
          << "a half-width \"" << mark << "\" in \"" << chinese << "\"";
    EXPECT_EQ(chinese.find("..."), std::string::npos)
        << "three dots, not …… in \"" << chinese << "\"";
    // The names of the languages are written in their own script, whatever the language.
    if (key.starts_with("language.")) continue;
    // Language names have been through the Chinese checks by now and skip only this English half.
    const std::string english = *table.Find(key, Language::En);
    EXPECT_FALSE(HasCjk(english)) << "Chinese or a full-width mark in \"" << english << "\"";
  }
}

}  // namespace
