/*
 * Covers the mapping between structs and JSON members, and the two text parsers, ParseJson and
 * ParseJsonMending. The mapping tests share a Profile with a nested Progress: a wrong member does
 * not stop the read but leaves a default and a message with the member's path. Messages go to a
 * JsonReadProblems that is alive during the read, otherwise to the log, so a test has to create
 * its collector or log capture before it calls get().
 */
#include "platform/util/json.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace json_test {

struct Progress {
  int level = 1;
  std::string chapter = "intro";
  bool operator==(const Progress&) const = default;
};
FLOORBOUND_JSON_FIELDS(Progress, level, chapter)

struct Profile {
  std::string name = "guest";
  int coins = 100;
  bool sound = true;
  std::vector<int> stars{0, 0};
  Progress progress;
  bool operator==(const Profile&) const = default;
};
FLOORBOUND_JSON_FIELDS(Profile, name, coins, sound, stars, progress)

}  // namespace json_test

namespace platform {
namespace {

using json_test::Profile;

// Differs from the defaults in each member, nested ones included, so a value that fell back to its
// default cannot pass for one that was read.
Profile Sample() { return {"小明", 250, false, {3, 1, 2}, {7, "caves"}}; }

TEST(JsonFieldsTest, WritesMembersInDeclaredOrderAndReadsThemBack) {
  const Json j = Sample();
  EXPECT_EQ(j.dump(), R"({"name":"小明","coins":250,"sound":false,"stars":[3,1,2],)"
                      R"("progress":{"level":7,"chapter":"caves"}})");
  JsonReadProblems problems;
  EXPECT_EQ(j.get<Profile>(), Sample());
  // The same functions serve the unordered document type.
  const nlohmann::json plain = Sample();
  // This type sorts its members by key, so reading it back shows that members are found by name
  // and not by position.
  EXPECT_EQ(plain.get<Profile>(), Sample());
  EXPECT_TRUE(problems.Empty());
}

TEST(JsonFieldsTest, MissingAndUnknownMembersAreNotProblems) {
  JsonReadProblems problems;
  const Profile read =
      Json::parse(R"({"coins": 9, "progress": {"chapter": "sea"}, "addedLater": 1})")
          .get<Profile>();
  // Starts from the defaults: progress.level is absent from the text and so stays 1, although its
  // neighbour chapter is read.
  Profile expected;
  expected.coins = 9;
  expected.progress.chapter = "sea";
  EXPECT_EQ(read, expected);
  EXPECT_TRUE(problems.Empty());
}

TEST(JsonFieldsTest, WrongMemberKeepsItsDefaultAndIsReported) {
  struct Case {
    const char* patch;  // merged into the sample document
    const char* problem;
    // Puts the default into a copy of the sample at the place where the read is expected to fall
    // back.
    std::function<void(Profile&)> expectDefault;
  };
  const Case cases[] = {
      {R"({"coins": "12"})", "coins: type must be number, but is string",
       [](Profile& p) { p.coins = 100; }},
      {R"({"coins": 12.5})", "coins: value must be an integer, but is 12.5",
       [](Profile& p) { p.coins = 100; }},
      {R"({"coins": 3000000000})", "coins: value must be in range, but is 3000000000",
       [](Profile& p) { p.coins = 100; }},
      {R"({"coins": true})", "coins: type must be number, but is boolean",
       [](Profile& p) { p.coins = 100; }},
      {R"({"sound": 0})", "sound: type must be boolean, but is number",
       [](Profile& p) { p.sound = true; }},
      {R"({"name": 5})", "name: type must be string, but is number",
       [](Profile& p) { p.name = "guest"; }},
      {R"({"stars": [1, "two"]})", "stars[1]: type must be number, but is string",
       [](Profile& p) {
         // One bad item makes the whole list fall back, the good 1 before it included, while the
         // message names the item.
         p.stars = {0, 0};
       }},
      // Found by the fuzzer: nlohmann casts the items of a list itself, 6e30 to an int too.
      {R"({"stars": [1, 6e30]})", "stars[1]: value must be an integer, but is 6e+30",
       [](Profile& p) {
         p.stars = {0, 0};
       }},
      {R"({"stars": [1, 3000000000]})", "stars[1]: value must be in range, but is 3000000000",
       [](Profile& p) {
         p.stars = {0, 0};
       }},
      {R"({"stars": {"a": 1}})", "stars: type must be array, but is object",
       [](Profile& p) {
         p.stars = {0, 0};
       }},
      // Inside a nested record only the wrong member falls back.
      {R"({"progress": {"level": "high"}})", "progress.level: type must be number, but is string",
       [](Profile& p) { p.progress.level = 1; }},
      {R"({"progress": "caves"})", "progress: type must be object, but is string",
       [](Profile& p) { p.progress = {}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patch);
    Json document = Sample();
    // A merge patch goes into nested objects and replaces anything else whole: {"progress":
    // {"level": "high"}} leaves chapter at "caves", but a patched "stars" loses all its old items.
    document.merge_patch(Json::parse(c.patch));
    // A new collector for each case, made before the read, so messages of an earlier case cannot
    // mix in.
    JsonReadProblems problems;
    Profile expected = Sample();
    c.expectDefault(expected);
    EXPECT_EQ(document.get<Profile>(), expected);
    // Comparing the whole list also shows that one wrong member gives exactly one message.
    EXPECT_EQ(problems.Items(), std::vector<std::string>{c.problem});
  }
}

TEST(JsonFieldsTest, DocumentThatIsNoObjectGivesDefaults) {
  JsonReadProblems problems;
  EXPECT_EQ(Json::parse("[1, 2]").get<Profile>(), Profile());
  // With no member to name, the path is the word "document".
  EXPECT_EQ(problems.Items(),
            std::vector<std::string>{"document: type must be object, but is array"});
}

TEST(JsonFieldsTest, ProblemsAreLoggedWhenNobodyCollectsThem) {
  // No JsonReadProblems exists in this test, which is what sends the message to the log.
  log::LogCapture capture;
  EXPECT_EQ(Json::parse(R"({"coins": "lots"})").get<Profile>(), Profile());
  EXPECT_TRUE(capture.Contains(log::Level::Error, "coins: type must be number, but is string"));
}

TEST(ParseJsonTest, ReportsSyntaxErrors) {
  std::string error;
  EXPECT_FALSE(ParseJson(R"({"coins": )", &error));
  EXPECT_NE(error.find("parse error"), std::string::npos) << error;
  const auto parsed = ParseJson(R"({"b": 1, "a": 2})");
  ASSERT_TRUE(parsed);
  // The members stay in the order of the text, "b" before "a"; they are not sorted.
  EXPECT_EQ(parsed->dump(), R"({"b":1,"a":2})");
}

TEST(ParseJsonTest, RefusesDocumentsPastItsLimitsBeforeTheParserRecurses) {
  std::string error;
  EXPECT_FALSE(ParseJson(std::string(200000, '[') + std::string(200000, ']'), &error));
  EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error;
  // Exactly JSON_MAX_DEPTH levels still pass; the limit is the deepest nesting allowed, not the
  // first one refused.
  EXPECT_TRUE(ParseJson(std::string(JSON_MAX_DEPTH, '[') + std::string(JSON_MAX_DEPTH, ']')));
  // Brackets inside texts, escaped quotes included, are no nesting.
  EXPECT_TRUE(ParseJson(R"({"a": "\")" + std::string(1000, '[') + "\"}"));
  // The two quotes make this text JSON_MAX_BYTES + 2 bytes long.
  EXPECT_FALSE(ParseJson("\"" + std::string(JSON_MAX_BYTES, 'a') + "\"", &error));
  EXPECT_NE(error.find("more than the 16 MB"), std::string::npos) << error;
  // The 300 braces are never closed, so the limit check does not need a text that is valid JSON.
  EXPECT_TRUE(JsonLimitProblem(std::string(300, '{')));
}

// Each bad byte becomes one U+FFFD, so the seven bytes in the third case give seven of them, yet a
// member is listed once however many bytes were replaced in it. A text that needs no mending
// leaves the list empty.
TEST(ParseJsonMendingTest, MendsWhatWouldMakeTheWholeDocumentUnreadable) {
  // 300 levels are over the limit of 256 even before the levels around them are added.
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  const struct {
    std::string text;
    std::vector<std::string> mended;
    const char* expected;  // the document read, as JSON
  } cases[] = {
      {R"({"name":"小明","coins":5})", {}, R"({"name":"小明","coins":5})"},
      {"{\"name\":\"A\xff\xfe\",\"coins\":5}",
       {"name: bytes that are not UTF-8 are replaced by U+FFFD"},
       R"({"name":"A\ufffd\ufffd","coins":5})"},
      // An overlong '/', a surrogate and a cut-off sequence are refused like stray bytes.
      {"[\"\xc0\xaf\xed\xa0\x80\xe5\xb0\"]",
       {"[0]: bytes that are not UTF-8 are replaced by U+FFFD"},
       R"(["\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd"])"},
      {"{\"name\":\"a\tb\"}", {"name: control characters are escaped"}, R"({"name":"a\tb"})"},
      {R"({"world":{"castles":[{"name":"a"},{"x":)" + deep + R"(,"y":1}]},"coins":5})",
       {"world.castles[1].x: nested deeper than 256 levels; the deeper part is dropped"},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    std::vector<std::string> mended;
    std::string error;
    const std::optional<Json> read = ParseJsonMending(c.text, mended, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(mended, c.mended);
    // An empty `expected` skips the comparison; the deep case only has its message checked here,
    // and a similar document is looked at below.
    if (*c.expected) {
      EXPECT_EQ(*read, Json::parse(c.expected));
    }
  }
  std::vector<std::string> mended;
  const std::optional<Json> deepRead =
      ParseJsonMending(R"({"a":)" + deep + R"(,"coins":5})", mended);
  ASSERT_TRUE(deepRead);
  // This member comes after the part that was dropped, so reading has to pick up again behind the
  // matching brackets.
  EXPECT_EQ((*deepRead)["coins"], 5);
  // Mending does not close what was left open: a document that is cut short is still refused.
  EXPECT_FALSE(ParseJsonMending("{\"coins\": 1", mended)) << "still no JSON";
}

}  // namespace
}  // namespace platform
