#include "platform/backend/sdl/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <thread>
#include <utility>

#include "platform/backend/sdl/asset_decode.h"
#include "platform/log/log.h"
#include "platform/render/svg_use.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A picture may be rasterised this much bigger than the screen, for art that bleeds past its
// edges; a pop-in from far beyond that stretches the texture instead.
constexpr float SCREEN_MARGIN = 1.5f;

bool EndsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// The number in attribute `name` of `tag` (e.g. width="16"), or -1.
float Attribute(const std::string& tag, const char* name) {
  const std::regex re(std::string("\\s") + name + "\\s*=\\s*[\"']\\s*([-0-9.]+)");
  std::smatch m;
  if (!std::regex_search(tag, m, re)) return -1;
  return std::strtof(m[1].str().c_str(), nullptr);
}

// The SVG's own size from its viewBox (or its width and height).
void OwnSize(const std::string& svg, float& w, float& h) {
  std::smatch m;
  static const std::regex OPEN("<svg\\b[^>]*>");
  if (!std::regex_search(svg, m, OPEN)) return;
  const std::string tag = m.str();
  static const std::regex VIEWBOX(
      "viewBox\\s*=\\s*[\"']\\s*[-0-9.]+[\\s,]+[-0-9.]+[\\s,]+([0-9.]+)[\\s,]+([0-9.]+)");
  std::smatch v;
  if (std::regex_search(tag, v, VIEWBOX)) {
    w = std::strtof(v[1].str().c_str(), nullptr);
    h = std::strtof(v[2].str().c_str(), nullptr);
    return;
  }
  w = std::max(0.0f, Attribute(tag, "width"));
  h = std::max(0.0f, Attribute(tag, "height"));
}

// Whether the SVG is nothing but one opaque rectangle over its whole canvas in one colour
// (a plain fill, e.g. a 16×16 white square tinted and stretched over a tower), and which.
bool SolidColour(const std::string& svg, float w, float h, Color& colour) {
  static const std::regex SHAPE(
      "^\\s*(<\\?xml[^>]*>\\s*)?<svg\\b[^>]*>\\s*<rect\\b([^>]*)/>\\s*</svg>\\s*$");
  std::smatch m;
  if (w <= 0 || h <= 0 || !std::regex_match(svg, m, SHAPE)) return false;
  std::string rect(1, ' ');
  rect.append(m[2].first, m[2].second);
  if (rect.find("opacity") != std::string::npos || rect.find("stroke") != std::string::npos ||
      rect.find("transform") != std::string::npos || rect.find(" rx") != std::string::npos ||
      rect.find(" ry") != std::string::npos)
    return false;
  const float x = Attribute(rect, "x"), y = Attribute(rect, "y");
  if (x > 0 || y > 0) return false;
  if (std::fabs(Attribute(rect, "width") - w) > 1e-3f ||
      std::fabs(Attribute(rect, "height") - h) > 1e-3f)
    return false;
  static const std::regex FILL("\\sfill\\s*=\\s*[\"']#([0-9a-fA-F]{6})[\"']");
  std::smatch f;
  if (!std::regex_search(rect, f, FILL)) return false;
  const unsigned long rgb = std::strtoul(f[1].str().c_str(), nullptr, 16);
  colour = {static_cast<float>(rgb >> 16 & 0xff) / 255.0f,
            static_cast<float>(rgb >> 8 & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            1};
  return true;
}

// Whether every pixel of `s` is fully opaque.
bool Opaque(SDL_Surface* s) {
  if (!s || !s->format || s->format->BytesPerPixel != 4) return false;
  const Uint32 mask = s->format->Amask;
  if (mask == 0) return true;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & mask) != mask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

}  // namespace

/// Without workers, the frame thread's share of a frame for rasterising: most of a 60 Hz
/// frame, since while a screen loads the pictures are all that moves it on (a phone's screen
/// holds three times the pixels of a desktop window's, each one rasterised here).
constexpr int64_t HERE_BUDGET_US = 10'000;

/// Worker threads that turn SVG text into pixels. Jobs asked for by a draw that waits go
/// first; results are collected by the frame thread, which alone touches the renderer. With no
/// workers (a machine without threads) the frame thread rasterises the jobs itself, within a
/// share of each frame, when it collects or waits for them.
class RasterPool {
 public:
  struct Job {
    std::string path;
    std::shared_ptr<const std::string> source;
    int width = 0;
    int height = 0;
  };
  using Result = RasterResult;

  explicit RasterPool(int workers) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~RasterPool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    for (Result& r : done_)
      if (r.surface) SDL_FreeSurface(r.surface);
  }

  void Push(Job job, bool urgent) {
    {
      std::lock_guard lock(mutex_);
      if (urgent)
        jobs_.push_front(std::move(job));
      else
        jobs_.push_back(std::move(job));
      ++open_;
    }
    wake_.notify_one();
  }

  /// Takes the finished results (without workers, rasterising first for up to
  /// HERE_BUDGET_US, or everything when `budgetUs` is negative; at least one job when any is
  /// queued).
  std::vector<Result> Take(int64_t budgetUs = 0) {
    if (threads_.empty()) {
      const auto until = Clock::now() + std::chrono::microseconds(HERE_BUDGET_US);
      bool first = true;
      RunHere(
          [&] { return !std::exchange(first, false) && budgetUs >= 0 && Clock::now() >= until; });
    }
    std::lock_guard lock(mutex_);
    std::vector<Result> out = std::move(done_);
    done_.clear();
    return out;
  }

  /// Waits until a result for `path` is finished, or none is running any more; false on
  /// timeout.
  bool WaitFor(const std::string& path, Clock::time_point until) {
    if (threads_.empty())
      RunHere([&] {
        return std::any_of(done_.begin(), done_.end(),
                           [&](const Result& r) { return r.path == path; });
      });
    std::unique_lock lock(mutex_);
    return finished_.wait_until(lock, until, [&] {
      if (std::any_of(done_.begin(), done_.end(), [&](const Result& r) { return r.path == path; }))
        return true;
      return open_ == 0;
    });
  }
  /// Waits until every job asked for has finished; false on timeout.
  bool WaitAll(Clock::time_point until) {
    if (threads_.empty()) RunHere([&] { return Clock::now() >= until; });
    std::unique_lock lock(mutex_);
    return finished_.wait_until(lock, until, [&] { return open_ == 0; });
  }

 private:
  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      Finish(Rasterise(job));
    }
  }

  static Result Rasterise(const Job& job) {
    Result r{job.path, job.width, job.height, nullptr, false, {}};
    if (SDL_RWops* rw =
            SDL_RWFromConstMem(job.source->data(), static_cast<int>(job.source->size()))) {
      // Height 0 keeps the picture's own proportions; a height stretches it to that.
      r.surface = IMG_LoadSizedSVG_RW(rw, job.width, job.height);
      SDL_RWclose(rw);
      r.opaque = Opaque(r.surface);
    }
    if (!r.surface) r.error = IMG_GetError();  // SDL keeps its error per thread
    return r;
  }

  void Finish(Result r) {
    {
      std::lock_guard lock(mutex_);
      done_.push_back(std::move(r));
      --open_;
    }
    finished_.notify_all();
  }

  /// Without workers: runs queued jobs here, the urgent ones first, until `done` says stop or
  /// the queue is empty.
  template <typename Done>
  void RunHere(Done done) {
    while (!jobs_.empty() && !done()) {
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      Finish(Rasterise(job));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<Job> jobs_;
  std::vector<Result> done_;
  int open_ = 0;  // asked for and not finished
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path assetsRoot, int workers)
    : renderer_(renderer), assetsRoot_(std::move(assetsRoot)) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
      info.max_texture_height > 0)
    maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  maxTexture_ = std::min(maxTexture_, 4096);
  if (workers < 0) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    workers = std::clamp(cores - 1, 1, 4);
  }
  pool_ = std::make_unique<RasterPool>(workers);
}

TextureCache::~TextureCache() {
  pool_.reset();
  for (RasterPool::Result& r : ready_)
    if (r.surface) SDL_FreeSurface(r.surface);
  for (auto& [path, e] : entries_)
    if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
}

std::filesystem::path TextureCache::Resolve(const std::string& path) const {
  if (!assetsRoot_.empty()) return assetsRoot_ / path;
  return std::filesystem::path(FLOORBOUND_ASSETS_DIR) / path;
}

bool TextureCache::Adopt(Entry& e, SDL_Surface* surface, bool opaque) {
  if (!surface) return false;
  const auto start = Clock::now();
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  uploadUs_ += std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
  ++uploads_;
  uploadedBytes_ += int64_t{w} * h * 4;
  if (!texture) return false;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
  e.picture.texture = texture;
  e.picture.opaque = opaque;
  e.picture.width = w;
  e.picture.height = h;
  if (w > 0 && h > 0 && e.ownW <= 0)
    e.picture.aspect = static_cast<float>(w) / static_cast<float>(h);
  ++rasterisations_;
  return true;
}

TextureCache::Entry& TextureCache::Load(const std::string& path) {
  auto [it, added] = entries_.try_emplace(path);
  Entry& e = it->second;
  if (!added) return e;
  e.svg = EndsWithSvg(path);
  const std::filesystem::path file = Resolve(path);
  if (!e.svg) {
    SDL_Surface* png = IMG_Load(file.string().c_str());
    e.failed = !Adopt(e, png, Opaque(png));
    if (e.failed) log::ErrorF("Missing picture {} ({}: {})", path, file.string(), IMG_GetError());
    return e;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::ErrorF("Missing picture {} ({})", path, file.string());
    e.failed = true;
    return e;
  }
  auto source = std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>());
  if (const auto problem = SvgDocumentProblem(*source)) {
    log::ErrorF("Picture {} does not decode ({}: {}); it is drawn as a placeholder", path,
                file.string(), *problem);
    e.failed = true;
    return e;
  }
  // The rasteriser knows no <use>: what it refers to is copied in first (few files have one).
  if (source->find("<use") != std::string::npos || source->find(":use") != std::string::npos)
    *source = ExpandSvgUses(*source);
  // The size is in the opening tag; a plain fill is a file of a few hundred bytes. Regular
  // expressions over a whole drawing would cost the frame thread milliseconds per picture.
  OwnSize(source->substr(0, std::min<size_t>(source->size(), 4096)), e.ownW, e.ownH);
  if (e.ownW > 0 && e.ownH > 0) e.picture.aspect = e.ownW / e.ownH;
  e.picture.solid =
      source->size() <= 1024 && SolidColour(*source, e.ownW, e.ownH, e.picture.solidColor);
  e.source = std::move(source);
  return e;
}

int TextureCache::WidthFor(const Entry& e, Vec2 pixels) const {
  const float aspect = e.picture.aspect > 0 ? e.picture.aspect : 1;
  float want = std::max(std::fabs(pixels.x), std::fabs(pixels.y) * aspect);
  if (screen_.x > 0 && screen_.y > 0) {
    // Neither side past the screen's longer side and a half: room for a background that
    // pans, none for a 6× pop-in.
    const float side = SCREEN_MARGIN * std::max(screen_.x, screen_.y);
    want = std::min(want, std::min(side, side * aspect));
  }
  const float limit = static_cast<float>(maxTexture_) * std::min(1.0f, aspect);
  want = std::min(want, std::max(1.0f, std::floor(limit)));
  // Up to the whole pixel, so that a picture drawn at its own size is copied 1:1.
  return std::max(1, static_cast<int>(std::ceil(want - 0.01f)));
}

int TextureCache::HeightFor(const Entry& e, Vec2 pixels, int width) const {
  const float w = std::fabs(pixels.x), h = std::fabs(pixels.y);
  if (w <= 0 || h <= 0 || e.picture.aspect <= 0) return 0;
  const float drawn = w / h;
  if (std::fabs(drawn / e.picture.aspect - 1) < 0.02f) return 0;
  float height = static_cast<float>(width) / drawn;
  if (screen_.x > 0 && screen_.y > 0)
    height = std::min(height, SCREEN_MARGIN * std::max(screen_.x, screen_.y));
  height = std::min(height, static_cast<float>(maxTexture_));
  return std::max(1, static_cast<int>(std::ceil(height - 0.01f)));
}

void TextureCache::Ask(const std::string& path, Entry& e, int width, int height, bool urgent) {
  e.requested = width;
  e.requestedHeight = height;
  ++e.inFlight;
  ++requested_;
  pool_->Push({path, e.source, width, height}, urgent);
}

void TextureCache::Prepare(const std::string& path, Vec2 pixels, bool upright, bool later) {
  if (later) {
    later_.push_back({path, pixels, upright});
    return;
  }
  Entry& e = Load(path);
  if (e.failed || !e.svg || e.picture.solid) return;
  const int width = WidthFor(e, pixels);
  if (e.requested == 0 || (width > e.requested && e.inFlight == 0))
    Ask(path, e, width, upright ? HeightFor(e, pixels, width) : 0, false);
}

const TextureCache::Picture& TextureCache::Get(const std::string& path, Vec2 pixels, bool upright) {
  Entry& e = Load(path);
  if (e.failed || !e.svg || e.picture.solid) return e.picture;
  const int width = WidthFor(e, pixels);
  const int height = upright ? HeightFor(e, pixels, width) : 0;
  if (e.frame != frame_) {
    e.frame = frame_;
    e.frameWidth = 0;
    drawn_.push_back(path);
  }
  if (width >= e.frameWidth) {
    e.frameWidth = width;
    e.frameHeight = height;
  }
  if (!e.picture.texture) {
    // Its first draw, not prepared ahead (or not finished yet): nothing to show without it.
    if (e.requested == 0 || e.inFlight == 0) Ask(path, e, width, height, true);
    if (!waitForFirstDraws_) {
      ++skips_;
      return e.picture;  // no texture yet: the draw shows nothing this frame
    }
    ++waits_;
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!e.picture.texture && e.inFlight > 0 && Clock::now() < until) {
      pool_->WaitFor(path, until);
      Upload(-1);
    }
    if (!e.picture.texture) {
      log::ErrorF("Cannot rasterise picture {}: {}", path, IMG_GetError());
      e.failed = true;
    }
  }
  return e.picture;
}

void TextureCache::EndFrame(int64_t uploadBudgetUs) {
  for (const std::string& path : drawn_) {
    auto it = entries_.find(path);
    if (it == entries_.end()) continue;
    Entry& e = it->second;
    const int width = e.frameWidth, height = e.frameHeight;
    // The same size as last frame holds; anything else starts over.
    if (width == e.steadyWidth && height == e.steadyHeight) {
      ++e.steadyFrames;
    } else {
      e.steadyWidth = width;
      e.steadyHeight = height;
      e.steadyFrames = 0;
    }
    if (e.steadyFrames < STEADY_FRAMES || e.inFlight > 0 || e.failed) continue;
    // Drawn steadily bigger than its texture (blurred), or much smaller (memory spent on
    // pixels nobody sees, and no longer a copy): rasterise at the size it is shown at.
    // A few percent either way is left alone: a skeleton's parts breathe in and out.
    const bool bigger = e.steadyWidth > e.requested + std::max(1, e.requested / 25);
    const bool smaller = e.steadyWidth * 4 < e.requested * 3;
    // Stretched to other proportions than the texture has: not a copy any more.
    const bool reshaped =
        e.steadyHeight != e.requestedHeight &&
        (e.steadyHeight == 0 || e.requestedHeight == 0 ||
         std::abs(e.steadyHeight - e.requestedHeight) > std::max(1, e.requestedHeight / 25));
    if (bigger || smaller || reshaped) Ask(path, e, e.steadyWidth, e.steadyHeight, false);
  }
  drawn_.clear();
  ++frame_;
  std::vector<Later> later = std::move(later_);
  later_.clear();
  for (const Later& l : later) Prepare(l.path, l.pixels, l.upright, false);
  Upload(uploadBudgetUs);
}

void TextureCache::Upload(int64_t budgetUs) {
  const auto start = Clock::now();
  for (RasterPool::Result& r : pool_->Take(budgetUs)) ready_.push_back(std::move(r));
  size_t used = 0;
  for (; used < ready_.size(); ++used) {
    RasterPool::Result& r = ready_[used];
    auto it = entries_.find(r.path);
    if (it == entries_.end()) {
      if (r.surface) SDL_FreeSurface(r.surface);
      continue;
    }
    Entry& e = it->second;
    // Past the frame's budget, pictures that have a texture already wait for the next
    // frame's turn; a first texture is always taken.
    if (budgetUs >= 0 && e.picture.texture &&
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count() >
            budgetUs)
      break;
    --e.inFlight;
    if (!r.surface && !e.picture.texture && e.inFlight == 0 && !e.failed) {
      log::ErrorF("Picture {} does not decode: {}; it is drawn as a placeholder", r.path,
                  r.error.empty() ? "nothing to draw" : r.error);
      e.failed = true;
      continue;
    }
    // A result that arrives after a later size was asked for is stale.
    if (!r.surface ||
        (e.inFlight > 0 && (r.width != e.requested || r.height != e.requestedHeight))) {
      if (r.surface) SDL_FreeSurface(r.surface);
      continue;
    }
    if (!Adopt(e, r.surface, r.opaque))
      log::ErrorF("Cannot upload picture {}: {}", r.path, SDL_GetError());
  }
  ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(used));
}

void TextureCache::Finish(int timeoutMs) {
  std::vector<Later> later = std::move(later_);
  later_.clear();
  for (const Later& l : later) Prepare(l.path, l.pixels, l.upright, false);
  pool_->WaitAll(Clock::now() + std::chrono::milliseconds(timeoutMs));
  Upload(-1);
}

int TextureCache::Pending() const {
  int n = static_cast<int>(later_.size());
  for (const auto& [path, e] : entries_) n += e.inFlight;
  return n;
}

}  // namespace platform
