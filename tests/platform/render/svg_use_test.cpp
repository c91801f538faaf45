/*
 * Checks the rewrite that replaces SVG use elements with groups holding copies of their targets,
 * so that a rasteriser which ignores such elements still draws the whole picture. The first tests
 * compare small documents as exact text, including malformed and explosively growing ones that
 * must come back untouched. FlagTest then takes installed flag files, rasterises them through
 * SDL_image and looks at the colour of chosen pixels.
 */
#include "platform/render/svg_use.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace platform {
namespace {

// Puts body into a fixed root that declares the xlink prefix some of the cases use.
std::string Svg(const std::string& body) {
  return R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )~"
         R"~(width="100" height="100" viewBox="0 0 100 100">)~" +
         body + "</svg>";
}

TEST(SvgUseTest, AUseBecomesAGroupAroundACopyOfItsTarget) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  const std::string dot = R"~(<defs><circle id="d" r="5"/></defs>)~";
  // Same text as dot: the definitions stay where they were, and the expansion copies from them.
  const std::string dotOut = R"~(<defs><circle id="d" r="5"/></defs>)~";
  // Expected text is exact, down to attribute order and six decimals. x and y turn into a
  // translate after the use's own transform, so they are subject to it: under scale(2) the offset
  // 10, 20 lands at 20, 40. The href, width and height go away, and other attributes move to the
  // group. A use within a target is expanded both in place and in the copy. One that refers to its
  // own ancestor or to nothing is removed, which leaves the loop group empty.
  const Case cases[] = {
      {"xlink:href, with x and y after the transform",
       Svg(dot + R"~(<use xlink:href="#d" x="10" y="20" transform="scale(2)" fill="#f00"/>)~"),
       Svg(dotOut + R"~(<g fill="#f00" transform="scale(2) translate(10.000000 20.000000)">)~"
                    R"~(<circle id="d" r="5"/></g>)~")},
      {"plain href, no offset",
       Svg(dot + R"~(<use href="#d" width="300" height="200" style="opacity:0.5"/>)~"),
       Svg(dotOut + R"~(<g style="opacity:0.5"><circle id="d" r="5"/></g>)~")},
      {"a use inside the target is expanded too",
       Svg(R"~(<defs><rect id="a" width="4" height="2"/>)~"
           R"~(<g id="b"><use xlink:href="#a" transform="rotate(90)"/></g></defs>)~"
           R"~(<use xlink:href="#b" x="5" y="0"/>)~"),
       Svg(R"~(<defs><rect id="a" width="4" height="2"/>)~"
           R"~(<g id="b"><g transform="rotate(90)"><rect id="a" width="4" height="2"/></g></g></defs>)~"
           R"~(<g transform="translate(5.000000 0.000000)"><g id="b"><g transform="rotate(90)">)~"
           R"~(<rect id="a" width="4" height="2"/></g></g></g>)~")},
      {"clip paths stay out of the copy",
       Svg(R"~(<defs><g id="c"><clipPath id="k"><path d="M0 0h9v9z"/></clipPath>)~"
           R"~(<path d="M1 1h2v2z" clip-path="url(#k)"/></g></defs><use xlink:href="#c"/>)~"),
       Svg(R"~(<defs><g id="c"><clipPath id="k"><path d="M0 0h9v9z"/></clipPath>)~"
           R"~(<path d="M1 1h2v2z" clip-path="url(#k)"/></g></defs>)~"
           R"~(<g><g id="c"><path d="M1 1h2v2z" clip-path="url(#k)"/></g></g>)~")},
      {"a symbol is drawn as a group",
       Svg(R"~(<symbol id="s" viewBox="0 0 10 10"><rect width="1" height="1"/></symbol>)~"
           R"~(<use xlink:href="#s"/>)~"),
       Svg(R"~(<symbol id="s" viewBox="0 0 10 10"><rect width="1" height="1"/></symbol>)~"
           R"~(<g><g id="s"><rect width="1" height="1"/></g></g>)~")},
      {"a missing target and a use of itself are dropped",
       Svg(R"~(<use xlink:href="#none"/><g id="loop"><use xlink:href="#loop"/></g>)~"),
       Svg(R"~(<g id="loop"/>)~")},
      {"comments, declarations and text are kept",
       R"~(<?xml version="1.0"?><!-- a < b --><svg><![CDATA[x<y]]><title>T &amp; U</title>)~"
       R"~(<rect id="r" width='1'/><use href='#r'/></svg>)~",
       R"~(<?xml version="1.0"?><!-- a < b --><svg><![CDATA[x<y]]><title>T &amp; U</title>)~"
       R"~(<rect id="r" width='1'/><g><rect id="r" width='1'/></g></svg>)~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ExpandSvgUses(c.in), c.out);
  }
}

TEST(SvgUseTest, DocumentsWithoutUsesOrUnreadableOnesComeBackUnchanged) {
  // The first document has no use, so its odd spacing must survive, which parsing and printing it
  // again would not ensure. The others contain one but are malformed: a use that is not closed, a
  // root that is not closed, and an attribute value without quotes.
  for (const std::string& in : {Svg(R"~(<rect  width = "1"   height="2" />)~"),
                                std::string(R"~(<svg><use xlink:href="#a"></svg>)~"),
                                std::string(R"~(<svg><rect id="a"/><use href="#a"/>)~"),
                                std::string(R"~(<svg><use href="#a" x=1/></svg>)~")})
    EXPECT_EQ(ExpandSvgUses(in), in);
}

TEST(SvgUseTest, UsesThatMultiplyPastAllBoundsLeaveTheDocumentAlone) {
  // Each level uses the one below ten times: ten to the eighth copies of the dot.
  std::string body = R"~(<defs><circle id="l0" r="1"/>)~";
  // Level n holds ten uses of level n - 1: l1 stands for 10 circles, l2 for 100, and l8 for
  // 100,000,000, all from a short input.
  for (int level = 1; level <= 8; ++level) {
    body += "<g id=\"l" + std::to_string(level) + "\">";
    for (int k = 0; k < 10; ++k) body += "<use href=\"#l" + std::to_string(level - 1) + "\"/>";
    body += "</g>";
  }
  body += R"~(</defs><use href="#l8"/>)~";
  const std::string in = Svg(body);
  // The refusal is all or nothing, so no partly expanded document comes back.
  EXPECT_EQ(ExpandSvgUses(in), in);
}

// The package's flags that draw parts with <use>, rasterised as the game does (SDL_image's
// nanosvg). Where a part comes only from a use, the colour there shows whether it was drawn.
class FlagTest : public ::testing::Test {
 protected:
  static constexpr const char* FLAGS = "/usr/share/iso-flags-svg/country-4x3/";

  // The flags come from a system package, so a machine without it skips these tests and does not
  // fail them.
  void SetUp() override {
    if (!std::filesystem::exists(FLAGS)) GTEST_SKIP() << "iso-flags-svg is not installed";
  }
  // A file that cannot be opened yields an empty string, which the checks in both flag tests
  // reject.
  static std::string Read(const std::string& code) {
    std::ifstream in(std::string(FLAGS) + code + ".svg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  /// The colour at (x, y) of the flag drawn 640 pixels wide, as 0xRRGGBB.
  static std::optional<uint32_t> Pixel(const std::string& svg, int x, int y) {
    // SDL reads straight from the string's buffer without copying it, so svg has to stay alive
    // until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    // A height of 0 makes SDL_image keep the aspect ratio: a 4 by 3 flag comes out as 640 by 480,
    // with (320, 240) at its middle.
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, 640, 0);
    SDL_RWclose(rw);
    if (!drawn) return std::nullopt;
    // RGBA32 puts the bytes in the order red, green, blue, alpha whatever the machine's byte
    // order, so they can be read by index below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return std::nullopt;
    // Rows lie pitch bytes apart, which can be more than width times 4. x and y are used as they
    // are, so they must lie inside the drawn picture.
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    // Bytes de, 29, 10 become 0xde2910; alpha is left out.
    const uint32_t rgb = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    SDL_FreeSurface(rgba);
    return rgb;
  }
};

TEST_F(FlagTest, PartsPlacedWithUseAreDrawn) {
  struct Case {
    const char* code;
    int x, y;
    uint32_t without, with;  // the colour there before and after the expansion
  };
  const Case cases[] = {
      {"cn", 120, 120, 0xde2910, 0xffde00},  // the big star on red
      {"ge", 148, 119, 0xffffff, 0xff0000},  // a small cross in the first quarter
      {"cw", 80, 80, 0x002b7f, 0xffffff},    // the small star on blue
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string svg = Read(c.code);
    // Guards the premise of the case: without a use in the file, the pixels would say nothing
    // about the expansion.
    ASSERT_NE(svg.find("<use"), std::string::npos);
    // Drawing the untouched file first proves that the part is really absent without the
    // expansion, so the second colour cannot come from something else.
    EXPECT_EQ(Pixel(svg, c.x, c.y), c.without);
    EXPECT_EQ(Pixel(ExpandSvgUses(svg), c.x, c.y), c.with);
  }
}

TEST_F(FlagTest, EveryFlagWithUsesGainsWhatItRefersTo) {
  for (const char* code : {"cn", "cw", "es", "ge", "gg", "je", "lk", "mm", "rs"}) {
    SCOPED_TRACE(code);
    const std::string svg = Read(code);
    const std::string expanded = ExpandSvgUses(svg);
    EXPECT_EQ(expanded.find("<use"), std::string::npos);
    // Dropped attributes may shorten the text, so the bound is just half the input; a greater loss
    // would mean that content went missing.
    EXPECT_GT(expanded.size(), svg.size() / 2);
    EXPECT_TRUE(Pixel(expanded, 320, 240).has_value()) << "it still draws";
  }
}

}  // namespace
}  // namespace platform
