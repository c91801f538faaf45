#pragma once

// What the demo screen draws, frame by frame, as plain data: demo_recorder writes it from a
// headless run of the engine, and the bare SDL program (bare_sdl_bench) replays it, so the
// two draw exactly the same pictures and texts in the same places (skeleton parts, particles
// and widgets included) while the bare program runs none of the engine. Needs nothing but
// the standard library.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

/// From a draw's own space to screen pixels (origin bottom-left, y up):
/// x' = a x + c y + tx, y' = b x + d y + ty.
struct Transform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

/// A rectangle by its bottom-left corner and size.
struct Box {
  float x = 0, y = 0, w = 0, h = 0;
};

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

/// One picture or text drawn, as the engine hands it to its renderer.
struct RecordedDraw {
  enum Kind { IMAGE, TEXT };
  enum Fill { HORIZONTAL, VERTICAL, RADIAL };
  enum Align { START, MIDDLE, END };  ///< left/top, centre, right/bottom
  enum Overflow { WRAP, OVERFLOW, TRUNCATE };

  Kind kind = IMAGE;
  Transform transform;
  Box rect;  ///< in the draw's own space
  Rgba color;
  // A picture:
  std::string picture;  ///< relative to assets/; empty: a plain colour quad
  bool filled = false;
  Fill fillMethod = HORIZONTAL;
  float fillAmount = 1;
  int fillOrigin =
      0;  ///< horizontal: 0 left; vertical: 0 bottom; radial: quarter turns from the top
  bool fillClockwise = true;
  bool preserveAspect = false;
  // A text:
  std::string text;
  float fontSize = 0;
  Rgba outline{0, 0, 0, 0};  ///< alpha 0: none
  Align hAlign = MIDDLE, vAlign = MIDDLE;
  Overflow overflow = WRAP;
  bool bold = false;
};

using RecordedFrame = std::vector<RecordedDraw>;

/// The frame benchmarks (engine and bare alike) first draw WARM_FRAMES frames of the demo
/// untimed, then time the next TIMED_FRAMES: the same ten seconds of the demo for both,
/// rasterising what they meet first on the way (the skeleton changes skin as it goes).
inline constexpr int WARM_FRAMES = 10;
inline constexpr int TIMED_FRAMES = 600;

/// The screen size the frame benchmarks draw a screen at: the demo at the 1080×1920 reference
/// size, the home screen in the game's own 540×960 window.
struct BenchSize {
  int width, height;
};
inline BenchSize FrameBenchSize(const std::string& screen) {
  return screen == "home" ? BenchSize{540, 960} : BenchSize{1080, 1920};
}

struct DemoRecording {
  float width = 0, height = 0;  ///< of the screen drawn on
  std::vector<RecordedFrame> frames;
};

namespace recording_detail {
inline constexpr const char* MAGIC = "floorbound-demo-recording";
inline constexpr int VERSION = 1;

// Strings go after their length on a line of their own, so they may hold anything.
inline void WriteString(std::ofstream& out, const std::string& s) {
  out << s.size() << '\n';
  out.write(s.data(), static_cast<std::streamsize>(s.size()));
  out << '\n';
}
inline bool ReadString(std::ifstream& in, std::string& s) {
  size_t size = 0;
  if (!(in >> size) || in.get() != '\n') return false;
  s.resize(size);
  in.read(s.data(), static_cast<std::streamsize>(size));
  return in.get() == '\n';
}
}  // namespace recording_detail

/// Writes `recording` to `path` (a text file); false when it cannot.
inline bool WriteRecording(const DemoRecording& recording, const std::string& path) {
  using namespace recording_detail;
  std::ofstream out(path, std::ios::binary);
  out.precision(9);
  out << MAGIC << ' ' << VERSION << ' ' << recording.width << ' ' << recording.height << ' '
      << recording.frames.size() << '\n';
  for (const RecordedFrame& frame : recording.frames) {
    out << frame.size() << '\n';
    for (const RecordedDraw& d : frame) {
      const Transform& m = d.transform;
      out << d.kind << ' ' << m.a << ' ' << m.b << ' ' << m.c << ' ' << m.d << ' ' << m.tx << ' '
          << m.ty << ' ' << d.rect.x << ' ' << d.rect.y << ' ' << d.rect.w << ' ' << d.rect.h << ' '
          << d.color.r << ' ' << d.color.g << ' ' << d.color.b << ' ' << d.color.a << ' ';
      if (d.kind == RecordedDraw::IMAGE) {
        out << d.filled << ' ' << d.fillMethod << ' ' << d.fillAmount << ' ' << d.fillOrigin << ' '
            << d.fillClockwise << ' ' << d.preserveAspect << '\n';
        WriteString(out, d.picture);
      } else {
        out << d.fontSize << ' ' << d.outline.r << ' ' << d.outline.g << ' ' << d.outline.b << ' '
            << d.outline.a << ' ' << d.hAlign << ' ' << d.vAlign << ' ' << d.overflow << ' '
            << d.bold << '\n';
        WriteString(out, d.text);
      }
    }
  }
  return static_cast<bool>(out);
}

/// Reads what WriteRecording wrote; false when `path` holds no recording.
inline bool ReadRecording(const std::string& path, DemoRecording& recording) {
  using namespace recording_detail;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int version = 0;
  size_t frames = 0;
  if (!(in >> magic >> version >> recording.width >> recording.height >> frames) ||
      magic != MAGIC || version != VERSION)
    return false;
  recording.frames.assign(frames, {});
  for (RecordedFrame& frame : recording.frames) {
    size_t draws = 0;
    if (!(in >> draws)) return false;
    frame.resize(draws);
    for (RecordedDraw& d : frame) {
      Transform& m = d.transform;
      int kind = 0;
      in >> kind >> m.a >> m.b >> m.c >> m.d >> m.tx >> m.ty >> d.rect.x >> d.rect.y >> d.rect.w >>
          d.rect.h >> d.color.r >> d.color.g >> d.color.b >> d.color.a;
      d.kind = kind == RecordedDraw::TEXT ? RecordedDraw::TEXT : RecordedDraw::IMAGE;
      if (d.kind == RecordedDraw::IMAGE) {
        int method = 0;
        in >> d.filled >> method >> d.fillAmount >> d.fillOrigin >> d.fillClockwise >>
            d.preserveAspect;
        d.fillMethod = static_cast<RecordedDraw::Fill>(method);
        if (!ReadString(in, d.picture)) return false;
      } else {
        int h = 0, v = 0, overflow = 0;
        in >> d.fontSize >> d.outline.r >> d.outline.g >> d.outline.b >> d.outline.a >> h >> v >>
            overflow >> d.bold;
        d.hAlign = static_cast<RecordedDraw::Align>(h);
        d.vAlign = static_cast<RecordedDraw::Align>(v);
        d.overflow = static_cast<RecordedDraw::Overflow>(overflow);
        if (!ReadString(in, d.text)) return false;
      }
    }
  }
  return true;
}

}  // namespace bench
