#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/sdl/letterbox.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/design/design_loader.h"
#include "platform/log/log.h"
#include "support/scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* WQY = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, WHITE{1, 1, 1, 1};
constexpr Color MAGENTA{1, 0, 1, 1};
// What the viewport shows where nothing is drawn and no camera says otherwise.
constexpr Color EMPTY{0.06f, 0.09f, 0.20f, 1};

// Compares red, green and blue separately and ignores alpha. The default tolerance of 0.08 is
// about 20 of 255 steps in each channel, which leaves room for rounding and smoothed edges but
// still tells the pure test colours apart.
bool Near(Color a, Color b, float tolerance = 0.08f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

std::string Describe(Color c) { return c.ToHex(); }

// Ordinary "over" blending on an opaque ground, used to work out what a half-clear quad must look
// like. RED over EMPTY at 0.5 gives r = 0.06 + 0.94 × 0.5 = 0.53, g = 0.045 and b = 0.10.
Color Mix(Color under, Color over, float alpha) {
  return {under.r + (over.r - under.r) * alpha, under.g + (over.g - under.g) * alpha,
          under.b + (over.b - under.b) * alpha, 1};
}

// An output stream does not create directories, so the parents are made first; the engine test
// relies on this for its "screens" folder. Binary mode keeps the PNG bytes unchanged.
void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The viewBox has the same size as the picture, so one unit in `body` is one pixel of the
// picture's natural size.
std::string Svg(int w, int h, const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
         "\">" + body + "</svg>";
}

// A 4×4 opaque blue PNG.
const unsigned char BLUE_PNG[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9,
    0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60,
    0x60, 0xf8, 0xff, 0x1f, 0x15, 0x93, 0x2c, 0x00, 0x00, 0x1c, 0x60, 0x1f, 0xe1, 0xb6, 0x90,
    0xec, 0xe7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Pictures made for the checks: plain colours, a picture whose quadrants differ (to see
// which way up and which way round it lands) and a 2:1 one.
fs::path TestAssets() {
  // Both statics are set up on the first call and shared by the later ones, so the files are
  // written once per process. `dir` has to stay above `written`, whose lambda writes into it.
  static const harness::ScratchDir dir("sdl-render");
  static const bool written = [] {
    Write(dir / "red.svg", Svg(64, 64, "<rect width=\"64\" height=\"64\" fill=\"#ff0000\"/>"));
    Write(dir / "white.svg", Svg(16, 16, "<rect width=\"16\" height=\"16\" fill=\"#ffffff\"/>"));
    Write(dir / "wide.svg", Svg(200, 100, "<rect width=\"200\" height=\"100\" fill=\"#0000ff\"/>"));
    Write(dir / "quadrants.svg",
          Svg(200, 200,
              "<rect width=\"100\" height=\"100\" fill=\"#ff0000\"/>"
              "<rect x=\"100\" width=\"100\" height=\"100\" fill=\"#00ff00\"/>"
              "<rect y=\"100\" width=\"100\" height=\"100\" fill=\"#0000ff\"/>"
              "<rect x=\"100\" y=\"100\" width=\"100\" height=\"100\" fill=\"#ffffff\"/>"));
    // The length is passed explicitly because the PNG contains zero bytes, and a string built from
    // the pointer alone would end at the first of them.
    Write(dir / "blue.png", std::string(reinterpret_cast<const char*>(BLUE_PNG), sizeof BLUE_PNG));
    return true;
  }();
  (void)written;
  return dir.Path();
}

// The caller owns the result. The default argument is evaluated at the call, so the test pictures
// exist before the backend is given their folder.
std::unique_ptr<SdlBackend> Offscreen(fs::path assets = TestAssets()) {
  SdlBackendOptions o;
  o.offscreen = true;
  // Pins the face, because the text tests compare glyph sizes and positions against fixed pixel
  // limits.
  o.font = WQY;
  o.assetsRoot = std::move(assets);
  return SdlBackend::Create(o);
}

class SdlRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests pin their font; a developer's FLOORBOUND_FONT must not change what they see.
    unsetenv("FLOORBOUND_FONT");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `backend`
    // without checking it. The screen size is asserted too, since the coordinates below are
    // written for 1080×1920.
    backend = Offscreen();
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->ScreenSize(), (Vec2{1080, 1920}));
  }

  void Frame(const std::function<void(RenderBackend&)>& draw, int64_t timeUs = 0) {
    RenderBackend& r = backend->Renderer();
    r.BeginFrame(backend->ScreenSize(), timeUs);
    draw(r);
    r.EndFrame();
  }

  // A pixel that cannot be read becomes Color::Clear(), so it turns up as a colour in a comparison
  // instead of throwing from an empty optional.
  Color At(float x, float y) { return backend->ReadPixel({x, y}).value_or(Color::Clear()); }

  // The bounding box of pixels that differ from the empty background in `area`, sampled
  // every `step` pixels; w = h = 0 when there are none.
  Rect Ink(Rect area, float step = 2) {
    // The bounds start inside out, so the first differing pixel sets all four of them, and x1 < x0
    // still holds at the end if there was none.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float y = area.y; y < area.y + area.h; y += step)
      for (float x = area.x; x < area.x + area.w; x += step)
        if (!Near(At(x, y), EMPTY, 0.25f)) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    if (x1 < x0) return {};
    // The + 1 counts the last sampled pixel itself: a single hit gives a 1×1 box, which stays
    // distinct from the empty result. With a step of 2 an edge can be off by a pixel, so exact
    // comparisons pass a step of 1.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

  std::unique_ptr<SdlBackend> backend;
};

// `rect` is in the draw's own coordinates and `transform` carries it to the screen. An empty
// picture name asks for a plain quad in `color`; with a picture, the colour tints it, and WHITE
// leaves it as it is.
ImageDraw Picture(std::string picture, Rect rect, Affine2 transform, Color color = WHITE) {
  ImageDraw d;
  d.picture = std::move(picture);
  d.rect = rect;
  d.transform = transform;
  d.color = color;
  return d;
}

// Tints the white picture RED, so a probe reads RED in the filled part and EMPTY in the rest.
// `origin` depends on the method: for Horizontal 0 is left and 1 right, for Vertical 0 is bottom
// and 1 top, and the radial cases use 0 for the top.
ImageDraw Filled(FillMethod method, float amount, int origin, bool clockwise, Rect rect, Vec2 at) {
  ImageDraw d = Picture("white.svg", rect, Affine2::Translate(at), RED);
  d.filled = true;
  d.fillMethod = method;
  d.fillAmount = amount;
  d.fillOrigin = origin;
  d.fillClockwise = clockwise;
  return d;
}

// `at` is a screen position with y up, not a position inside the picture.
struct Probe {
  Vec2 at;
  Color expected;
};

struct ImageCase {
  const char* name;
  ImageDraw draw;
  std::vector<Probe> probes;
};

TEST_F(SdlRenderTest, ImagesLandWhereTheirTransformAndFillPutThem) {
  const Rect square{-100, -100, 200, 200};
  ImageDraw aspect = Picture("wide.svg", square, Affine2::Translate({300, 1500}));
  // The 2:1 picture in a 200×200 square shrinks to 200×100 and stays centred, so it covers y 1450
  // to 1550. The probes at 1580 and 1420 lie inside the square but outside the picture and must be
  // empty.
  aspect.preserveAspect = true;
  // Probes sit on both sides of the edge under test. A horizontal half of a 200 wide rect at x =
  // 100 ends at 200, so 150 is red and 250 empty. In the last radial case, (895, 550) is 95 right
  // and 50 up from the centre, about 62 degrees from the top and inside the 72 degree fill, while
  // (895, 520) is at about 78 degrees and outside it.
  const std::vector<ImageCase> cases = {
      {"svg in its rect",
       Picture("red.svg", {0, 0, 200, 200}, Affine2::Translate({100, 100})),
       {{{200, 200}, RED}, {{310, 200}, EMPTY}, {{200, 310}, EMPTY}}},
      {"edges on awkward fractions",
       // (0.3 + 0.9 - 0.3) / 0.9 rounds a hair above 1 in floats, which SDL refuses.
       Picture("red.svg", {0.3f, 0.3f, 0.9f, 0.9f}, Affine2::TRS({400, 1300}, 0, {200, 200})),
       {{{550, 1450}, RED}}},
      {"whole screen",
       // Triangles this big are where the software renderer's texture mapping goes astray.
       Picture("quadrants.svg", {0, 0, 1080, 1920}, Affine2::Identity()),
       {{{300, 1500}, RED},
        {{780, 1500}, GREEN},
        {{300, 400}, BLUE},
        {{780, 400}, WHITE},
        {{520, 980}, RED},
        {{560, 940}, WHITE},
        {{1000, 1000}, GREEN},
        {{80, 920}, BLUE}}},
      {"plain colour quad",
       Picture("", square, Affine2::Translate({700, 300}), GREEN),
       {{{700, 300}, GREEN}, {{700, 410}, EMPTY}}},
      // A dim is blended as a blit of an opaque strip of its colour: the colour, its place
      // and its edges must be those of the plain fill; a second colour must not keep the first.
      {"half-clear red quad",
       Picture("", square, Affine2::Translate({700, 300}), {1, 0, 0, 0.5f}),
       {{{700, 300}, Mix(EMPTY, RED, 0.5f)},
        {{602, 202}, Mix(EMPTY, RED, 0.5f)},
        {{797, 397}, Mix(EMPTY, RED, 0.5f)},
        {{700, 403}, EMPTY},
        {{597, 300}, EMPTY}}},
      {"half-clear blue quad past the screen's edges",
       Picture("", {-600, -300, 1200, 600}, Affine2::Translate({0, 1900}), {0, 0, 1, 0.75f}),
       {{{5, 1915}, Mix(EMPTY, BLUE, 0.75f)},
        {{590, 1700}, Mix(EMPTY, BLUE, 0.75f)},
        {{610, 1700}, EMPTY},
        {{300, 1580}, EMPTY}}},
      {"tinted by its colour",
       Picture("white.svg", square, Affine2::Translate({700, 300}), BLUE),
       {{{700, 300}, BLUE}}},
      {"png picture",
       Picture("blue.png", square, Affine2::Translate({700, 300})),
       {{{650, 250}, BLUE}, {{750, 350}, BLUE}}},
      {"scaled",
       Picture("red.svg", {0, 0, 100, 100}, Affine2::TRS({600, 1500}, 0, {2, 2})),
       {{{780, 1680}, RED}, {{820, 1500}, EMPTY}}},
      {"upright picture",
       Picture("quadrants.svg", square, Affine2::Translate({540, 1200})),
       {{{490, 1250}, RED}, {{590, 1250}, GREEN}, {{490, 1150}, BLUE}, {{590, 1150}, WHITE}}},
      {"mirrored picture",
       Picture("quadrants.svg", square, Affine2::TRS({540, 1200}, 0, {-1, 1})),
       {{{490, 1250}, GREEN}, {{590, 1250}, RED}, {{490, 1150}, WHITE}, {{590, 1150}, BLUE}}},
      {"rotated a quarter turn",
       Picture("red.svg", {-200, -20, 400, 40}, Affine2::TRS({540, 900}, 90, {1, 1})),
       {{{540, 1050}, RED}, {{540, 750}, RED}, {{690, 900}, EMPTY}}},
      {"rotated picture keeps its corners",
       Picture("quadrants.svg", square, Affine2::TRS({540, 1200}, 90, {1, 1})),
       // A quarter turn counter-clockwise brings the top-right corner to the top-left.
       {{{490, 1250}, GREEN}, {{490, 1150}, RED}, {{590, 1250}, WHITE}, {{590, 1150}, BLUE}}},
      {"preserved aspect",
       aspect,
       {{{300, 1500}, BLUE}, {{300, 1580}, EMPTY}, {{300, 1420}, EMPTY}, {{390, 1500}, BLUE}}},
      {"missing picture",
       Picture("nowhere.svg", square, Affine2::Translate({540, 960}), BLUE),
       {{{540, 960}, MAGENTA}}},
      {"horizontal half from the left",
       Filled(FillMethod::Horizontal, 0.5f, 0, true, {0, 0, 200, 100}, {100, 400}),
       {{{150, 450}, RED}, {{250, 450}, EMPTY}}},
      {"horizontal half from the right",
       Filled(FillMethod::Horizontal, 0.5f, 1, true, {0, 0, 200, 100}, {100, 400}),
       {{{150, 450}, EMPTY}, {{250, 450}, RED}}},
      {"vertical quarter from the bottom",
       Filled(FillMethod::Vertical, 0.25f, 0, true, {0, 0, 100, 200}, {400, 400}),
       {{{450, 420}, RED}, {{450, 500}, EMPTY}}},
      {"vertical quarter from the top",
       Filled(FillMethod::Vertical, 0.25f, 1, true, {0, 0, 100, 200}, {400, 400}),
       {{{450, 580}, RED}, {{450, 420}, EMPTY}}},
      {"radial quarter clockwise from the top",
       Filled(FillMethod::Radial360, 0.25f, 0, true, square, {800, 500}),
       {{{850, 550}, RED}, {{750, 550}, EMPTY}, {{850, 450}, EMPTY}}},
      {"radial quarter counter-clockwise",
       Filled(FillMethod::Radial360, 0.25f, 0, false, square, {800, 500}),
       {{{750, 550}, RED}, {{850, 550}, EMPTY}, {{750, 450}, EMPTY}}},
      {"radial three quarters",
       Filled(FillMethod::Radial360, 0.75f, 0, true, square, {800, 500}),
       {{{850, 550}, RED}, {{850, 450}, RED}, {{750, 450}, RED}, {{750, 550}, EMPTY}}},
      {"radial reaching past a corner",
       Filled(FillMethod::Radial360, 0.2f, 0, true, square, {800, 500}),
       // 72 degrees: past the top-right corner but short of the right edge's middle.
       {{{895, 595}, RED}, {{895, 550}, RED}, {{895, 520}, EMPTY}, {{750, 550}, EMPTY}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case has a frame to itself, so the EMPTY probes cannot be covered by what an earlier
    // case drew.
    Frame([&](RenderBackend& r) { r.DrawImage(c.draw); });
    for (const auto& p : c.probes) {
      const Color got = At(p.at.x, p.at.y);
      EXPECT_TRUE(Near(got, p.expected)) << "at " << p.at.x << "," << p.at.y << ": "
                                         << Describe(got) << " instead of " << Describe(p.expected);
    }
  }
}

// Checks a dense grid instead of a few probes, because a texture that slips inside one triangle
// can leave the middle of each quadrant correct.
TEST_F(SdlRenderTest, BigPicturesKeepEveryPixelInPlace) {
  // Big enough to be cut into triangles, at the turns the renderer treats specially.
  const float sizes[] = {300, 420};
  const float turns[] = {0, 90, 180, 270, 30};
  for (float size : sizes)
    for (float degrees : turns) {
      SCOPED_TRACE(testing::Message() << size << " px turned " << degrees);
      const Affine2 m = Affine2::TRS({540, 1200}, degrees, {1, 1});
      const float h = size / 2;
      Frame([&](RenderBackend& r) {
        r.DrawImage(Picture("quadrants.svg", {-h, -h, size, size}, m));
      });
      // Wrong pixels are counted and checked once per size and turn. At 300 px there are 47 × 47
      // samples, and a check on each would bury the result in messages.
      int wrong = 0;
      // The grid runs in the picture's own coordinates and starts 4 px inside its edge, which
      // keeps smoothed border pixels out of the count.
      for (float y = -h + 4; y <= h - 4; y += 6)
        for (float x = -h + 4; x <= h - 4; x += 6) {
          if (std::fabs(x) < 6 || std::fabs(y) < 6) continue;  // quadrant borders blend
          // Picks the colour from the unrotated position, with y > 0 being the upper half: red and
          // green above, blue and white below.
          const Color expected = y > 0 ? (x < 0 ? RED : GREEN) : (x < 0 ? BLUE : WHITE);
          // The matrix that draws the picture also moves the sample point, so one rule for the
          // expected colour serves all five turns.
          const Vec2 at = m.Apply({x, y});
          if (!Near(At(at.x, at.y), expected)) ++wrong;
        }
      EXPECT_EQ(wrong, 0);
    }
}

TEST_F(SdlRenderTest, MissingPictureIsReportedOncePerPath) {
  // Has to exist before the first draw, since the error is expected on the first of the three
  // frames and must not return on the other two.
  log::LogCapture capture;
  const ImageDraw d =
      Picture("gone/away.svg", {-50, -50, 100, 100}, Affine2::Translate({540, 960}));
  for (int i = 0; i < 3; ++i) Frame([&](RenderBackend& r) { r.DrawImage(d); });
  int errors = 0;
  for (const auto& line : capture.Lines())
    if (line.level == log::Level::Error && line.text.find("gone/away.svg") != std::string::npos)
      ++errors;
  EXPECT_EQ(errors, 1);
}

TEST_F(SdlRenderTest, SvgIsRasterisedAgainOnlyWhenDrawnBiggerForAWhile) {
  // Reads the counter anew at each call; a stored value would miss the rasterisations made by
  // later frames.
  auto rasterised = [&] { return backend->Drawing().GetStats().rasterisations; };
  auto drawAt = [&](float scale) {
    Frame([&](RenderBackend& r) {
      r.DrawImage(Picture("quadrants.svg", {-100, -100, 200, 200},
                          Affine2::TRS({540, 960}, 0, {scale, scale})));
    });
  };
  const int before = rasterised();
  // Five frames at one size must add a single rasterisation: the first makes the texture and the
  // other four reuse it.
  for (int i = 0; i < 5; ++i) drawAt(1.0f);
  EXPECT_EQ(rasterised(), before + 1);
  // A zoom (a new size every frame) and a short shrink stay on the first texture...
  for (float s = 1.0f; s <= 2.0f; s += 0.05f) drawAt(s);
  for (int i = 0; i < 3; ++i) drawAt(0.5f);
  // Lets background work finish before counting. Without it the check could pass merely because an
  // unwanted rasterisation was still under way.
  backend->Renderer().FinishPreparations(30'000);
  EXPECT_EQ(rasterised(), before + 1);
  // ... and a size that holds gets a sharp texture of its own, made in the background while
  // the old one stands in.
  for (int i = 0; i < 10; ++i) drawAt(2.0f);
  backend->Renderer().FinishPreparations(30'000);
  // One more frame after the background work, so the pixel checked below comes from a frame drawn
  // with the sharp texture available.
  drawAt(2.0f);
  EXPECT_EQ(rasterised(), before + 2);
  // At scale 2 the picture reaches 200 px from its centre, so this point is in its top-right
  // quadrant. At scale 1 it would end at 100 px and the point would be empty.
  EXPECT_TRUE(Near(At(540 + 190, 960 + 50), GREEN));
  EXPECT_EQ(backend->Drawing().GetStats().pictureWaits, 1) << "only the very first draw waited";
}

TEST_F(SdlRenderTest, PopInFromFarBeyondTheScreenRasterisesAtMostAboutTheScreen) {
  // A panel that pops in from 6× its size and settles: the texture never gets 6× as big.
  const Rect rest{-300, -200, 600, 400};
  // Starts with the 600 px wide panel at 3600 px, more than three times the screen's width, and
  // shrinks it on every frame down to 1.25.
  for (float s = 6.0f; s > 1.0f; s -= 0.25f)
    Frame([&](RenderBackend& r) {
      r.DrawImage(Picture("quadrants.svg", rest, Affine2::TRS({540, 960}, 0, {s, s})));
    });
  // Holds the resting size for ten frames, long enough to count as settled and have a texture made
  // for it.
  for (int i = 0; i < 10; ++i)
    Frame([&](RenderBackend& r) {
      r.DrawImage(Picture("quadrants.svg", rest, Affine2::Translate({540, 960})));
    });
  backend->Renderer().FinishPreparations(30'000);
  Frame([&](RenderBackend& r) {
    r.DrawImage(Picture("quadrants.svg", rest, Affine2::Translate({540, 960})));
  });
  // First at the screen's width and a half at most, then at its resting size.
  EXPECT_LE(backend->Drawing().GetStats().rasterisations, 2);
  // A quarter of the panel's size away from its centre is the middle of a quadrant, so these two
  // probes also show that the picture is still the right way up.
  EXPECT_TRUE(Near(At(540 - 150, 960 + 100), RED));
  EXPECT_TRUE(Near(At(540 + 150, 960 - 100), WHITE));
}

TEST_F(SdlRenderTest, PlainColourPictureIsAColourQuadAtAnySize) {
  const int before = backend->Drawing().GetStats().rasterisations;
  // Three different channel values, none of them zero, so a swapped or dropped channel shows in
  // the narrow 0.02 comparison.
  const Color tint{0.5f, 0.25f, 1, 1};
  // A tower's fill growing every frame: never a rasterisation.
  for (float h = 100; h < 1500; h += 37)
    Frame([&](RenderBackend& r) {
      r.DrawImage(Picture("white.svg", {-100, 0, 200, h}, Affine2::Translate({540, 200}), tint));
    });
  EXPECT_EQ(backend->Drawing().GetStats().rasterisations, before);
  // The last frame has h = 1469, as 100 + 37 × 37 stays below 1500. The quad then spans y 200 to
  // 1669 and x 440 to 640, which puts this point inside it and the next one 20 px beyond its side.
  EXPECT_TRUE(Near(At(540, 900), tint, 0.02f)) << Describe(At(540, 900));
  EXPECT_TRUE(Near(At(540 + 120, 900), EMPTY)) << "nothing outside the quad";
}

TEST_F(SdlRenderTest, InAWindowAPictureNotPreparedShowsAFrameLateInsteadOfHoldingTheFrame) {
  // From here a draw whose texture is not ready is skipped and counted in pictureSkips, where the
  // default offscreen behaviour waits and counts in pictureWaits.
  backend->Drawing().SetWaitForPictures(false);
  const ImageDraw d =
      Picture("quadrants.svg", {-200, -200, 400, 400}, Affine2::Translate({540, 960}));
  Frame([&](RenderBackend& r) { r.DrawImage(d); });
  EXPECT_EQ(backend->Drawing().GetStats().pictureSkips, 1);
  // A worker rasterises it meanwhile; a later frame shows it.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Frames have to keep coming for the finished texture to be seen. The time limit makes a worker
  // that never delivers fail the check below instead of hanging the test.
  while (!Near(At(540 - 100, 960 - 100), BLUE) && std::chrono::steady_clock::now() < limit)
    Frame([&](RenderBackend& r) { r.DrawImage(d); });
  EXPECT_TRUE(Near(At(540 - 100, 960 - 100), BLUE));
  EXPECT_EQ(backend->Drawing().GetStats().pictureWaits, 0);
}

TEST_F(SdlRenderTest, PreparedPicturesAreReadyWithoutWaiting) {
  const ImageDraw d =
      Picture("quadrants.svg", {-200, -200, 400, 400}, Affine2::Translate({540, 960}));
  // Uses the very draw that the frame makes later, so the prepared texture has the size that frame
  // needs.
  backend->Renderer().PrepareImage(d, /*shown=*/true);
  EXPECT_GE(backend->Renderer().PreparationsAsked(), 1);
  backend->Renderer().FinishPreparations(30'000);
  EXPECT_EQ(backend->Renderer().PreparationsPending(), 0);
  Frame([&](RenderBackend& r) { r.DrawImage(d); });
  // This backend still waits for pictures that are not ready, so a count of zero shows that the
  // preparation was used and not just that the picture appeared.
  EXPECT_EQ(backend->Drawing().GetStats().pictureWaits, 0);
  EXPECT_TRUE(Near(At(540 - 100, 960 - 100), BLUE));
}

// A machine without threads (a browser page that is not cross-origin isolated) rasterises on
// the frame thread: a picture not prepared ahead shows exactly one frame late, never later.
TEST_F(SdlRenderTest, WithoutRasterWorkersAPictureIsRasterisedWhenItIsAskedFor) {
  backend.reset();  // one SDL backend at a time
  SdlBackendOptions o;
  o.offscreen = true;
  o.font = WQY;
  o.assetsRoot = TestAssets();
  o.rasterWorkers = 0;
  backend = SdlBackend::Create(o);
  ASSERT_NE(backend, nullptr);
  backend->Drawing().SetWaitForPictures(false);
  const ImageDraw d =
      Picture("quadrants.svg", {-200, -200, 400, 400}, Affine2::Translate({540, 960}));
  Frame([&](RenderBackend& r) { r.DrawImage(d); });
  EXPECT_EQ(backend->Drawing().GetStats().pictureSkips, 1);
  Frame([&](RenderBackend& r) { r.DrawImage(d); });
  EXPECT_TRUE(Near(At(540 - 100, 960 - 100), BLUE));
  // Prepared ahead, a picture is ready as soon as it was asked for.
  const ImageDraw other =
      Picture("wide.svg", {-200, -100, 400, 200}, Affine2::Translate({540, 400}));
  backend->Renderer().PrepareImage(other, /*shown=*/true);
  backend->Renderer().FinishPreparations(0);
  EXPECT_EQ(backend->Renderer().PreparationsPending(), 0);
}

// `rect` is relative to `at`, so a rect centred on zero puts the middle of the text box at `at`.
// Tests change alignment, overflow, weight or outline on the result.
TextDraw Text(std::string text, Rect rect, Vec2 at, float size = 80) {
  TextDraw d;
  d.text = std::move(text);
  d.rect = rect;
  d.transform = Affine2::Translate(at);
  d.fontSize = size;
  d.color = WHITE;
  return d;
}

TEST_F(SdlRenderTest, ChineseTextDrawsItsGlyphs) {
  // "中": a box crossed by a stroke through its middle, where a missing-glyph box is empty.
  const Rect area{240, 660, 600, 600};
  Frame([&](RenderBackend& r) { r.DrawText(Text("中", {-300, -300, 600, 600}, {540, 960}, 360)); });
  const Rect ink = Ink(area);
  // Fatal because the probes below are placed relative to the ink box and would mean nothing with
  // an empty one.
  ASSERT_GT(ink.w, 200) << "no glyph drawn";
  EXPECT_GT(ink.h, 200);
  EXPECT_NEAR(ink.Center().x, 540, 40);
  EXPECT_NEAR(ink.Center().y, 960, 60);
  EXPECT_TRUE(Near(At(ink.Center().x, ink.Center().y), WHITE, 0.2f)) << "hollow: a missing glyph";
  // Between the box's side and the middle stroke there is nothing.
  EXPECT_TRUE(Near(At(ink.x + ink.w * 0.3f, ink.Center().y + ink.h * 0.05f), EMPTY, 0.25f));
}

// `check` receives the measured ink and the text box, both in screen pixels. With y up, text at
// the top is compared through y + h and text at the bottom through y.
struct AlignCase {
  const char* name;
  HAlign h;
  VAlign v;
  std::function<void(const Rect& ink, const Rect& box)> check;
};

TEST_F(SdlRenderTest, TextIsAlignedInsideItsRect) {
  const Rect box{140, 760, 800, 400};  // on screen
  const std::vector<AlignCase> cases = {
      {"left top", HAlign::Left, VAlign::Top,
       [](const Rect& ink, const Rect& b) {
         // Ink does not touch the box exactly, because glyphs have space at their sides and lines
         // have room above and below the strokes. The tolerances allow for that.
         EXPECT_NEAR(ink.x, b.x, 25);
         EXPECT_NEAR(ink.y + ink.h, b.y + b.h, 30);
       }},
      {"right bottom", HAlign::Right, VAlign::Bottom,
       [](const Rect& ink, const Rect& b) {
         EXPECT_NEAR(ink.x + ink.w, b.x + b.w, 25);
         EXPECT_NEAR(ink.y, b.y, 30);
       }},
      {"centre middle", HAlign::Center, VAlign::Middle,
       [](const Rect& ink, const Rect& b) {
         EXPECT_NEAR(ink.Center().x, b.Center().x, 15);
         EXPECT_NEAR(ink.Center().y, b.Center().y, 25);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextDraw d = Text("Tower", {-400, -200, 800, 400}, box.Center());
    d.hAlign = c.h;
    d.vAlign = c.v;
    Frame([&](RenderBackend& r) { r.DrawText(d); });
    // Searches 100 px beyond the box on all sides, so text placed outside it is measured where it
    // really is instead of being cut off by the search area.
    const Rect ink = Ink({box.x - 100, box.y - 100, box.w + 200, box.h + 200});
    ASSERT_GT(ink.w, 0);
    c.check(ink, box);
  }
}

TEST_F(SdlRenderTest, OverflowModesWrapExtendOrClip) {
  const std::string text = "Floorbound towers tower";
  const Rect box{340, 900, 400, 100};  // on screen
  // Much larger than the text box, so lines that run past its sides or below it are measured in
  // full.
  const Rect around{0, 500, 1080, 900};
  auto inkFor = [&](TextOverflow overflow) {
    TextDraw d = Text(text, {-200, -50, 400, 100}, box.Center(), 64);
    d.overflow = overflow;
    Frame([&](RenderBackend& r) { r.DrawText(d); });
    return Ink(around);
  };
  const Rect wrapped = inkFor(TextOverflow::Wrap);
  EXPECT_LE(wrapped.w, box.w + 4);
  // One line at size 64 stays under 100 px, as the overflow check below confirms, so more than 120
  // px of ink means that the text broke into lines.
  EXPECT_GT(wrapped.h, 120) << "one line only";

  const Rect overflowing = inkFor(TextOverflow::Overflow);
  EXPECT_GT(overflowing.w, box.w + 50);
  EXPECT_LT(overflowing.h, 100);

  const Rect truncated = inkFor(TextOverflow::Truncate);
  ASSERT_GT(truncated.w, 0);
  EXPECT_GE(truncated.x, box.x - 2);
  EXPECT_LE(truncated.x + truncated.w, box.x + box.w + 2);
  // The clipped ink has to lie between x 340 and 740 and still be wider than 360 px, which rules
  // out both spilling over and dropping whole words.
  EXPECT_GT(truncated.w, box.w - 40) << "clipped away entirely";
}

// A name longer than its row: one line that ends in "…" inside the box, while a text that fits
// is drawn as it is.
TEST_F(SdlRenderTest, EllipsisKeepsALongTextToOneLineInsideItsBox) {
  const Rect box{340, 900, 400, 100};  // on screen
  const Rect around{0, 500, 1080, 900};
  auto inkFor = [&](const std::string& text, TextOverflow overflow) {
    TextDraw d = Text(text, {-200, -50, 400, 100}, box.Center(), 64);
    d.overflow = overflow;
    d.hAlign = HAlign::Left;
    Frame([&](RenderBackend& r) { r.DrawText(d); });
    return Ink(around);
  };
  for (const std::string text :
       {"Floorbound towers tower over the meadow", "龙腾四海笑傲江湖天下无双独孤求败问鼎苍穹"}) {
    SCOPED_TRACE(text);
    const Rect whole = inkFor(text, TextOverflow::Overflow);
    ASSERT_GT(whole.w, box.w + 100) << "the text is longer than its box";
    const Rect cut = inkFor(text, TextOverflow::Ellipsis);
    ASSERT_GT(cut.w, 0);
    EXPECT_GE(cut.x, box.x - 2);
    EXPECT_LE(cut.x + cut.w, box.x + box.w + 2);
    EXPECT_GT(cut.w, box.w - 80) << "as much of it as fits";
    EXPECT_LT(cut.h, 100) << "one line";
    // What stands at the box's right end is the ellipsis: three dots low on the line, where a
    // cut glyph would reach up.
    const Rect tail = Ink({cut.x + cut.w - 30, around.y, 30, around.h});
    EXPECT_LT(tail.h, cut.h / 3) << "it ends in …";
  }
  const Rect fits = inkFor("Tower", TextOverflow::Ellipsis);
  const Rect plain = inkFor("Tower", TextOverflow::Overflow);
  EXPECT_EQ(fits.x, plain.x);
  EXPECT_EQ(fits.w, plain.w);
}

TEST_F(SdlRenderTest, RotatedTextTurnsWithItsTransform) {
  // "一" is one horizontal stroke: turned a quarter, its ink stands upright.
  TextDraw d = Text("一", {-200, -200, 400, 400}, {540, 960}, 300);
  Frame([&](RenderBackend& r) { r.DrawText(d); });
  const Rect flat = Ink({240, 660, 600, 600});
  d.transform = Affine2::TRS({540, 960}, 90, {1, 1});
  Frame([&](RenderBackend& r) { r.DrawText(d); });
  const Rect turned = Ink({240, 660, 600, 600});
  ASSERT_GT(flat.w, 0);
  ASSERT_GT(turned.w, 0);
  // A factor of three between the sides leaves no doubt about the stroke's direction, while its
  // exact thickness does not matter.
  EXPECT_GT(flat.w, 3 * flat.h);
  EXPECT_GT(turned.h, 3 * turned.w);
}

TEST_F(SdlRenderTest, TextIsRenderedOnceAndTintedPerDraw) {
  const int before = backend->Drawing().GetStats().textRenders;
  const Color colours[] = {RED, GREEN, BLUE};
  for (Color c : colours) {
    TextDraw d = Text("中", {-200, -200, 400, 400}, {540, 960}, 300);
    d.color = c;
    Frame([&](RenderBackend& r) { r.DrawText(d); });
    const Rect ink = Ink({340, 760, 400, 400});
    // The centre of this glyph's ink lies on its middle stroke, so the pixel there shows the full
    // tint of the draw.
    EXPECT_TRUE(Near(At(ink.Center().x, ink.Center().y), c, 0.2f)) << Describe(c);
  }
  // Three draws in three colours add one render: colour is applied when drawing and must not make
  // a cached text count as a different one.
  EXPECT_EQ(backend->Drawing().GetStats().textRenders, before + 1);

  // A different size is different pixels.
  Frame([&](RenderBackend& r) { r.DrawText(Text("中", {-200, -200, 400, 400}, {540, 960}, 200)); });
  EXPECT_EQ(backend->Drawing().GetStats().textRenders, before + 2);
}

TEST_F(SdlRenderTest, TextInAScaleAnimationIsRenderedAgainOnlyAtItsFinalSize) {
  // The last frames of an out-back ease, settling on rest from just above it: at rest size
  // the exact wrap width moves with every one of them.
  const std::vector<float> settle = {1.01f, 1.04f, 1.03f, 1.02f, 1.01f, 1.006f, 1.003f, 1.001f};
  std::vector<float> fromFar, prepared(3, 1.0f);  // a label rendered ahead at rest
  for (float s = 3.0f; s > 1.0f; s -= 0.1f) fromFar.push_back(s);
  for (float s = 0.6f; s < 1.0f; s += 0.05f) prepared.push_back(s);
  // Both runs end alike, with the settling frames and then ten frames at exactly 1, so the
  // expected counts differ only through what was rendered before.
  for (std::vector<float>* run : {&fromFar, &prepared}) {
    run->insert(run->end(), settle.begin(), settle.end());
    run->insert(run->end(), 10, 1.0f);
  }
  // `scales` refers to the vectors above, which must therefore be complete before the table is
  // used. `renders` is the number of text renders the whole run may add.
  struct Case {
    const char* name;
    const std::vector<float>& scales;
    TextOverflow overflow;
    int renders;
  };
  const Case cases[] = {
      {"from far, one line", fromFar, TextOverflow::Overflow, 2},  // as it came in, at rest
      {"from far, wrapped", fromFar, TextOverflow::Wrap, 2},
      {"ready at rest, one line", prepared, TextOverflow::Overflow, 1},
      {"ready at rest, wrapped", prepared, TextOverflow::Wrap, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty cache for each case. Otherwise the text rendered at rest in one case would be found
    // again in the next and lower its count.
    backend = Offscreen();
    ASSERT_NE(backend, nullptr);
    const int before = backend->Drawing().GetStats().textRenders;
    for (float s : c.scales) {
      TextDraw d = Text("胜利", {-200, -60, 400, 120}, {540, 960}, 80);
      d.transform = Affine2::TRS({540, 960}, 0, {s, s});
      d.outline = {0, 0, 0, 1};
      d.overflow = c.overflow;
      Frame([&](RenderBackend& r) { r.DrawText(d); });
    }
    EXPECT_EQ(backend->Drawing().GetStats().textRenders, before + c.renders);
    const Rect ink = Ink({300, 880, 480, 160});
    EXPECT_GT(ink.w, 100);
    // Two glyphs at size 80 are about 160 px wide together. The render made at three times the
    // size would fill far more than 260 px if it were drawn unscaled.
    EXPECT_LT(ink.w, 260) << "drawn at its resting size";
  }
}

TEST_F(SdlRenderTest, OutlineSurroundsTheText) {
  TextDraw d = Text("中", {-200, -200, 400, 400}, {540, 960}, 300);
  d.outline = GREEN;
  Frame([&](RenderBackend& r) { r.DrawText(d); });
  const Rect ink = Ink({340, 760, 400, 400});
  ASSERT_GT(ink.w, 0);
  EXPECT_TRUE(Near(At(ink.Center().x, ink.Center().y), WHITE, 0.2f));
  // The outermost ink is the outline.
  bool green = false;
  // Walks right from the left edge of the ink at mid height and stops at the first green pixel.
  // The wide tolerance accepts outline pixels blended with their surroundings.
  for (float x = ink.x; x < ink.x + ink.w && !green; x += 1)
    green = Near(At(x, ink.Center().y), GREEN, 0.3f);
  EXPECT_TRUE(green);
}

TEST_F(SdlRenderTest, TextLooksTheSameWhateverWasRenderedBefore) {
  // One font face serves every size, weight and outline: what an earlier text set must not
  // leak into the next one's pixels.
  const TextDraw plain = Text("中a", {-300, -200, 600, 400}, {540, 960}, 160);
  const Rect area{140, 660, 800, 600};
  Frame([&](RenderBackend& r) { r.DrawText(plain); });
  // Measured pixel by pixel, because the boxes taken after another text are compared with this one
  // for exact equality.
  const Rect fresh = Ink(area, 1);
  ASSERT_GT(fresh.w, 0);
  std::vector<Color> row;
  // Keeps one row of pixels through the middle of the text, which also catches changes in weight
  // or smoothing that leave the ink box as it was.
  for (float x = fresh.x; x < fresh.x + fresh.w; x += 1) row.push_back(At(x, fresh.Center().y));

  struct Before {
    const char* name;
    bool bold;
    bool outline;
    float size;
  };
  const Before cases[] = {{"outlined", false, true, 240},
                          {"bold", true, false, 160},
                          {"bold and outlined", true, true, 90},
                          {"another size", false, false, 60}};
  for (const Before& c : cases) {
    SCOPED_TRACE(c.name);
    // A new backend each time: its cache holds nothing, so `plain` is rendered anew after `c`.
    backend = Offscreen();
    ASSERT_NE(backend, nullptr);
    // Other characters than in `plain`, so `plain` still has to be rendered itself while sharing
    // the font face that this text has just set up.
    TextDraw first = Text("楼b", {-300, -200, 600, 400}, {540, 960}, c.size);
    first.bold = c.bold;
    if (c.outline) first.outline = GREEN;
    Frame([&](RenderBackend& r) { r.DrawText(first); });
    Frame([&](RenderBackend& r) { r.DrawText(plain); });
    const Rect ink = Ink(area, 1);
    EXPECT_EQ(ink.x, fresh.x);
    EXPECT_EQ(ink.w, fresh.w);
    EXPECT_EQ(ink.y, fresh.y);
    EXPECT_EQ(ink.h, fresh.h);
    int differing = 0;
    for (size_t i = 0; i < row.size(); ++i)
      differing += !Near(At(fresh.x + static_cast<float>(i), fresh.Center().y), row[i], 0.02f);
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(SdlRenderTest, VibrationWithoutMotorShakesThePicture) {
  const ImageDraw d = Picture("", {-100, -100, 200, 200}, Affine2::Translate({540, 960}), RED);
  // Just inside each edge: a shift of a few pixels in any direction uncovers one of them.
  const Vec2 edges[] = {{443, 960}, {637, 960}, {540, 863}, {540, 1057}};
  auto allCovered = [&] {
    for (Vec2 p : edges)
      if (!Near(At(p.x, p.y), RED)) return false;
    return true;
  };
  Frame([&](RenderBackend& r) { r.DrawImage(d); }, 1'000'000);
  ASSERT_TRUE(allCovered());
  backend->Vibrate();
  Frame([&](RenderBackend& r) { r.DrawImage(d); }, 2'000'000);
  EXPECT_FALSE(allCovered());
  EXPECT_EQ(backend->Vibrations(), 1);
  // The shake lasts a fraction of a second of the game's time, from the frame it began in.
  Frame([&](RenderBackend& r) { r.DrawImage(d); }, 2'050'000);
  EXPECT_FALSE(allCovered());
  Frame([&](RenderBackend& r) { r.DrawImage(d); }, 2'200'000);
  EXPECT_TRUE(allCovered());
}

TEST(SdlEngineFrameTest, EngineFrameShowsCameraBackgroundAndOverlay) {
  // This test does not use the fixture, so it has to clear the variable itself.
  unsetenv("FLOORBOUND_FONT");
  const fs::path assets = TestAssets();
  // The box hangs from the canvas's top-left corner and covers x 0 to 540 and y 1440 to 1920. The
  // probe at (100, 1800) falls inside it, and (800, 1000) shows the camera's background.
  Write(assets / "screens" / "frame.json", R"({"roots": [
    {"name": "Camera", "components": [{"type": "Camera", "background": "#ff8000ff"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "mode": "Overlay"}], "children": [
      {"name": "Box", "rect": {"anchor": [0, 1], "pivot": [0, 1], "pos": [0, 0], "size": [540, 480]},
       "components": [{"type": "Image", "picture": "red.svg"}]}]}]})");
  auto backend = Offscreen(assets);
  ASSERT_NE(backend, nullptr);
  // Comes before the screen is loaded, as the JSON names its components by type.
  design::RegisterEngineTypes();
  EngineOptions eo;
  eo.assetsRoot = assets;
  // The engine gets a plain pointer while the test keeps ownership. The inner block ends the
  // engine first, so the backend outlives it.
  eo.backend = backend.get();
  eo.screens = {"screens/frame.json"};
  {
    Engine engine(std::move(eo));
    engine.Screens().LoadNow(0);
    engine.RunFrame(16'667);
    // The overlay's top-left quarter-width block, reference coordinates scaled 1:1 here.
    EXPECT_TRUE(Near(backend->ReadPixel({100, 1800}).value(), RED));
    EXPECT_TRUE(Near(backend->ReadPixel({800, 1000}).value(), Color{1, 0.5f, 0, 1}));
  }
}

// Window positions count y downwards from the top and viewport positions count it upwards from the
// bottom, so the two halves of a pair differ in y even without bars.
struct LetterboxCase {
  const char* name;
  Vec2 window;
  Rect viewport;
  std::vector<std::pair<Vec2, Vec2>> points;  // window position, viewport position
};

TEST(LetterboxTest, WindowPositionsMapIntoTheViewport) {
  const std::vector<LetterboxCase> cases = {
      {"exact portrait window",
       {540, 960},
       {0, 0, 540, 960},
       {{{0, 0}, {0, 960}},
        {{270, 480}, {270, 480}},
        {{540, 960}, {540, 0}},
        {{100, 900}, {100, 60}}}},
      {"wide window: bars left and right",
       {1000, 960},
       {230, 0, 540, 960},
       {{{230, 0}, {0, 960}},
        {{500, 480}, {270, 480}},
        {{100, 480}, {0, 480}},     // on the left bar: clamped to the edge
        {{990, 10}, {540, 950}}}},  // on the right bar
      {"tall window: bars above and below",
       {540, 1200},
       {0, 120, 540, 960},
       {{{270, 120}, {270, 960}},
        {{270, 600}, {270, 480}},
        {{270, 50}, {270, 960}},  // above the viewport
        {{10, 1150}, {10, 0}}}},  // below it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The largest 9:16 area that fits, centred. A 1000×960 window holds 540×960 and leaves (1000 −
    // 540) / 2 = 230 on each side; a 540×1200 window leaves 120 above and below.
    const Letterbox box = Letterbox::Fit(c.window);
    EXPECT_EQ(box.viewport.x, c.viewport.x);
    EXPECT_EQ(box.viewport.y, c.viewport.y);
    EXPECT_EQ(box.viewport.w, c.viewport.w);
    EXPECT_EQ(box.viewport.h, c.viewport.h);
    for (const auto& [window, expected] : c.points) {
      // Subtracts the bar, flips y and clamps to the viewport. In the wide window (990, 10)
      // becomes x = 760, held at 540, and y = 960 − 10 = 950.
      const Vec2 got = box.WindowToViewport(window);
      EXPECT_FLOAT_EQ(got.x, expected.x) << "window " << window.x << "," << window.y;
      EXPECT_FLOAT_EQ(got.y, expected.y) << "window " << window.x << "," << window.y;
    }
  }
}

}  // namespace
}  // namespace platform
