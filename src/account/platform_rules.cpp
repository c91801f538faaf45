/*
 * Checks and converts what the account service is given, with no state between calls: identity
 * card numbers, names, secrets, decimal numbers, request signatures and the hour in which minors
 * may play. ParseIdCard joins the region, date and check-character helpers and hands the number
 * back normalised. The two name checks both go through PeoplesName, which reads the UTF-8
 * strictly, normalises it with ICU and then judges it code point by code point. Input that fails a
 * check comes back as nullopt or false.
 */
#include "account/platform_rules.h"

#include <algorithm>
#include <array>

#include <openssl/crypto.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include "platform/util/calendar.h"
#include "platform/util/md5.h"

namespace account {

namespace {

constexpr int64_t SECONDS_PER_DAY = 86'400;
constexpr int64_t BEIJING_OFFSET = 8 * 3600;

// The first two digits of a mainland address code: provinces, autonomous regions and
// municipalities of the table of regions (GB/T 2260).
constexpr std::array<int, 31> MAINLAND = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33,
                                          34, 35, 36, 37, 41, 42, 43, 44, 45, 46, 50,
                                          51, 52, 53, 54, 61, 62, 63, 64, 65};
// The whole address code of the residence permits of Hong Kong, Macao and Taiwan residents.
constexpr std::array<std::string_view, 3> RESIDENCE_PERMITS = {"810000", "820000", "830000"};

// Decodes one UTF-8 code point at `i`; false on an invalid sequence.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& cp) {
  // The caller must pass `i` below s.size(). `i` moves past the sequence only on success, so after
  // a failure it still points at the bad lead byte.
  const auto c = static_cast<unsigned char>(s[i]);
  int extra = 0;
  if (c < 0x80) {
    cp = c;
  } else if ((c & 0xe0) == 0xc0) {
    cp = c & 0x1f;
    extra = 1;
  } else if ((c & 0xf0) == 0xe0) {
    cp = c & 0x0f;
    extra = 2;
  } else if ((c & 0xf8) == 0xf0) {
    cp = c & 0x07;
    extra = 3;
  } else {
    return false;
  }
  // A sequence cut off by the end of the text: a three-byte lead as the only byte gives 0 + 2 >= 1
  // and fails before anything past the end is read.
  if (i + static_cast<size_t>(extra) >= s.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((cc & 0xc0) != 0x80) return false;
    cp = (cp << 6) | (cc & 0x3f);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr char32_t MIN[] = {0, 0x80, 0x800, 0x10000};
  // The bytes C0 80 decode to 0 with one extra byte, below MIN[1] = 0x80, and are refused;
  // otherwise one character could be spelled in several ways.
  if (cp < MIN[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
  i += static_cast<size_t>(extra) + 1;
  return true;
}

}  // namespace

BeijingTime ToBeijing(TimePoint t) {
  const int64_t seconds =
      std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count() +
      BEIJING_OFFSET;
  // The day is rounded down, not towards zero, so that `inDay` stays within 0 to 86399 before 1970
  // too: -1 second is day -1, second 86399, that is 23:59:59.
  const int64_t days = platform::FloorDiv(seconds, SECONDS_PER_DAY);
  const int64_t inDay = seconds - days * SECONDS_PER_DAY;
  BeijingTime b;
  b.date = platform::CivilFromDays(days);
  b.hour = static_cast<int>(inDay / 3600);
  b.minute = static_cast<int>(inDay / 60 % 60);
  b.second = static_cast<int>(inDay % 60);
  // The extra + 7 keeps the remainder from going negative: day 0 gives 4 (Thursday), day -1 gives
  // (-1 + 7 + 4) % 7 = 3 (Wednesday).
  b.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  return b;
}

// The month is checked before it indexes DAYS. 1900 is divisible by 100 but not by 400, so its
// February ends on the 28th; in 2000 it ends on the 29th.
bool IsRealDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The birthday itself counts as completed: born 2010-09-01, one is 13 on 2024-08-31 and 14 the day
// after. Someone born on 29 February turns a year older on 1 March in a common year.
int AgeOn(const Date& birth, const Date& today) {
  int age = today.year - birth.year;
  if (today.month < birth.month || (today.month == birth.month && today.day < birth.day)) --age;
  return age;
}

// Reads 17 characters without looking at the length or whether they are digits, so the caller
// checks both first. Sixteen zeros and a 1 give the sum 1 * 2 = 2, and CHECK[2] is 'X'.
char IdCardCheckCharacter(std::string_view digits) {
  static constexpr int WEIGHTS[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static constexpr char CHECK[] = "10X98765432";
  int sum = 0;
  for (size_t i = 0; i < 17; ++i) sum += (digits[i] - '0') * WEIGHTS[i];
  return CHECK[sum % 11];
}

bool IsIdCardRegion(std::string_view code) {
  if (code.size() != 6 || code.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  // Compared whole and before the province test, which these codes would fail: 81 to 83 are not in
  // MAINLAND, and their last four digits are 0000.
  if (std::find(RESIDENCE_PERMITS.begin(), RESIDENCE_PERMITS.end(), code) !=
      RESIDENCE_PERMITS.end())
    return true;
  const int province = (code[0] - '0') * 10 + (code[1] - '0');
  return std::find(MAINLAND.begin(), MAINLAND.end(), province) != MAINLAND.end() &&
         code.substr(2) != "0000";
}

std::optional<IdCard> ParseIdCard(std::string_view text, const Date& today, std::string* problem) {
  auto fail = [&](const char* why) -> std::optional<IdCard> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  // The size is in bytes, so full-width digits, three bytes each in UTF-8, do not pass as digits.
  if (text.size() != 18) return fail("not 18 characters");
  IdCard card;
  card.number = std::string(text);
  if (card.number[17] == 'x') card.number[17] = 'X';
  for (size_t i = 0; i < 17; ++i)
    if (card.number[i] < '0' || card.number[i] > '9')
      return fail("the first 17 characters must be digits");
  const char last = card.number[17];
  if ((last < '0' || last > '9') && last != 'X')
    return fail("the check character must be a digit or X");
  if (!IsIdCardRegion(std::string_view(card.number).substr(0, 6)))
    return fail("no such region code");
  auto number = [&](size_t from, size_t count) {
    int v = 0;
    for (size_t i = from; i < from + count; ++i) v = v * 10 + (card.number[i] - '0');
    return v;
  };
  card.birth = {number(6, 4), number(10, 2), number(12, 2)};
  if (!IsRealDate(card.birth.year, card.birth.month, card.birth.day))
    return fail("the birth date is not a real date");
  if (card.birth < Date{1900, 1, 1} || card.birth > today)
    return fail("the birth date is out of range");
  // `last` was taken after the "x" was made "X", so a lowercase check character compares equal
  // here.
  if (IdCardCheckCharacter(card.number) != last) return fail("wrong check character");
  return card;
}

namespace {

// The characters that only join or dress the ones around them: the zero-width joiner and the
// variation selectors (an emoji's "❤️", a family "👨‍👩‍👧").
bool JoinsOthers(UChar32 c) {
  return c == 0x200d || (c >= 0xfe00 && c <= 0xfe0f) || (c >= 0xe0100 && c <= 0xe01ef);
}

// Control, format (zero-width spaces, direction marks, embeddings, overrides and isolates,
// the soft hyphen), separators of lines and paragraphs, private-use and unassigned
// characters, and the other characters meant to show nothing (fillers).
bool Unseen(UChar32 c) {
  // PeoplesName asks JoinsOthers first: the joiner is itself a format character and would be
  // refused here. The default branch catches fillers that count as letters, such as U+3164.
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_UNASSIGNED:
      return true;
    default:
      return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
  }
}

}  // namespace

std::optional<std::string> PeoplesName(std::string_view name, size_t minCharacters,
                                       size_t maxCharacters, bool spacesAlone) {
  // Valid UTF-8 first, by our own strict reading (no overlong forms, no surrogates).
  for (size_t i = 0; i < name.size();) {
    char32_t cp = 0;
    if (!NextCodePoint(name, i, cp)) return std::nullopt;
  }
  // Four bytes is the longest code point; the other factor of 4 leaves room for marks that
  // normalisation merges into their letter. For 20 characters the bound is 320 bytes.
  if (name.size() > maxCharacters * 4 * 4) return std::nullopt;  // a bound before ICU's work
  UErrorCode status = U_ZERO_ERROR;
  // UTF-16 never needs more units than UTF-8 has bytes; the one added is for ICU's terminator.
  std::u16string utf16(name.size() + 1, u'\0');
  int32_t length = 0;
  u_strFromUTF8(reinterpret_cast<UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()), &length,
                name.data(), static_cast<int32_t>(name.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  utf16.resize(static_cast<size_t>(length));
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return std::nullopt;
  // NFC can make a text up to three times as long in UTF-16.
  std::u16string normal(utf16.size() * 3 + 1, u'\0');
  length = unorm2_normalize(
      nfc, reinterpret_cast<const UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()),
      reinterpret_cast<UChar*>(normal.data()), static_cast<int32_t>(normal.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  normal.resize(static_cast<size_t>(length));

  size_t characters = 0;
  bool visible = false;
  bool joinable = false;  // the character before can be joined or dressed
  UChar32 last = 0;
  for (size_t i = 0; i < normal.size();) {
    const char16_t unit = normal[i++];
    UChar32 c = unit;
    if (unit >= 0xd800 && unit <= 0xdbff && i < normal.size() && normal[i] >= 0xdc00 &&
        normal[i] <= 0xdfff)
      c = 0x10000 + ((unit - 0xd800) << 10) + (normal[i++] - 0xdc00);
    // Joiners and variation selectors count too: a family of three emoji with two joiners is 5
    // characters.
    ++characters;
    last = c;
    if (JoinsOthers(c)) {
      // A joiner or selector needs something before it. `joinable` then stays true, so a selector
      // followed by a joiner, as in many emoji, passes.
      if (!joinable) return std::nullopt;
      continue;
    }
    if (Unseen(c)) return std::nullopt;
    joinable = true;
    if (!u_isUWhiteSpace(c)) visible = true;
  }
  if (characters < minCharacters || characters > maxCharacters) return std::nullopt;
  if (!visible && !spacesAlone) return std::nullopt;
  if (last == 0x200d) return std::nullopt;  // nor may a joiner end the name
  // A UTF-16 unit becomes at most three bytes; a surrogate pair becomes four for its two units.
  std::string out(static_cast<size_t>(length) * 3 + 1, '\0');
  int32_t bytes = 0;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &bytes,
              reinterpret_cast<const UChar*>(normal.data()), length, &status);
  if (U_FAILURE(status)) return std::nullopt;
  out.resize(static_cast<size_t>(bytes));
  return out;
}

bool IsValidRealName(std::string_view name) { return PeoplesName(name, 2, 20, false).has_value(); }

std::optional<std::string> DisplayName(std::string_view name, size_t maxCharacters) {
  return PeoplesName(name, 1, maxCharacters, true);
}

// Hour 20 runs from 20:00:00 to 20:59:59, so 21:00 is already out. In UTC that is the hour from
// 12:00.
bool MinorsMayPlay(TimePoint t) {
  const BeijingTime b = ToBeijing(t);
  const bool weekend = b.weekday == 5 || b.weekday == 6 || b.weekday == 0;
  return weekend && b.hour == 20;
}

// The three parts are joined in this order with nothing between them; whoever compares signatures
// has to build the same text.
std::string Sign(std::string_view packageId, std::string_view time, std::string_view secret) {
  std::string text;
  text.reserve(packageId.size() + time.size() + secret.size());
  text.append(packageId).append(time).append(secret);
  return platform::Md5Hex(text);
}

bool IsValidSecret(std::string_view secret) {
  return secret.size() == 32 && std::all_of(secret.begin(), secret.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::optional<int64_t> ParseDecimal(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  // Eighteen digits stay below 10^18, which fits int64_t, so the loop needs no overflow check. A
  // lone "-" is empty by now and is refused.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  // The lengths are compared first, so CRYPTO_memcmp never reads past the shorter text.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace account
