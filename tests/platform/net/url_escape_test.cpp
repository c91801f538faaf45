#include "platform/net/url_escape.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UrlEscapeTest, KeepsOnlyUnreservedCharacters) {
  using namespace std::string_view_literals;
  const std::pair<std::string_view, const char*> cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"Mo & Li", "Mo%20%26%20Li"},
      {"a=b?c/d#e+f%", "a%3Db%3Fc%2Fd%23e%2Bf%25"},
      {"测试", "%E6%B5%8B%E8%AF%95"},
      {"\0\x7f\xff"sv, "%00%7F%FF"},
  };
  for (const auto& [value, escaped] : cases) EXPECT_EQ(UrlEscape(value), escaped) << value;
}

TEST(UrlEscapeTest, QueryKeepsTheOrderAndEscapesValuesOnly) {
  EXPECT_EQ(QueryString({{"true_name", "张 三"}, {"id_card", "1&2"}, {"empty", ""}}),
            "true_name=%E5%BC%A0%20%E4%B8%89&id_card=1%262&empty=");
}

}  // namespace
}  // namespace platform
