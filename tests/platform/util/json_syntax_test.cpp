/*
 * Holds JsonSyntaxOk to the verdict of ParseJson, which serves as the reference. Picked texts
 * cover the corners of the grammar, seeded random damage to the shipped documents covers
 * combinations nobody listed, and generated nesting probes the depth limit. A difference in either
 * direction fails, so a change to what one function accepts has to be matched in the other.
 */
#include "platform/util/json_syntax.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/util/json.h"

namespace platform {
namespace {

bool ParserAccepts(const std::string& text) { return ParseJson(text).has_value(); }

TEST(JsonSyntax, AgreesWithTheParserOnTheCornersOfTheGrammar) {
  const std::string cases[] = {
      "{}", "[]", " [ 1 , 2 ] ", "{\"a\":{\"b\":[true,false,null]}}", "0", "-0", "1.5e+10",
      "-12.25E-3", "\"\\u00e9\\ud83d\\ude00\"", "\xEF\xBB\xBF{}", "\"caf\xC3\xA9 \xE4\xB8\xAD\"",
      "\"\xF0\x9F\x98\x80\"", "\"\x7F\"", "\"\\u0000\"",
      // and what it refuses
      "", " ", "{", "[1,]", "{\"a\":1,}", "{\"a\"}", "{a:1}", "01", "1.", ".5", "+1", "1e", "--1",
      "tru", "nul", "[1 2]", "{} {}", "\"a", "\"\\x\"", "\"\t\"", "\"\\ud83d\"", "\"\\ude00\"",
      "\"\\ud83dx\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE2\x82\"",
      "\"\x80\"", "[\"\\u12G4\"]", "[1]]", "{\"a\":[}]",
      // a number the parser cannot hold
      "1e920", "-2.5E+400", std::string(400, '9'), "1e-920", "18446744073709551615"};
  for (const std::string& text : cases)
    EXPECT_EQ(JsonSyntaxOk(text), ParserAccepts(text)) << "'" << text << "'";
}

// Every shipped document, then thousands of damaged copies of them: cut short, a byte
// changed, dropped or doubled, a byte of trouble put in.
TEST(JsonSyntax, AgreesWithTheParserOnDamagedDocuments) {
  std::vector<std::string> documents;
  for (const auto& e : std::filesystem::recursive_directory_iterator(FLOORBOUND_ASSETS_DIR))
    if (e.path().extension() == ".json" && e.file_size() < 8000) {
      // Binary mode keeps the platform from translating line ends, so the checker sees the bytes
      // as they are on disk.
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      documents.push_back(text.str());
    }
  // Without documents the modulo by documents.size() below would divide by zero.
  ASSERT_GT(documents.size(), 20u);
  for (const std::string& d : documents) ASSERT_TRUE(JsonSyntaxOk(d));
  // The seed is fixed, so the draws are the same in each run. Which document a draw picks still
  // depends on the order in which the directory was listed.
  std::mt19937 rng(7);
  const std::string trouble = "{}[],:\"\\/ 0-.eE+u\x01\x7f\xc3\xa9\xed\xf4\xff";
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string d = documents[rng() % documents.size()];
    // The size is not zero here: an empty text is no JSON, and the check above has passed for each
    // document.
    const size_t at = rng() % d.size();
    switch (rng() % 4) {
      case 0:
        d.resize(at);
        break;
      case 1:
        d[at] = trouble[rng() % trouble.size()];
        break;
      case 2:
        d.erase(at, 1);
        break;
      default:
        d.insert(at, 1, d[at]);
    }
    const bool ok = JsonSyntaxOk(d);
    ASSERT_EQ(ok, ParserAccepts(d)) << "change " << i << " at " << at;
    refused += !ok;
  }
  // Some damage leaves valid JSON, such as a doubled space or a changed letter inside a text. A
  // fifth of the 3000 rounds must still be refused, or agreement could come from both sides
  // accepting everything.
  EXPECT_GT(refused, 600) << "the damage is seen";
}

// The innermost container counts as a level even when it is empty, as it does for the parser.
TEST(JsonSyntax, RefusesWhatIsTooDeepForTheParserAndCannotBeExhaustedItself) {
  struct Shape {
    const char* name;
    std::string open, innermost, close;
  };
  const Shape shapes[] = {{"arrays", "[", "[]", "]"},
                          {"objects", "{\"a\":", "{}", "}"},
                          {"an empty object in arrays", "[", "{}", "]"},
                          {"an empty array in objects", "{\"a\":", "[]", "}"},
                          {"arrays with a first item", "[0,", "[]", "]"}};
  for (const Shape& shape : shapes) {
    // Both loops start at 1 because the innermost container is itself a level: nested(3) of
    // "arrays" is "[[" + "[]" + "]]".
    auto nested = [&](int depth) {
      std::string text;
      for (int i = 1; i < depth; ++i) text += shape.open;
      text += shape.innermost;
      for (int i = 1; i < depth; ++i) text += shape.close;
      return text;
    };
    for (const int depth : {JSON_MAX_DEPTH, JSON_MAX_DEPTH + 1, 200'000})
      EXPECT_EQ(JsonSyntaxOk(nested(depth)), ParserAccepts(nested(depth)))
          << shape.name << ", " << depth << " deep";
    // Agreement alone would also hold if both sides had the same wrong limit, so the limit itself
    // is pinned here.
    EXPECT_TRUE(JsonSyntaxOk(nested(JSON_MAX_DEPTH))) << shape.name;
    EXPECT_FALSE(JsonSyntaxOk(nested(JSON_MAX_DEPTH + 1))) << shape.name;
  }
}

}  // namespace
}  // namespace platform
