/*
 * Sorts the body of a platform answer into accepted, refused or failed. The checks run from the
 * outside in: JSON, object, "errno", then "msg" for a refusal or "data" for an acceptance. The
 * first one that does not hold ends the reading with a reason for the log.
 */
#include "profile/platform_answer.h"

#include <limits>
#include <utility>

namespace game {

using platform::Json;

namespace {

PlatformAnswer Failed(std::string why) {
  return {PlatformAnswer::Outcome::Failed, std::move(why), Json()};
}

}  // namespace

std::optional<std::string> AnswerText(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  // Tested before the signed case, because is_number_integer is true for unsigned values too and
  // those above the int64_t maximum would not survive that conversion.
  if (it->is_number_unsigned()) return std::to_string(it->get<uint64_t>());
  if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
  if (it->is_number_float()) return it->dump();  // "1.0", "1e3": not decimal integers
  return std::nullopt;
}

std::optional<int32_t> AnswerDecimal(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Catches both an empty text and a lone sign.
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // One more than the maximum passes here so that "-2147483648" can be read; the check after the
    // sign is applied turns down "2147483648". Testing at each digit also keeps a long text from
    // overflowing the 64-bit value.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

PlatformAnswer ReadPlatformAnswer(const std::string& body) {
  std::string error;
  const std::optional<Json> doc = platform::ParseJson(body, &error);
  if (!doc) return Failed("the answer is not JSON (" + error + ")");
  if (!doc->is_object()) return Failed("the answer is not a JSON object");
  const auto errnoText = AnswerText(*doc, "errno");
  if (!errnoText) return Failed("the answer has no text \"errno\" at the top");
  const auto code = AnswerDecimal(*errnoText);
  // The number 1 and the texts "1", "+1" and "01" all give 1, while the number 1.0 arrives as
  // "1.0" and fails here.
  if (!code) return Failed("\"errno\" is not a decimal integer");
  if (*code != 1) {
    const auto msg = AnswerText(*doc, "msg");
    if (!msg) return Failed("the answer has no text \"msg\" at the top");
    return {PlatformAnswer::Outcome::Refused, *msg, Json()};
  }
  const auto data = doc->find("data");
  if (data == doc->end() || !data->is_object()) return Failed("the answer has no object \"data\"");
  return {PlatformAnswer::Outcome::Accepted, "", *data};
}

}  // namespace game
