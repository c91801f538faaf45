#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/util/calendar.h"

namespace account {

using TimePoint = std::chrono::system_clock::time_point;

/// A calendar date.
using Date = platform::CivilDate;

/// A moment on the Beijing clock (UTC+8 all year: China has no daylight saving time).
struct BeijingTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  ///< 0 Sunday ... 6 Saturday
};

BeijingTime ToBeijing(TimePoint t);

/// The game's time stamp of `t`, which signed requests carry: read the way the game reads its
/// clock.
using platform::LocalTimeStamp;

/// Whether `year-month-day` is a date of the Gregorian calendar.
bool IsRealDate(int year, int month, int day);

/// Completed years of someone born on `birth`, on `today`.
int AgeOn(const Date& birth, const Date& today);

/// What an identity card number tells once it passed the checks.
struct IdCard {
  std::string number;  ///< normalised: a lowercase check character "x" is made "X"
  Date birth;
};

/// Whether `code`, the six digits an identity card number starts with, is an address such a
/// number can have: a prefecture or county of a mainland province, region or municipality
/// (11 to 15, 21 to 23, 31 to 37, 41 to 46, 50 to 54, 61 to 65; its last four digits not all
/// 0), or exactly 810000, 820000 or 830000, the residence permits of Hong Kong, Macao and
/// Taiwan residents, which have the same form. (71, Taiwan's code in the table of regions, is
/// on no card.)
bool IsIdCardRegion(std::string_view code);

/// Checks an 18-character identity card number (GB 11643): 17 digits and a check character
/// (digit or X), an address of IsIdCardRegion, a real birth date between 1900-01-01 and
/// `today`, and the ISO 7064 MOD 11-2 check character. nullopt with `problem` set when it
/// fails.
std::optional<IdCard> ParseIdCard(std::string_view text, const Date& today,
                                  std::string* problem = nullptr);

/// The ISO 7064 MOD 11-2 check character of the first 17 digits of `digits`.
char IdCardCheckCharacter(std::string_view digits);

/// A name as people read it: its NFC form, when it is valid UTF-8 of `minCharacters` to
/// `maxCharacters` characters (code points, counted after normalisation) free of control
/// characters, of characters that show nothing or turn the text's direction (zero-width
/// spaces, direction marks and overrides, fillers, private-use and unassigned ones); the
/// joiner and the variation selectors that emoji are made of may stand between other
/// characters. A name of spaces alone is one only when `spacesAlone`. nullopt otherwise.
std::optional<std::string> PeoplesName(std::string_view name, size_t minCharacters,
                                       size_t maxCharacters, bool spacesAlone);

/// Whether `name` can be a real name: a PeoplesName of 2 to 20 characters, not only spaces.
bool IsValidRealName(std::string_view name);

/// The name the leaderboard shows for `name`: a PeoplesName of 1 to `maxCharacters`
/// characters. A name of spaces alone is a name: the game takes it.
std::optional<std::string> DisplayName(std::string_view name, size_t maxCharacters = 20);

/// Whether a player under 18 may play at `t`: Friday, Saturday and Sunday from 20:00 to
/// 21:00 (end excluded), Beijing time.
bool MinorsMayPlay(TimePoint t);

/// sign = MD5(packageId + time + secret), as 32 lowercase hex digits.
std::string Sign(std::string_view packageId, std::string_view time, std::string_view secret);

/// Whether `secret` has the form of an application secret: 32 lowercase hex digits.
bool IsValidSecret(std::string_view secret);

/// `text` as a decimal integer (an optional "-" and 1 to 18 digits), or nullopt.
std::optional<int64_t> ParseDecimal(std::string_view text);

/// Equal texts, compared in time that does not depend on where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace account
