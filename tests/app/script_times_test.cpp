#include <gtest/gtest.h>

#include "app/script_player.h"
#include "platform/input/input.h"

namespace app {
namespace {

// Found by the input-script fuzzer: a time too large for game time in microseconds overflowed
// when the step was fed. Such a line is refused like any other bad time.
TEST(ScriptTimesTest, ATimePastWhatGameTimeCountsIsRefused) {
  const std::pair<const char*, bool> cases[] = {
      {"9223372036854774 press 1 1", true},
      {"9223372036854776 press 1 1", false},
      {"137851537097606940 press 1 1", false},
      {"-1 press 1 1", false},
  };
  for (const auto& [line, reads] : cases) {
    SCOPED_TRACE(line);
    std::string error;
    auto script = ScriptPlayer::Parse(line, error);
    EXPECT_EQ(script.has_value(), reads) << error;
    if (script) {
      platform::Input input;
      script->Feed(input, INT64_MAX, {1080, 1920});
      EXPECT_TRUE(script->Done());
    } else {
      EXPECT_NE(error.find("expected a time in milliseconds"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace app
