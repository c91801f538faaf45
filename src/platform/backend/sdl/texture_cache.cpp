#include "platform/backend/sdl/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/backend/sdl/asset_decode.h"
#include "platform/backend/sdl/raster_pool.h"
#include "platform/log/log.h"
#include "platform/render/svg_use.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A picture may be rasterised this much bigger than the screen, for art that bleeds past its
// edges; a pop-in from far beyond that stretches the texture instead.
constexpr float SCREEN_MARGIN = 1.5f;
// The frame thread's time each frame for asking for what may show later.
constexpr int64_t LATER_SLICE_US = 1000;

bool EndsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the value of attribute `name` of `tag` begins (past `name="`), or npos. Read by hand:
// a regular expression costs the frame thread a tenth of a millisecond per picture.
size_t AttributeValue(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !IsSpace(tag[at - 1])) continue;
    size_t p = at + name.size();
    while (p < tag.size() && IsSpace(tag[p])) ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && IsSpace(tag[p])) ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
    return p + 1;
  }
  return std::string_view::npos;
}

// The numbers at `at` in `text`, separated by spaces or commas; how many were read.
int Numbers(std::string_view text, size_t at, float* out, int count) {
  int read = 0;
  const std::string part(text.substr(at, 128));
  const char* p = part.c_str();
  for (; read < count; ++read) {
    while (IsSpace(*p) || (read > 0 && *p == ',')) ++p;
    char* end = nullptr;
    out[read] = std::strtof(p, &end);
    if (end == p) break;
    p = end;
  }
  return read;
}

// The number in attribute `name` of `tag` (e.g. width="16"), or -1.
float Attribute(std::string_view tag, std::string_view name) {
  const size_t at = AttributeValue(tag, name);
  float value = -1;
  if (at == std::string_view::npos || Numbers(tag, at, &value, 1) != 1) return -1;
  return value;
}

// The SVG's own size from its viewBox (or its width and height).
void OwnSize(std::string_view svg, float& w, float& h) {
  size_t open = svg.find("<svg");
  while (open != std::string_view::npos && open + 4 < svg.size() && !IsSpace(svg[open + 4]) &&
         svg[open + 4] != '>' && svg[open + 4] != '/')
    open = svg.find("<svg", open + 1);
  if (open == std::string_view::npos) return;
  const size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return;
  const std::string_view tag = svg.substr(open, close - open + 1);
  float box[4];
  if (const size_t at = AttributeValue(tag, "viewBox");
      at != std::string_view::npos && Numbers(tag, at, box, 4) == 4 && box[2] >= 0 && box[3] >= 0) {
    w = box[2];
    h = box[3];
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

}  // namespace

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
  for (RasterResult& r : ready_)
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
    e.failed = !Adopt(e, png, OpaquePixels(png));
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
  OwnSize(std::string_view(*source).substr(0, 4096), e.ownW, e.ownH);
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

void TextureCache::Ask(const std::string& path, Entry& e, int width, int height, RasterLane lane) {
  e.requested = width;
  e.requestedHeight = height;
  e.lane = lane;
  ++e.inFlight;
  ++requested_;
  pool_->Push({path, e.source, width, height}, lane);
}

void TextureCache::Hurry(const std::string& path, Entry& e) {
  e.lane = RasterLane::Now;
  pool_->Hurry(path);
}

void TextureCache::Prepare(const std::string& path, Vec2 pixels, bool upright, bool later) {
  if (later) {
    later_.push_back({path, pixels, upright});
    return;
  }
  Ask(path, pixels, upright, RasterLane::Next);
}

void TextureCache::Ask(const std::string& path, Vec2 pixels, bool upright, RasterLane lane) {
  Entry& e = Load(path);
  if (e.failed || !e.svg || e.picture.solid) return;
  const int width = WidthFor(e, pixels);
  if (e.requested == 0 || (width > e.requested && e.inFlight == 0))
    Ask(path, e, width, upright ? HeightFor(e, pixels, width) : 0, lane);
  else if (e.inFlight > 0 && lane != RasterLane::Later && e.lane == RasterLane::Later)
    Hurry(path, e);  // asked for as hidden, and shows now
}

bool TextureCache::Ready(const std::string& path, Vec2 pixels, bool upright) {
  Entry& e = Load(path);
  if (e.failed || !e.svg || e.picture.solid || e.picture.texture) return true;
  const int width = WidthFor(e, pixels);
  if (e.requested == 0 || e.inFlight == 0)
    Ask(path, e, width, upright ? HeightFor(e, pixels, width) : 0, RasterLane::Now);
  else
    Hurry(path, e);
  return false;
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
    if (e.requested == 0 || e.inFlight == 0)
      Ask(path, e, width, height, RasterLane::Now);
    else
      Hurry(path, e);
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

void TextureCache::EndFrame(int64_t uploadBudgetUs, bool askLater) {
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
    if (bigger || smaller || reshaped)
      Ask(path, e, e.steadyWidth, e.steadyHeight, RasterLane::Next);
  }
  drawn_.clear();
  ++frame_;
  // What may show later is asked for once what this frame showed was, to be rasterised
  // behind it on one worker: a slice each frame, since reading a picture and sizing it up is
  // this thread's work.
  const auto sliceEnd = Clock::now() + std::chrono::microseconds(LATER_SLICE_US);
  size_t asked = 0;
  while (askLater && asked < later_.size() && (asked == 0 || Clock::now() < sliceEnd)) {
    const Later& l = later_[asked++];
    Ask(l.path, l.pixels, l.upright, RasterLane::Later);
  }
  later_.erase(later_.begin(), later_.begin() + static_cast<std::ptrdiff_t>(asked));
  Upload(uploadBudgetUs);
}

void TextureCache::Upload(int64_t budgetUs) {
  const auto start = Clock::now();
  for (RasterResult& r : pool_->Take(budgetUs)) ready_.push_back(std::move(r));
  size_t used = 0;
  for (; used < ready_.size(); ++used) {
    RasterResult& r = ready_[used];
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
  // What may show later does not hold anything up.
  int n = 0;
  for (const auto& [path, e] : entries_) n += e.lane != RasterLane::Later ? e.inFlight : 0;
  return n;
}

}  // namespace platform
