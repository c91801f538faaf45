// The countries as the player finds them: the shipped list (assets/texts/countries.json, made by
// scripts/gen_countries.py) matches the table the profile and the platform use, sorts for each
// language, and the search finds a country by its name in either language, its pinyin or the
// pinyin's initials.

#include "screens/country_list.h"

#include <gtest/gtest.h>

#include "content/country_table.h"
#include "support/scratch_dir.h"

namespace game {
namespace {

using platform::Language;

class ShippedCountries : public ::testing::Test {
 protected:
  ShippedCountries() {
    std::string error;
    auto read = CountryList::Read(FLOORBOUND_ASSETS_DIR "/texts/countries.json", &error);
    EXPECT_TRUE(read) << error;
    if (read) list = std::move(*read);
  }
  size_t Index(const std::string& tableName) {
    for (size_t i = 0; i < list.Size(); ++i)
      if (list.At(i).name == tableName) return i;
    ADD_FAILURE() << tableName << " is not in the list";
    return 0;
  }
  /// What `query` finds, as the Chinese list shows it.
  std::vector<std::string> Found(const char* query, Language language = Language::ZhHans) {
    std::vector<std::string> shown;
    for (size_t i : list.Search(query, language)) shown.push_back(list.Shown(i, language));
    return shown;
  }
  CountryList list = CountryList::Plain();
};

TEST_F(ShippedCountries, EveryCountryOfTheTableHasANameInEachLanguageAndAPlaceInItsOrder) {
  ASSERT_EQ(list.Size(), CountryTable().size());
  for (Language l : platform::LANGUAGES) {
    const std::vector<size_t> order = list.InOrder(l);
    ASSERT_EQ(order.size(), list.Size());
    std::set<size_t> seen(order.begin(), order.end());
    EXPECT_EQ(seen.size(), list.Size()) << "each country once";
  }
  EXPECT_EQ(list.Shown(Index("China"), Language::ZhHans), "中国");
  EXPECT_EQ(list.Shown(Index("Kosovo"), Language::ZhHans), "科索沃");  // not in iso-codes
  EXPECT_EQ(list.Shown(Index("Korea"), Language::En), "South Korea");
  // Chinese in pinyin order, English in alphabetical order.
  const auto first = [&](Language l) { return list.Shown(list.InOrder(l).front(), l); };
  const auto last = [&](Language l) { return list.Shown(list.InOrder(l).back(), l); };
  EXPECT_EQ(first(Language::ZhHans), "阿尔巴尼亚");  // ā ěr
  EXPECT_EQ(last(Language::ZhHans), "中国香港");     // zhōng guó xiāng
  EXPECT_EQ(first(Language::En), "Afghanistan");
  EXPECT_EQ(last(Language::En), "Zimbabwe");
}

TEST_F(ShippedCountries, ChinaIsFoundByItsCharacterItsInitialsAndItsEnglishName) {
  struct Case {
    const char* query;
    const char* first;  // what the list shows first
  } cases[] = {
      {"zg", "中国"},              // the initials themselves
      {"ＺＧ", "中国"},            // typed full-width on a Chinese keyboard
      {"China", "中国"},           // its English name
      {"zhongguo", "中国"},        // its pinyin
      {"zhong guo", "中国"},       // with the syllables apart
      {"中", "中非"},              // the name begins with it: 中非 comes first in pinyin order
      {"cote", "科特迪瓦"},        // an English name without its accent
      {"Czech Republic", "捷克"},  // the table's own name, where iso-codes says Czechia
      {"刚果", "刚果（布）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const std::vector<std::string> found = Found(c.query);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), c.first);
  }
  const std::vector<std::string> zhong = Found("中");
  EXPECT_NE(std::find(zhong.begin(), zhong.end(), "中国"), zhong.end());
  EXPECT_EQ(Found("中").size(), 5u) << "中非, 中国 and the three regions 中国…";
  EXPECT_EQ(Found("  ").size(), list.Size()) << "nothing searched for: everything";
  EXPECT_TRUE(Found("xyzzy").empty());
  // "zg" begins the initials of Hong Kong, Macao and Taiwan too, but China's are exactly it.
  EXPECT_EQ(Found("zg").size(), 4u);
  EXPECT_EQ(Found("zg", Language::En).front(), "China");
}

TEST(CountryListFile, AListThatDoesNotMatchTheTableIsRefused) {
  harness::ScratchDir dir{"countries"};
  struct Case {
    const char* doc;
    const char* problem;
  } cases[] = {
      {"not json", "not valid JSON"},
      {R"({"countries": []})", "no list \"countries\" of the table's 230"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CountryList::Read(dir.Write("countries.json", c.doc), &error));
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(CountryList::Read(dir / "none.json", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
}  // namespace game
