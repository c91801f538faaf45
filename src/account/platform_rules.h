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

/// Checks an 18-character mainland identity card number (GB 11643): 17 digits and a check
/// character (digit or X), a province code that exists, a real birth date between 1900-01-01
/// and `today`, and the ISO 7064 MOD 11-2 check character. nullopt with `problem` set when it
/// fails.
std::optional<IdCard> ParseIdCard(std::string_view text, const Date& today,
                                  std::string* problem = nullptr);

/// The ISO 7064 MOD 11-2 check character of the first 17 digits of `digits`.
char IdCardCheckCharacter(std::string_view digits);

/// Whether `name` can be a real name: valid UTF-8 of 2 to 20 characters (code points), no
/// control characters, not only spaces.
bool IsValidRealName(std::string_view name);

/// Whether `name` can be shown on the leaderboard: valid UTF-8 of 1 to `maxCharacters`
/// characters, no control characters. A name of spaces alone is a name: the game takes it.
bool IsValidDisplayName(std::string_view name, size_t maxCharacters = 20);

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
