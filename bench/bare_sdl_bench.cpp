// The yardstick for the engine's drawing: a bare SDL2 program, none of the engine in it, that
// draws what the demo screen draws, frame by frame, as demo_recorder recorded it from the
// engine (demo_recording.h), with the same libraries and the same techniques as our SDL
// backend: each SVG rasterised once with SDL_image at the largest size it is shown, on as
// many worker threads as the game uses (a frame's pictures all asked for at once, the frame
// thread only uploading them), each text rendered once with SDL_ttf through one font face
// resized for each size, weight and outline (white, tinted when drawn), and every frame
// cleared and drawn as textured triangles through SDL_RenderGeometry. Measured at 1080×1920 with
// the software renderer onto a surface and with the GPU renderer in a window (needs a display, e.g.
// Xvfb), over the same frames window_frame_bench times the engine on.
//
// `bare_sdl_bench --show --draws FILE [--frames N]` instead runs it as a plain program: a
// window of the recording's size showing its frames (N of them, default all) at the game's
// 60 Hz pace, so that its start-up and memory can be set beside the game's
// (first_frame_bench).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "demo_recording.h"

extern char** environ;

namespace {

using bench::RecordedDraw;
using bench::RecordedFrame;

constexpr float PI = 3.14159265358979f;

SDL_Color ToSdl(const bench::Rgba& c) {
  auto channel = [](float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The font the game would pick: FLOORBOUND_FONT ("path" or "path#index") or fontconfig's
// Simplified Chinese sans-serif, with the face index inside a collection.
std::pair<std::string, long> ChooseFont() {
  if (const char* env = std::getenv("FLOORBOUND_FONT"); env && *env) {
    std::string spec = env;
    const size_t hash = spec.rfind('#');
    if (hash != std::string::npos && hash + 1 < spec.size())
      return {spec.substr(0, hash), std::strtol(spec.c_str() + hash + 1, nullptr, 10)};
    return {spec, 0};
  }
  std::pair<std::string, long> found{"", 0};
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return found;
  if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"))) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        found.first = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.second = index;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return found;
}

// A size in pixels.
struct Size {
  float w = 0, h = 0;
};

// SVGs turned into pixels on worker threads: as many as the game's texture cache starts (a
// core left to the frame thread, at most four). The frame thread asks for a frame's pictures
// all at once and then takes each as it draws it.
class Rasteriser {
 public:
  Rasteriser() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    for (int i = std::clamp(cores - 1, 1, 4); i > 0; --i) threads_.emplace_back([this] { Work(); });
  }
  ~Rasteriser() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (auto& [path, job] : jobs_)
      if (job.surface) SDL_FreeSurface(job.surface);
  }
  Rasteriser(const Rasteriser&) = delete;
  Rasteriser& operator=(const Rasteriser&) = delete;

  /// Asks for `path` at `size` (pixels; height 0: in its own proportions), unless it was
  /// asked for already.
  void Ask(const std::string& path, Size size) {
    const auto side = [](float pixels) {
      return pixels > 0 ? std::max(1, static_cast<int>(std::ceil(pixels))) : 0;
    };
    {
      std::lock_guard lock(mutex_);
      if (!jobs_.try_emplace(path, Job{side(size.w), side(size.h)}).second) return;
      queue_.push_back(path);
    }
    wake_.notify_one();
  }
  /// The pixels of `path` (asked for before), once rasterised; the caller owns them. Null
  /// when the picture cannot be read or was taken already.
  SDL_Surface* Take(const std::string& path) {
    std::unique_lock lock(mutex_);
    auto it = jobs_.find(path);
    if (it == jobs_.end()) return nullptr;
    done_.wait(lock, [&] { return it->second.finished; });
    return std::exchange(it->second.surface, nullptr);
  }

 private:
  struct Job {
    int width = 0, height = 0;
    bool finished = false;
    SDL_Surface* surface = nullptr;
  };

  void Work() {
    for (;;) {
      std::string path;
      int width = 0, height = 0;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        path = std::move(queue_.front());
        queue_.pop_front();
        width = jobs_.at(path).width;
        height = jobs_.at(path).height;
      }
      std::ifstream in(std::string(FLOORBOUND_ASSETS_DIR) + "/" + path, std::ios::binary);
      const std::vector<char> svg{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
      SDL_Surface* surface = nullptr;
      if (SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()))) {
        surface = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
      }
      {
        std::lock_guard lock(mutex_);
        Job& job = jobs_.at(path);
        job.surface = surface;
        job.finished = true;
      }
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::map<std::string, Job> jobs_;
  std::deque<std::string> queue_;
  bool stop_ = false;
  std::vector<std::thread> threads_;  // last: they start once the rest is set up
};

// A point of a draw's own space (y up).
struct Point {
  float x, y;
};

/// Draws recorded frames; pictures and texts are loaded the first time a frame shows them.
class BareReplay {
 public:
  /// `recording` must outlive the replay; it also tells how big each picture is ever shown.
  /// As the game does, each picture is rasterised at the size it is drawn at (its biggest
  /// draw's, in that draw's proportions), but with no side much past the screen's longer one
  /// (a background that pans is drawn bigger than the screen).
  BareReplay(SDL_Renderer* renderer, const bench::DemoRecording& recording)
      : renderer_(renderer), height_(recording.height) {
    const float longest = 1.5f * std::max(recording.width, recording.height);
    for (const RecordedFrame& frame : recording.frames)
      for (const RecordedDraw& d : frame) {
        if (d.kind != RecordedDraw::IMAGE || d.picture.empty()) continue;
        const float w = std::fabs(d.rect.w) * std::hypot(d.transform.a, d.transform.b);
        const float h = std::fabs(d.rect.h) * std::hypot(d.transform.c, d.transform.d);
        const float fit = std::min(1.0f, longest / std::max({w, h, 1.0f}));
        Size& biggest = biggest_[d.picture];
        // A picture that keeps its proportions is rasterised in them (height 0).
        if (w * fit > biggest.w) biggest = {w * fit, d.preserveAspect ? 0 : h * fit};
      }
    ttfStarted_ = TTF_Init() == 0;
    font_ = ChooseFont();
  }
  ~BareReplay() {
    for (auto& [path, p] : pictures_)
      if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [key, t] : texts_) {
      if (t.fill) SDL_DestroyTexture(t.fill);
      if (t.outline) SDL_DestroyTexture(t.outline);
    }
    if (face_) TTF_CloseFont(face_);
    if (ttfStarted_) TTF_Quit();
  }
  BareReplay(const BareReplay&) = delete;
  BareReplay& operator=(const BareReplay&) = delete;

  /// Asks the workers for every picture `frame` shows that they have not been asked for.
  void Prepare(const RecordedFrame& frame) {
    for (const RecordedDraw& d : frame)
      if (d.kind == RecordedDraw::IMAGE && !d.picture.empty())
        rasteriser_.Ask(d.picture, biggest_[d.picture]);
  }

  /// Clears the target and draws `frame` (without presenting it).
  void Draw(const RecordedFrame& frame) {
    Prepare(frame);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const RecordedDraw& d : frame) {
      if (d.color.a <= 0) continue;
      if (d.kind == RecordedDraw::IMAGE)
        DrawImage(d);
      else
        DrawText(d);
    }
  }

  int Rasterised() const { return rasterised_; }
  int TextRenders() const { return textRenders_; }

 private:
  struct Picture {
    SDL_Texture* texture = nullptr;
  };
  struct Text {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int w = 0, h = 0, outlineW = 0, outlineH = 0;
  };
  using TextKey = std::tuple<std::string, int, bool, int, int, int>;

  SDL_FPoint ToTarget(const bench::Transform& m, Point p, Point snap = {0, 0}) const {
    return {m.a * p.x + m.c * p.y + m.tx + snap.x,
            height_ - (m.b * p.x + m.d * p.y + m.ty) + snap.y};
  }

  // `vertices` in the draw's own space with their texture coordinates, `indices` into them.
  void Emit(SDL_Texture* texture, const bench::Transform& m, SDL_Color color,
            const std::vector<std::pair<Point, Point>>& vertices, const std::vector<int>& indices,
            Point snap = {0, 0}) {
    // The renderer's blend mode is what untextured triangles are drawn with.
    if (!texture)
      SDL_SetRenderDrawBlendMode(renderer_,
                                 color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    vertices_.clear();
    for (const auto& [p, uv] : vertices)
      vertices_.push_back({ToTarget(m, p, snap), color, {uv.x, uv.y}});
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices.data(), static_cast<int>(indices.size()));
  }

  // The part `part` of a picture filling `full`. The order of the corners matters to SDL's
  // software renderer: an upright textured rectangle whose triangles start at its top-left
  // corner is blitted, several times faster than its triangle path; an untextured one given
  // so is filled blended, so it starts at the bottom-left and is filled as triangles.
  void Quad(SDL_Texture* texture, const bench::Transform& m, SDL_Color color, bench::Box full,
            bench::Box part, Point snap = {0, 0}) {
    auto uv = [&](float x, float y) {
      return Point{(x - full.x) / full.w, 1 - (y - full.y) / full.h};
    };
    const float l = part.x, r = part.x + part.w, b = part.y, t = part.y + part.h;
    quad_ = {{{l, t}, uv(l, t)}, {{r, t}, uv(r, t)}, {{r, b}, uv(r, b)}, {{l, b}, uv(l, b)}};
    static const std::vector<int> TOP_LEFT_FIRST{0, 1, 2, 0, 2, 3};
    static const std::vector<int> BOTTOM_LEFT_FIRST{3, 2, 1, 3, 1, 0};
    Emit(texture, m, color, quad_, texture ? TOP_LEFT_FIRST : BOTTOM_LEFT_FIRST, snap);
  }

  // A fan from the centre sweeping `amount` of a turn from `origin` quarter turns past the
  // top, with a spoke at each corner it passes.
  void Radial(SDL_Texture* texture, const RecordedDraw& d, bench::Box r, SDL_Color color) {
    const float start = static_cast<float>(((d.fillOrigin % 4) + 4) % 4) * 90.0f;
    const float sweep = std::clamp(d.fillAmount, 0.0f, 1.0f) * 360.0f;
    const Point c{r.x + r.w / 2, r.y + r.h / 2};
    fan_.clear();
    fan_.push_back({c, {0.5f, 0.5f}});
    auto spoke = [&](float t) {
      const float a = (start + (d.fillClockwise ? t : -t)) * PI / 180.0f;
      const float sx = std::sin(a), sy = std::cos(a);
      const float k = std::max(std::fabs(sx), std::fabs(sy));
      const Point p{c.x + sx / k * r.w / 2, c.y + sy / k * r.h / 2};
      fan_.push_back({p, {(p.x - r.x) / r.w, 1 - (p.y - r.y) / r.h}});
    };
    spoke(0);
    for (float corner = 45; corner < sweep; corner += 90) spoke(corner);
    spoke(sweep);
    fanIndices_.clear();
    for (int i = 1; i + 1 < static_cast<int>(fan_.size()); ++i)
      fanIndices_.insert(fanIndices_.end(), {0, i, i + 1});
    Emit(texture, d.transform, color, fan_, fanIndices_);
  }

  SDL_Texture* Adopt(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
  }

  SDL_Texture* PictureFor(const std::string& path) {
    auto [it, added] = pictures_.try_emplace(path);
    if (added) {
      it->second.texture = Adopt(rasteriser_.Take(path));
      ++rasterised_;
    }
    return it->second.texture;
  }

  void DrawImage(const RecordedDraw& d) {
    SDL_Texture* texture = nullptr;
    if (!d.picture.empty() && !(texture = PictureFor(d.picture))) return;
    const SDL_Color color = ToSdl(d.color);
    bench::Box r = d.rect;
    if (d.preserveAspect && texture && r.w > 0 && r.h > 0) {
      int tw = 0, th = 0;
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
      const float aspect = static_cast<float>(tw) / static_cast<float>(std::max(th, 1));
      const float px = std::clamp(-r.x / r.w, 0.0f, 1.0f), py = std::clamp(-r.y / r.h, 0.0f, 1.0f);
      if (r.w / r.h > aspect) {
        const float w = r.h * aspect;
        r.x += (r.w - w) * px;
        r.w = w;
      } else {
        const float h = r.w / aspect;
        r.y += (r.h - h) * py;
        r.h = h;
      }
    }
    const float amount = d.filled ? std::clamp(d.fillAmount, 0.0f, 1.0f) : 1;
    if (amount <= 0) return;
    bench::Box part = r;
    if (amount < 1 && d.fillMethod == RecordedDraw::HORIZONTAL) {
      part.w = r.w * amount;
      if (d.fillOrigin == 1) part.x = r.x + r.w - part.w;
    } else if (amount < 1 && d.fillMethod == RecordedDraw::VERTICAL) {
      part.h = r.h * amount;
      if (d.fillOrigin == 1) part.y = r.y + r.h - part.h;
    } else if (amount < 1) {
      Radial(texture, d, r, color);
      return;
    }
    Quad(texture, d.transform, color, r, part);
  }

  // The one face, set to the size, weight and outline asked for.
  TTF_Font* Font(int pixelSize, bool bold, int outline) {
    if (!face_) {
      face_ = TTF_OpenFontIndex(font_.first.c_str(), pixelSize, font_.second);
      if (!face_) return nullptr;
      faceSize_ = pixelSize;
    }
    if (bold != faceBold_) TTF_SetFontStyle(face_, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    if (outline != faceOutline_) TTF_SetFontOutline(face_, outline);
    if (pixelSize != faceSize_ && TTF_SetFontSize(face_, pixelSize) != 0) return nullptr;
    faceBold_ = bold;
    faceOutline_ = outline;
    faceSize_ = pixelSize;
    return face_;
  }

  SDL_Texture* RenderText(const TextKey& key, int outline, int& w, int& h) {
    const int wrap = std::get<3>(key), align = std::get<5>(key);
    TTF_Font* f = Font(std::get<1>(key), std::get<2>(key), outline);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align == RecordedDraw::START ? TTF_WRAPPED_ALIGN_LEFT
                               : align == RecordedDraw::END ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(f, std::get<0>(key).c_str(), {255, 255, 255, 255},
                                       wrap > 0 ? static_cast<Uint32>(wrap + 2 * outline) : 0);
    if (!s) return nullptr;
    w = s->w;
    h = s->h;
    return Adopt(s);
  }

  void DrawText(const RecordedDraw& d) {
    const bench::Transform& m = d.transform;
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    if (d.text.empty() || sx <= 0 || sy <= 0 || !ttfStarted_) return;
    const int px = std::min(512, static_cast<int>(std::lround(d.fontSize * sy)));
    if (px < 1) return;
    const int wrap = d.overflow == RecordedDraw::WRAP
                         ? std::max(1, static_cast<int>(std::lround(d.rect.w * sx)))
                         : 0;
    const int outline =
        d.outline.a > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(px) * 0.06f)))
                        : 0;
    const TextKey key{d.text, px, d.bold, wrap, outline, d.hAlign};
    auto [it, added] = texts_.try_emplace(key);
    Text& t = it->second;
    if (added) {
      t.fill = RenderText(key, 0, t.w, t.h);
      if (outline > 0) t.outline = RenderText(key, outline, t.outlineW, t.outlineH);
      ++textRenders_;
    }
    if (!t.fill) return;

    // Placed in the draw's own space by the alignment, on whole pixels when upright.
    const bench::Box& r = d.rect;
    const float w = static_cast<float>(t.w) / sx, h = static_cast<float>(t.h) / sy;
    float x = r.x + (r.w - w) / 2, y = r.y + (r.h - h) / 2;
    if (d.hAlign == RecordedDraw::START) x = r.x;
    if (d.hAlign == RecordedDraw::END) x = r.x + r.w - w;
    if (d.vAlign == RecordedDraw::START) y = r.y + r.h - h;
    if (d.vAlign == RecordedDraw::END) y = r.y;
    Point snap{0, 0};
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
      const SDL_FPoint tl = ToTarget(m, {x, y + h});
      snap = {std::round(tl.x) - tl.x, std::round(tl.y) - tl.y};
    }
    auto clipped = [&](bench::Box q) {
      if (d.overflow != RecordedDraw::TRUNCATE) return q;
      const float x0 = std::max(q.x, r.x), y0 = std::max(q.y, r.y);
      const float x1 = std::min(q.x + q.w, r.x + r.w), y1 = std::min(q.y + q.h, r.y + r.h);
      return bench::Box{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    };
    if (t.outline && d.outline.a > 0) {
      const float ow = static_cast<float>(t.outlineW) / sx,
                  oh = static_cast<float>(t.outlineH) / sy;
      const bench::Box full{x - (ow - w) / 2, y - (oh - h) / 2, ow, oh};
      Quad(t.outline, m, ToSdl(d.outline), full, clipped(full), snap);
    }
    const bench::Box full{x, y, w, h};
    Quad(t.fill, m, ToSdl(d.color), full, clipped(full), snap);
  }

  SDL_Renderer* renderer_;
  float height_;
  bool ttfStarted_ = false;
  std::pair<std::string, long> font_;
  std::map<std::string, Size> biggest_;
  std::map<std::string, Picture> pictures_;
  std::map<TextKey, Text> texts_;
  TTF_Font* face_ = nullptr;
  int faceSize_ = 0, faceOutline_ = 0;
  bool faceBold_ = false;
  Rasteriser rasteriser_;
  int rasterised_ = 0;
  int textRenders_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<std::pair<Point, Point>> quad_, fan_;
  std::vector<int> fanIndices_;
};

// Records the demo with demo_recorder into a temporary file and reads it back.
bool Record(int width, int height, int frames, const char* screen, bench::DemoRecording& recording,
            std::string* error) {
  char file[] = "/tmp/floorbound-demo-XXXXXX";
  const int fd = mkstemp(file);
  if (fd < 0) {
    if (error) *error = "cannot make a temporary file";
    return false;
  }
  close(fd);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string count = std::to_string(frames);
  const char* argv[] = {DEMO_RECORDER, "--out",       file,       "--size", size.c_str(),
                        "--frames",    count.c_str(), "--screen", screen,   nullptr};
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, DEMO_RECORDER, nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
    waitpid(pid, &status, 0);
  const bool ok = status == 0 && bench::ReadRecording(file, recording);
  std::remove(file);
  if (!ok && error) *error = std::string("cannot record the demo with ") + DEMO_RECORDER;
  return ok;
}

// A screen's frames ("demo" or "home") from the start through the warm-up and the timed ones,
// at its FrameBenchSize; recorded once per run.
const bench::DemoRecording* BenchRecording(std::string* error, const std::string& screen) {
  struct Recorded {
    bench::DemoRecording recording;
    std::string failure;
    bool ok = false;
  };
  static std::map<std::string, Recorded> recorded;
  auto [it, added] = recorded.try_emplace(screen);
  if (added)
    it->second.ok =
        Record(bench::FrameBenchSize(screen).width, bench::FrameBenchSize(screen).height,
               bench::WARM_FRAMES + bench::TIMED_FRAMES, screen.c_str(), it->second.recording,
               &it->second.failure);
  if (error) *error = it->second.failure;
  return it->second.ok ? &it->second.recording : nullptr;
}

// The same hints the game's SDL backend starts with.
void SetHints() {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
}

// Draws the warm-up frames, then times the others, one frame an iteration; `show` ends a
// frame (present or flush).
template <typename Show>
void RunReplay(benchmark::State& state, SDL_Renderer* renderer,
               const bench::DemoRecording& recording, Show show) {
  BareReplay replay(renderer, recording);
  for (int i = 0; i < bench::WARM_FRAMES; ++i) {
    replay.Draw(recording.frames[static_cast<size_t>(i)]);
    show();
  }
  const int rasterised = replay.Rasterised(), rendered = replay.TextRenders();
  size_t frame = bench::WARM_FRAMES, draws = 0;
  for (auto _ : state) {
    const RecordedFrame& f = recording.frames[frame];
    replay.Draw(f);
    show();
    draws += f.size();
    if (++frame == recording.frames.size()) frame = bench::WARM_FRAMES;
  }
  state.counters["draws"] =
      benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
  state.counters["rasterised"] = replay.Rasterised() - rasterised;
  state.counters["text_renders"] = replay.TextRenders() - rendered;
}

void BM_BareFrameSoftware(benchmark::State& state, const std::string& screen) {
  std::string error;
  const bench::DemoRecording* recording = BenchRecording(&error, screen);
  if (!recording) {
    state.SkipWithError(error.c_str());
    return;
  }
  SetHints();
  if (SDL_Init(0) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(recording->width),
                                                        static_cast<int>(recording->height), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (renderer)
    RunReplay(state, renderer, *recording, [&] { SDL_RenderFlush(renderer); });
  else
    state.SkipWithError(SDL_GetError());
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  SDL_Quit();
}
BENCHMARK_CAPTURE(BM_BareFrameSoftware, demo, std::string("demo"))
    ->Iterations(bench::TIMED_FRAMES)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareFrameSoftware, home, std::string("home"))
    ->Iterations(bench::TIMED_FRAMES)
    ->Unit(benchmark::kMicrosecond);

void BM_BareFrameGpu(benchmark::State& state, const std::string& screen) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: start Xvfb for the GPU renderer");
    return;
  }
  std::string error;
  const bench::DemoRecording* recording = BenchRecording(&error, screen);
  if (!recording) {
    state.SkipWithError(error.c_str());
    return;
  }
  SetHints();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       static_cast<int>(recording->width), static_cast<int>(recording->height), 0);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) state.SetLabel(info.name);
    RunReplay(state, renderer, *recording, [&] {
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
      }
      SDL_RenderPresent(renderer);
    });
  } else {
    state.SkipWithError(SDL_GetError());
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
}
// The GPU renderer draws on threads of its own (Mesa's llvmpipe under Xvfb): their time counts too.
BENCHMARK_CAPTURE(BM_BareFrameGpu, demo, std::string("demo"))
    ->Iterations(bench::TIMED_FRAMES)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareFrameGpu, home, std::string("home"))
    ->Iterations(bench::TIMED_FRAMES)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// The plain program: a window of the recording's size showing its frames, each presented,
// paced at 60 Hz as the game paces itself.
int Show(int argc, char** argv) {
  std::string draws;
  int frames = -1;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--draws") draws = argv[i + 1];
    if (std::string_view(argv[i]) == "--frames") frames = std::atoi(argv[i + 1]);
  }
  bench::DemoRecording recording;
  if (!bench::ReadRecording(draws, recording) || recording.frames.empty()) {
    std::fprintf(stderr, "usage: %s --show --draws RECORDING [--frames N]\n", argv[0]);
    return 2;
  }
  if (frames < 0) frames = static_cast<int>(recording.frames.size());
  SetHints();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       static_cast<int>(recording.width), static_cast<int>(recording.height), 0);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  {
    BareReplay replay(renderer, recording);
    auto deadline = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
      }
      replay.Draw(recording.frames[static_cast<size_t>(frame) % recording.frames.size()]);
      SDL_RenderPresent(renderer);
      // What later frames show, in the background once the first is up.
      if (frame == 0)
        for (int later = 1; later < std::min(frames, static_cast<int>(recording.frames.size()));
             ++later)
          replay.Prepare(recording.frames[static_cast<size_t>(later)]);
      deadline += std::chrono::microseconds(1'000'000 / 60);
      if (frame + 1 < frames) std::this_thread::sleep_until(deadline);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

// Our own main, so that `--show` runs the plain program without the benchmark machinery.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--show") return Show(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
