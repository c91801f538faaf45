#include "platform/util/md5.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace platform {
namespace {

struct Md5Case {
  std::string_view input;
  const char* hex;
};

TEST(Md5HexTest, MatchesReferenceDigests) {
  using namespace std::string_view_literals;
  const Md5Case cases[] = {
      // The test suite of RFC 1321.
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // The whole view counts, not just up to a NUL.
      {"\0"sv, "93b885adfe0da089cdf634904fd59f71"},
      // UTF-8 bytes (a player's name in a signed request).
      {"测试玩家", "00bdc434733564dc70a92eed9a17bcc6"},
  };
  for (const Md5Case& c : cases) {
    EXPECT_EQ(Md5Hex(c.input), c.hex) << "input of " << c.input.size() << " bytes";
  }
}

// The padding takes a second block from 56 bytes of the last one on: lengths around the
// block's edges.
TEST(Md5HexTest, PadsAcrossTheEdgesOfABlock) {
  const std::pair<size_t, const char*> cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"},  {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"},  {119, "8a7bd0732ed6a28ce75f6dabc90e1613"},
      {120, "5f61c0ccad4cac44c75ff505e1f1e537"},
  };
  for (const auto& [length, hex] : cases)
    EXPECT_EQ(Md5Hex(std::string(length, 'a')), hex) << length << " bytes of 'a'";
}

}  // namespace
}  // namespace platform
