/*
 * Pins percent-escaping to exact strings, first for single values, then for a query built from
 * name and value pairs.
 */
#include "platform/net/url_escape.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UrlEscapeTest, KeepsOnlyTheUnreservedCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b&c=d", "a%20b%26c%3Dd"},
      {"/+?#%", "%2F%2B%3F%23%25"},
      {"测试", "%E6%B5%8B%E8%AF%95"},  // each UTF-8 byte, upper-case digits
  };
  for (const auto& [value, escaped] : cases) EXPECT_EQ(UrlEscape(value), escaped) << value;
  // The length is given outright, as the text starts with a zero byte that would end a C string.
  EXPECT_EQ(UrlEscape(std::string_view("\0\x7f", 2)), "%00%7F");
}

TEST(UrlEscapeTest, AQueryKeepsTheOrderAndEscapesOnlyValues) {
  EXPECT_EQ(QueryString({{"user_id", "7"}, {"name", "Mo & Li"}, {"country", ""}}),
            "user_id=7&name=Mo%20%26%20Li&country=");
}

}  // namespace
}  // namespace platform
