/*
 * Writes one small settings file per case and loads it: a missing or false "dev" leaves the flag
 * off, true turns it on, and another type fails the load with an error naming the member.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/settings.h"
#include "support/scratch_dir.h"

namespace app {
namespace {

TEST(SettingsDevTest, TheDevelopmentFlagIsOffUnlessTheFileSaysTrue) {
  const harness::ScratchDir dir("settings-dev");
  const auto noEnv = [](const char*) -> const char* { return nullptr; };
  struct Case {
    const char* text;
    bool loads, dev;
  };
  for (const Case& c :
       {Case{"{}", true, false}, Case{R"({"dev": true})", true, true},
        Case{R"({"dev": false})", true, false}, Case{R"({"dev": "yes"})", false, false},
        Case{R"({"dev": 1})", false, false}}) {
    SCOPED_TRACE(c.text);
    std::ofstream(dir / "settings.json") << c.text;
    std::string error;
    const auto s = LoadSettings(dir / "settings.json", &error, noEnv);
    ASSERT_EQ(s.has_value(), c.loads) << error;
    if (s) {
      EXPECT_EQ(s->dev, c.dev);
    } else {
      EXPECT_NE(error.find("\"dev\""), std::string::npos) << error;
    }
  }
  // An empty path loads the defaults, and with no error to report the null pointer is accepted.
  const auto none = LoadSettings({}, nullptr, noEnv);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->dev);
}

}  // namespace
}  // namespace app
