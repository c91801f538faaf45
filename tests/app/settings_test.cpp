/*
 * Reads settings from JSON text, from files and from environment variables, and checks what is
 * accepted and how a mistake is worded. ParseSettings gets text and a name to use in messages;
 * LoadSettings gets a path and, in most calls here, a lookup function that takes the place of the
 * process environment. A wrong type or value gives no settings and an error, an unknown member
 * gives settings with a warning, and a bad value in the simulated ad SDK's variable is logged and
 * skipped. Most checks match a part of the message.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "support/scratch_dir.h"

namespace app {
namespace {

// A deployment's settings file, written by hand: a mistake must be named, not replaced by the
// development defaults without a word.
TEST(SettingsTest, AMemberOfTheWrongTypeIsAnErrorThatNamesIt) {
  struct Case {
    const char* text;
    const char* error;  // part of the message
  };
  // The first row holds two mistakes and expects the one in appID to be reported. In the appSecret
  // row the length of 32 is right and the capitals alone are wrong.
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
      // In range, as the simulated SDK and the platform can use them.
      {R"({"adsdk": {"fillRate": 7}})", "\"adsdk.fillRate\" must be from 0 to 1, not 7"},
      {R"({"adsdk": {"loadDelayMs": -5}})", "\"adsdk.loadDelayMs\" must be 0 or more, not -5"},
      {R"({"adsdk": {"regionCode": 3}})", "\"adsdk.regionCode\" must be 0 (outside the EU)"},
      {R"({"adsdk": {"cacheSize": 0}})", "\"adsdk.cacheSize\" must be 1 or more, not 0"},
      {R"({"platform": {"appSecret": "5C3E08D2BD56F8F5B2F6D2A39C4E1A7B"}})",
       "\"platform.appSecret\" must be 32 lowercase hex digits"},
      {R"({"platform": {"origin": "http://accounts.example.com"}})",
       "\"platform.origin\" must be an https:// address, not \"http://accounts.example.com\""},
      {R"({"platform": {"caFile": "/no/such/ca.pem"}})",
       "\"platform.caFile\" names no file: /no/such/ca.pem"},
      {R"([1, 2])", "expected a JSON object"},
      {R"({"ads": {"appID": "x")", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    // "deploy.json" is a label for the messages; the text comes from the first argument.
    EXPECT_EQ(ParseSettings(c.text, "deploy.json", &error), std::nullopt);
    // Each message starts with the name of its source, so that whoever wrote the file knows where
    // to look.
    EXPECT_NE(error.find("settings deploy.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(SettingsTest, UnknownMembersAreWarningsAndTheRestIsUsed) {
  std::string error;
  // "appId" differs from the real member "appID" in one capital. Names are matched exactly, so its
  // value is not used and the default of appID stays, as checked below.
  const auto s = ParseSettings(
      R"({"colour": 1, "ads": {"appId": "typo", "appKey": "k1", "placement": "p1"},
          "adsdk": {"fillRate": 0.5, "speed": 3}, "platform": {"origin": "https://a.example"}})",
      "deploy.json", &error);
  ASSERT_TRUE(s) << error;
  // Compares the whole list, order included. A nested member is named with its path, such as
  // "ads.appId".
  EXPECT_EQ(s->warnings, (std::vector<std::string>{
                             "settings deploy.json: unknown member \"colour\" is ignored",
                             "settings deploy.json: unknown member \"ads.appId\" is ignored",
                             "settings deploy.json: unknown member \"adsdk.speed\" is ignored"}));
  EXPECT_EQ(s->adIds.appKey, "k1");
  EXPECT_EQ(s->adIds.placement, "p1");
  EXPECT_EQ(s->adIds.appID, game::AdIds().appID) << "the member not given keeps its default";
  EXPECT_DOUBLE_EQ(s->adsdk.fillRate, 0.5);
  // Accepted although no secret is given. ParseSettings looks at the file alone, and the secret
  // may still come from the environment, so the pair is judged in LoadSettings.
  EXPECT_EQ(s->platformOrigin, "https://a.example");
}

TEST(SettingsTest, ASoundFileHasNoWarnings) {
  std::string error;
  // Uses known members alone, some from each of several groups, and leaves others out: a missing
  // member is no reason for a warning.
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
  // Captures language by reference, so the assignment further down changes the environment for the
  // second call.
  auto env = [&](const char* name) -> const char* {
    return std::string_view(name) == "FLOORBOUND_LANGUAGE" ? language : nullptr;
  };
  std::string error;
  // An empty path means that there is no settings file, which is no error: defaults and the
  // environment are enough.
  auto s = LoadSettings({}, &error, env);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->language, "zh-Hans");
  // The beginning of an accepted value is not accepted for it.
  language = "zh";
  EXPECT_FALSE(LoadSettings({}, &error, env));
  EXPECT_NE(error.find("FLOORBOUND_LANGUAGE must be \"zh-Hans\" or \"en\", not \"zh\""),
            std::string::npos)
      << error;
}

TEST(SettingsTest, AFileThatCannotBeReadOrAVariableOutOfRangeIsNamed) {
  harness::ScratchDir dir;
  std::string error;
  // The path exists but is a folder, which gets a message of its own, apart from the one for a
  // missing file.
  EXPECT_FALSE(LoadSettings(dir.Path(), &error));
  EXPECT_NE(error.find("is a folder, not a settings file"), std::string::npos) << error;
  EXPECT_FALSE(LoadSettings(dir.Path() / "missing.json", &error));
  EXPECT_NE(error.find("cannot read the file: No such file or directory"), std::string::npos)
      << error;

  // Makes an environment in which a single variable is set. The returned function keeps the two
  // pointers, not copies of the texts, so pass string literals or texts that outlive it.
  auto only = [](const char* name, const char* value) {
    return [=](const char* asked) -> const char* {
      return std::string_view(asked) == name ? value : nullptr;
    };
  };
  EXPECT_FALSE(LoadSettings({}, &error, only("FLOORBOUND_APP_SECRET", "short")));
  // Compared in full, which also shows that the refused value is not quoted in the message.
  EXPECT_EQ(error, "FLOORBOUND_APP_SECRET must be 32 lowercase hex digits");
  // The simulated SDK's variables are development aids: one out of range is named and left
  // out, as one that is no number is.
  platform::log::LogCapture log;
  // "7" is a number, but outside 0 to 1. The load succeeds with the default fill rate, and the log
  // capture above has to be in place first to see the complaint.
  const auto s = LoadSettings({}, &error, only("FLOORBOUND_AD_FILL", "7"));
  ASSERT_TRUE(s) << error;
  EXPECT_DOUBLE_EQ(s->adsdk.fillRate, platform::SimulatedAdSettings{}.fillRate);
  EXPECT_TRUE(log.Contains(platform::log::Level::Error,
                           "Ignoring FLOORBOUND_AD_FILL=7: must be from 0 to 1, not 7"));
}

TEST(SettingsTest, APlatformOfTheDeploymentNeedsHttpsAndASecretOfItsOwn) {
  const std::string secret = "0123456789abcdef0123456789abcdef";
  // The settings file and the environment are given separately, since an origin and its secret may
  // come from either.
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::pair<const char*, std::string>> env;
    const char* error;  // part of the message; nullptr: accepted
  };
  // Two rows share the same file with an https origin and no secret: with the secret in the
  // environment it is accepted, without it refused. Where neither an origin nor a secret is given,
  // none is asked for.
  const Case cases[] = {
      {"https with a secret",
       R"({"platform": {"origin": "https://accounts.example.com", "appSecret": ")" + secret +
           R"("}})",
       {},
       nullptr},
      {"the secret from the environment",
       R"({"platform": {"origin": "https://a.example"}})",
       {{"FLOORBOUND_APP_SECRET", secret}},
       nullptr},
      {"no platform at all: the embedded one and its development secret", "{}", {}, nullptr},
      {"http",
       R"({"platform": {"origin": "http://a.example", "appSecret": ")" + secret + R"("}})",
       {},
       "\"platform.origin\" must be an https:// address, not \"http://a.example\""},
      {"no host",
       R"({"platform": {"origin": "https://", "appSecret": ")" + secret + R"("}})",
       {},
       "\"platform.origin\" must be an https:// address"},
      {"http in the environment",
       "{}",
       {{"FLOORBOUND_PLATFORM_ORIGIN", "http://a.example"}, {"FLOORBOUND_APP_SECRET", secret}},
       "FLOORBOUND_PLATFORM_ORIGIN must be an https:// address"},
      {"a secret of the wrong form",
       R"({"platform": {"appSecret": "ABCDEF"}})",
       {},
       "\"platform.appSecret\" must be 32 lowercase hex digits"},
      {"a secret of the wrong form in the environment",
       "{}",
       {{"FLOORBOUND_APP_SECRET", "0123456789ABCDEF0123456789ABCDEF"}},
       "FLOORBOUND_APP_SECRET must be 32 lowercase hex digits"},
      {"an origin without a secret",
       R"({"platform": {"origin": "https://a.example"}})",
       {},
       "\"platform.origin\" (or FLOORBOUND_PLATFORM_ORIGIN) is set without "
       "\"platform.appSecret\""},
      {"an origin from the environment without a secret",
       "{}",
       {{"FLOORBOUND_PLATFORM_ORIGIN", "https://a.example"}},
       "is set without \"platform.appSecret\""},
  };
  const harness::ScratchDir dir("settings");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = dir.Write("deploy.json", c.file);
    // The pointer leads into the case table, which outlives the call to LoadSettings.
    auto env = [&](const char* name) -> const char* {
      for (const auto& [n, v] : c.env)
        if (std::string_view(n) == name) return v.c_str();
      return nullptr;
    };
    std::string error;
    const auto s = LoadSettings(file, &error, env);
    if (!c.error) {
      EXPECT_TRUE(s) << error;
      continue;
    }
    EXPECT_FALSE(s);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // Matters in the rows that carry a well-formed secret and fail for another reason, such as the
    // http origin: the error may quote the origin but not the secret beside it.
    EXPECT_EQ(error.find(secret), std::string::npos) << "a secret is never repeated";
  }
}

}  // namespace
}  // namespace app
