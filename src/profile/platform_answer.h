#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/util/json.h"

namespace game {

/// How a request of the account platform ended.
struct PlatformAnswer {
  enum class Outcome {
    Accepted,  ///< "errno" 1: `data` holds the answer's "data" object
    Refused,   ///< "errno" not 1: `message` is the platform's word for the player
    Failed,    ///< no usable answer (network, not JSON, keys missing): `message` is for the log
  };
  Outcome outcome = Outcome::Failed;
  std::string message;
  platform::Json data;
};

/// A value of an answer read as text: a string's content, a number's decimal text. Anything
/// else (an object, an array, true, null) and a missing key give nullopt.
std::optional<std::string> AnswerText(const platform::Json& object, const char* key);

/// A text as a decimal integer: an optional sign and digits, within 32 bits; nothing else.
std::optional<int32_t> AnswerDecimal(const std::string& text);

/// Reads the body every platform answer has, {"errno", "msg", "data"}: "errno" read as text
/// that must be a decimal integer, a refusal's "msg" and an acceptance's object "data".
PlatformAnswer ReadPlatformAnswer(const std::string& body);

}  // namespace game
