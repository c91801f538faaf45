#include "app/settings.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// A deployment's settings file, written by hand: a mistake must be named, not replaced by the
// development defaults without a word.
TEST(SettingsTest, AMemberOfTheWrongTypeIsAnErrorThatNamesIt) {
  struct Case {
    const char* text;
    const char* error;  // part of the message
  };
  const Case cases[] = {
      {R"({"ads": {"appID": 5, "placement": []}})", "\"ads.appID\" must be a text, not a number"},
      {R"({"ads": {"placement": []}})", "\"ads.placement\" must be a text, not an array"},
      {R"({"ads": 3})", "\"ads\" must be an object, not a number"},
      {R"({"platform": {"origin": true}})",
       "\"platform.origin\" must be a text, not true or false"},
      {R"({"platform": []})", "\"platform\" must be an object, not an array"},
      {R"({"font": 12})", "\"font\" must be a text, not a number"},
      {R"({"language": "fr"})", "\"language\" must be \"zh-Hans\" or \"en\", not \"fr\""},
      {R"({"language": ["en"]})", "\"language\" must be a text, not an array"},
      {R"({"adsdk": {"loadDelayMs": "fast"}})", "adsdk.loadDelayMs: type must be number"},
      {R"({"adsdk": {"loadDelayMs": 99999999999}})", "adsdk.loadDelayMs: value must be in range"},
      {R"({"adsdk": {"fillRate": "full"}})", "adsdk.fillRate: type must be number"},
      {R"({"adsdk": {"initFails": 1}})", "adsdk.initFails: type must be boolean"},
      {R"([1, 2])", "expected a JSON object"},
      {R"({"ads": {"appID": "x")", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(ParseSettings(c.text, "deploy.json", &error), std::nullopt);
    EXPECT_NE(error.find("settings deploy.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(SettingsTest, UnknownMembersAreWarningsAndTheRestIsUsed) {
  std::string error;
  const auto s = ParseSettings(
      R"({"colour": 1, "ads": {"appId": "typo", "appKey": "k1", "placement": "p1"},
          "adsdk": {"fillRate": 0.5, "speed": 3}, "platform": {"origin": "https://a.example"}})",
      "deploy.json", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->warnings, (std::vector<std::string>{
                             "settings deploy.json: unknown member \"colour\" is ignored",
                             "settings deploy.json: unknown member \"ads.appId\" is ignored",
                             "settings deploy.json: unknown member \"adsdk.speed\" is ignored"}));
  EXPECT_EQ(s->adIds.appKey, "k1");
  EXPECT_EQ(s->adIds.placement, "p1");
  EXPECT_EQ(s->adIds.appID, game::AdIds().appID) << "the member not given keeps its default";
  EXPECT_DOUBLE_EQ(s->adsdk.fillRate, 0.5);
  EXPECT_EQ(s->platformOrigin, "https://a.example");
}

TEST(SettingsTest, ASoundFileHasNoWarnings) {
  std::string error;
  const auto s = ParseSettings(
      R"({"font": "/f.ttc#0", "language": "en", "ads": {"appID": "a", "appKey": "b", "placement": "c",
          "placement2": "d"}, "adsdk": {"loadDelayMs": 10, "seed": 4}})",
      "deploy.json", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_TRUE(s->warnings.empty());
  EXPECT_EQ(s->adIds.placement2, "d");
  EXPECT_EQ(s->adsdk.loadDelayMs, 10);
  EXPECT_EQ(s->adsdk.seed, 4u);
  EXPECT_EQ(s->language, "en");
}

TEST(SettingsTest, TheLanguageOfTheEnvironmentOverridesTheFileAndMustBeOneTheGameSpeaks) {
  const char* language = "zh-Hans";
  auto env = [&](const char* name) -> const char* {
    return std::string_view(name) == "FLOORBOUND_LANGUAGE" ? language : nullptr;
  };
  std::string error;
  auto s = LoadSettings({}, &error, env);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->language, "zh-Hans");
  language = "zh";
  EXPECT_FALSE(LoadSettings({}, &error, env));
  EXPECT_NE(error.find("FLOORBOUND_LANGUAGE must be \"zh-Hans\" or \"en\", not \"zh\""),
            std::string::npos)
      << error;
}

}  // namespace
}  // namespace app
