#include "account/platform_rules.h"

#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "boot/platform_fixture.h"
#include "platform/util/local_time.h"

namespace account {
namespace {

using namespace std::chrono;
using boot_test::MakeIdCard;

TEST(IdCardTest, ChecksFormatProvinceBirthDateAndCheckCharacter) {
  const Date today{2025, 3, 5};
  const std::string valid = MakeIdCard("110105", "19900307");
  std::string badCheck = valid;
  badCheck[17] = badCheck[17] == '0' ? '1' : '0';
  struct Case {
    std::string number;
    const char* problem;  // nullptr: accepted
  };
  const Case cases[] = {
      {valid, nullptr},
      {"11010519491231002X", nullptr},              // the standard's own example, check character X
      {"11010519491231002x", nullptr},              // written in lowercase
      {MakeIdCard("440305", "20070305"), nullptr},  // born on this very day 18 years ago
      {badCheck, "wrong check character"},
      {MakeIdCard("110105", "19990230"), "the birth date is not a real date"},
      {MakeIdCard("110105", "20000229"), nullptr},  // a leap day
      {MakeIdCard("110105", "19000229"), "the birth date is not a real date"},
      {MakeIdCard("110105", "19901301"), "the birth date is not a real date"},
      {MakeIdCard("110105", "20250306"), "the birth date is out of range"},
      {MakeIdCard("110105", "18991231"), "the birth date is out of range"},
      {valid.substr(0, 17), "not 18 characters"},
      {valid + "1", "not 18 characters"},
      {"", "not 18 characters"},
      {"1101051990030A123X", "the first 17 characters must be digits"},
      {"ABCDEFGHIJKLMNOPQR", "the first 17 characters must be digits"},
      {valid.substr(0, 17) + "Y", "the check character must be a digit or X"},
      // The address: a prefecture or county of the mainland, or a residence permit's.
      {MakeIdCard("990105", "19900307"), "no such region code"},
      {MakeIdCard("110000", "19900307"), "no such region code"},  // a province, no county
      {MakeIdCard("650100", "19900307"), nullptr},                // a prefecture
      {MakeIdCard("710101", "19900307"), "no such region code"},  // Taiwan's code, on no card
      {MakeIdCard("810000", "19900307"), nullptr},  // Hong Kong residents' residence permit
      {MakeIdCard("820000", "19900307"), nullptr},  // Macao's
      {MakeIdCard("830000", "19900307"), nullptr},  // Taiwan's
      {MakeIdCard("810101", "19900307"), "no such region code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    std::string problem;
    const auto card = ParseIdCard(c.number, today, &problem);
    if (!c.problem) {
      ASSERT_TRUE(card) << problem;
      EXPECT_EQ(card->number.back(), c.number.back() == 'x' ? 'X' : c.number.back());
    } else {
      EXPECT_FALSE(card);
      EXPECT_EQ(problem, c.problem);
    }
  }
  const auto card = ParseIdCard(MakeIdCard("110105", "19900307"), today);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->birth, (Date{1990, 3, 7}));
}

TEST(RealNameTest, TwoToTwentyPrintableCharacters) {
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {"张三", true},
      {"欧阳娜娜", true},
      {"阿卜杜热依木·买买提", true},
      {"Li Lei", true},
      {"张", false},
      {"一二三四五六七八九十一二三四五六七八九十", true},
      {"一二三四五六七八九十一二三四五六七八九十一", false},
      {"   ", false},
      {"　　", false},  // ideographic spaces
      {"张\t三", false},
      {"\xff\xfe", false},          // not UTF-8
      {"\xe5\xbc", false},          // a cut-off character
      {"\xc0\xaf\xc0\xaf", false},  // overlong forms
      {"张\u200b三", false},        // a zero-width space
      {"\u202e三张", false},        // turned right to left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidRealName(c.name), c.valid);
  }
}

TEST(DisplayNameTest, IsKeptInItsComposedFormWithoutInvisibleCharacters) {
  struct Case {
    std::string name;
    std::optional<std::string> shown;
  };
  const Case cases[] = {
      {"Mo & Li", "Mo & Li"},
      {"   ", "   "},                    // spaces alone: the game takes them
      {"Jose\u0301", "Jos\u00e9"},       // composed
      {"\u1112\u1161\u11ab", "\ud55c"},  // Hangul typed as jamo: one syllable
      {std::string(19, 'x') + "e\u0301", std::string(19, 'x') + "\u00e9"},  // 20 once composed
      {"👍🏽", "👍🏽"},           // a skin tone is a character of its own
      {"❤️", "❤️"},               // a variation selector after a heart
      {"\ufe0f", std::nullopt},           // a variation selector of nothing
      {"a\u200d", std::nullopt},          // a joiner at the end
      {"\u2066Ann\u2069", std::nullopt},  // an isolate
      {"\ue000", std::nullopt},           // private use
      {"\U000e0041", std::nullopt},       // a tag character
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DisplayName(c.name), c.shown);
  }
}

// Beijing is UTC+8: 20:00 there is 12:00 UTC.
sys_seconds Beijing(year_month_day day, int hour, int minute, int second = 0) {
  return sys_days{day} + hours{hour - 8} + minutes{minute} + seconds{second};
}

TEST(MinorsHoursTest, FridayToSundayFromEightToNineInTheEveningBeijingTime) {
  const auto friday = year{2025} / March / 7;
  const auto saturday = year{2025} / March / 8;
  const auto sunday = year{2025} / March / 9;
  const auto monday = year{2025} / March / 10;
  const auto thursday = year{2025} / March / 6;
  struct Case {
    const char* when;
    sys_seconds at;
    bool mayPlay;
  };
  const Case cases[] = {
      {"Friday 19:59:59", Beijing(friday, 19, 59, 59), false},
      {"Friday 20:00:00", Beijing(friday, 20, 0), true},
      {"Friday 20:59:59", Beijing(friday, 20, 59, 59), true},
      {"Friday 21:00:00", Beijing(friday, 21, 0), false},
      {"Saturday 20:30", Beijing(saturday, 20, 30), true},
      {"Sunday 20:30", Beijing(sunday, 20, 30), true},
      {"Sunday 21:00", Beijing(sunday, 21, 0), false},
      {"Monday 20:30", Beijing(monday, 20, 30), false},
      {"Thursday 20:30", Beijing(thursday, 20, 30), false},
      {"Saturday 20:30 in UTC, Sunday 04:30 in Beijing",
       sys_days{saturday} + hours{20} + minutes{30}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    EXPECT_EQ(MinorsMayPlay(c.at), c.mayPlay);
  }
}

TEST(AgeTest, CompletedYearsChangeOnTheBirthday) {
  EXPECT_EQ(AgeOn({2007, 3, 5}, {2025, 3, 5}), 18);
  EXPECT_EQ(AgeOn({2007, 3, 6}, {2025, 3, 5}), 17);
  EXPECT_EQ(AgeOn({2008, 2, 29}, {2026, 2, 28}), 17);
  EXPECT_EQ(AgeOn({2008, 2, 29}, {2026, 3, 1}), 18);
}

TEST(LocalTimeStampTest, CountsLikeTheGamesClockInEveryZone) {
  const sys_seconds summer = sys_days{year{2025} / July / 1} + hours{12};
  struct Case {
    const char* zone;
    int64_t offset;  // the stamp minus Unix time: today's offset from UTC less 1970's
  };
  const Case cases[] = {{"Asia/Shanghai", 0}, {"UTC", 0}, {"America/Los_Angeles", 3600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    platform::SetTimeZoneForTests(c.zone);
    EXPECT_EQ(LocalTimeStamp(summer), summer.time_since_epoch().count() + c.offset);
  }
  platform::SetTimeZoneForTests(nullptr);
}

}  // namespace
}  // namespace account
