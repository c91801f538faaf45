#include "platform/backend/sdl/sdl_renderer.h"

#include <SDL.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "platform/backend/sdl/text_cache.h"
#include "platform/backend/sdl/texture_cache.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"

namespace platform {

namespace {

constexpr Color DEFAULT_BACKGROUND{0.06f, 0.09f, 0.20f, 1};
constexpr Color MISSING_PICTURE{1, 0, 1, 1};
constexpr int64_t SHAKE_US = 150'000;
constexpr float SHAKE_PIXELS = 9;
// Longest triangle edge, in pixels, that SDL's software renderer maps textures onto well.
constexpr float SOFTWARE_MAX_EDGE = 256;
constexpr int SOFTWARE_MAX_SPLITS = 512;
// Height of the strip of colour BlendFill blits, again and again, down a rectangle.
constexpr int FILL_ROWS = 64;
// Blended colour rectangles smaller than this many pixels are left to SDL's fill.
constexpr float FILL_MIN_AREA = 64 * 64;
// Time of a frame the uploads of pictures rasterised in the background may take.
constexpr int64_t UPLOAD_BUDGET_US = 3000;
// Time of a frame the hidden texts rendered ahead may take.
constexpr uint64_t TEXT_AHEAD_BUDGET_US = 2000;
// Frames a text's new size must hold before it is rendered at it.
constexpr int TEXT_STEADY_FRAMES = 6;
// Frames a text's size record is kept unused (a label hidden until the end of a level).
constexpr uint64_t TEXT_SIZE_FRAMES = 60 * 60 * 10;

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

bool AxisAligned(const Affine2& m) { return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f; }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetsRoot, FontSpec font,
                         FontLookup* fonts, bool present, int rasterWorkers)
    : renderer_(renderer),
      textures_(std::make_unique<TextureCache>(renderer, std::move(assetsRoot), rasterWorkers)),
      texts_(std::make_unique<TextCache>(renderer, std::move(font), fonts)),
      present_(present),
      waitForPictures_(!present) {
  textures_->SetWaitForFirstDraws(waitForPictures_);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::SetWaitForPictures(bool wait) {
  waitForPictures_ = wait;
  textures_->SetWaitForFirstDraws(wait || screenStarting_);
}

SdlRenderer::~SdlRenderer() {
  if (fill_) SDL_DestroyTexture(fill_);
  texts_.reset();
  textures_.reset();
}

void SdlRenderer::SetViewport(Rect viewport) {
  viewport_ = viewport;
  textures_->SetScreen({viewport.w, viewport.h});
}

void SdlRenderer::Shake() { shakeAsked_ = true; }

SdlRenderer::Stats SdlRenderer::GetStats() const {
  return {textures_->Rasterisations(),
          texts_->Renders(),
          texts_->Size(),
          textures_->Waits(),
          textures_->Skips(),
          textures_->Uploads(),
          textures_->UploadedBytes(),
          textures_->UploadUs(),
          texts_->RenderUs(),
          presentUs_};
}

const FontSpec& SdlRenderer::Font() const { return texts_->Font(); }

void SdlRenderer::BeginFrame(Vec2, int64_t timeUs) {
  // The shake follows the game's clock, so an offscreen run with a fixed step draws it the
  // same every time.
  if (shakeAsked_) {
    shakeAsked_ = false;
    shakeStartUs_ = timeUs;
  }
  shake_ = {};
  if (shakeStartUs_ >= 0) {
    const int64_t t = timeUs - shakeStartUs_;
    if (t >= 0 && t < SHAKE_US) {
      // A decaying wobble whose direction turns a few times over the shake.
      const float k = 1.0f - static_cast<float>(t) / static_cast<float>(SHAKE_US);
      const float turn = static_cast<float>(t) / 1000.0f * 0.35f;
      shake_ = Vec2{std::cos(turn), std::sin(turn)} * (SHAKE_PIXELS * k);
    } else if (t >= SHAKE_US) {
      shakeStartUs_ = -1;
    }
  }

  const SDL_Rect vp{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
                    static_cast<int>(viewport_.w), static_cast<int>(viewport_.h)};
  int outputW = 0, outputH = 0;
  SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
  const bool bars = vp.x > 0 || vp.y > 0 || vp.w < outputW || vp.h < outputH;
  const Camera* camera = Camera::Main();
  const SDL_Color bg = ToSdl(camera ? camera->background : DEFAULT_BACKGROUND);

  // Without letterbox bars the clear paints the background: a full-screen fill would cost a
  // GPU pass, or in software (blended) most of a frame.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (bars)
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  else
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderSetViewport(renderer_, &vp);
  if (bars) {
    const SDL_Rect inside{0, 0, vp.w, vp.h};
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);  // opaque
    SDL_RenderFillRect(renderer_, &inside);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
}

Vec2 SdlRenderer::ToTarget(const Affine2& transform, Vec2 local) const {
  const Vec2 p = transform.Apply(local);
  return {p.x + shake_.x, viewport_.h - p.y + shake_.y};
}

bool SdlRenderer::PushUprightQuad(const Affine2& transform, Vec2 snap, SDL_Color color) {
  if (geometry_.size() != 6 || !AxisAligned(transform) || transform.a <= 0 || transform.d <= 0)
    return false;
  // ImageGeometry's whole quad: bottom-left, bottom-right, top-right, bottom-left, top-right,
  // top-left, with the texture's corners (v down).
  static constexpr float QUAD_UV[6][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
  for (size_t i = 0; i < 6; ++i)
    if (std::fabs(geometry_[i].uv.x - QUAD_UV[i][0]) > 1e-4f ||
        std::fabs(geometry_[i].uv.y - QUAD_UV[i][1]) > 1e-4f)
      return false;
  // Corners taken from two opposite ones, so that SDL sees an exact rectangle.
  const Vec2 lb = ToTarget(transform, geometry_[0].position) + snap;
  const Vec2 rt = ToTarget(transform, geometry_[2].position) + snap;
  const SDL_Vertex tl{{lb.x, rt.y}, color, {0, 0}}, tr{{rt.x, rt.y}, color, {1, 0}};
  const SDL_Vertex br{{rt.x, lb.y}, color, {1, 1}}, bl{{lb.x, lb.y}, color, {0, 1}};
  for (const SDL_Vertex& v : {tl, tr, br, tl, br, bl}) vertices_.push_back(v);
  return true;
}

void SdlRenderer::CopyClipped(SDL_Texture* texture, SDL_Color color) {
  // The quad PushUprightQuad made: its top-left and bottom-right corners.
  const SDL_FPoint a = vertices_[0].position, b = vertices_[2].position;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const float w = b.x - a.x, h = b.y - a.y;
  if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) return;
  // Only the part on the screen: SDL's software blit of a picture scaled far past the screen
  // (a pop-in) otherwise costs as much as the whole of it.
  const float x0 = std::max(a.x, 0.0f), y0 = std::max(a.y, 0.0f);
  const float x1 = std::min(b.x, viewport_.w), y1 = std::min(b.y, viewport_.h);
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect src{static_cast<int>(std::floor((x0 - a.x) / w * static_cast<float>(tw))),
               static_cast<int>(std::floor((y0 - a.y) / h * static_cast<float>(th))), 0, 0};
  src.w =
      std::min(tw, static_cast<int>(std::ceil((x1 - a.x) / w * static_cast<float>(tw)))) - src.x;
  src.h =
      std::min(th, static_cast<int>(std::ceil((y1 - a.y) / h * static_cast<float>(th)))) - src.y;
  if (src.w <= 0 || src.h <= 0) return;
  // The destination of exactly those texels, so that the cut does not shift the picture.
  const SDL_FRect dst{a.x + static_cast<float>(src.x) * w / static_cast<float>(tw),
                      a.y + static_cast<float>(src.y) * h / static_cast<float>(th),
                      static_cast<float>(src.w) * w / static_cast<float>(tw),
                      static_cast<float>(src.h) * h / static_cast<float>(th)};
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyF(renderer_, texture, &src, &dst);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
}

bool SdlRenderer::BlendFill(const SDL_FRect& rect, SDL_Color c) {
  // SDL's software fill blends pixel by pixel in plain C: a dim over the whole screen costs
  // milliseconds a frame. A blit of an opaque picture at a constant alpha onto a target of
  // the same layout has SDL's fast path, several times quicker, and gives the same colours.
  if (fillFailed_) return false;
  const int width = static_cast<int>(std::ceil(viewport_.w));
  if (!fill_ || fillWidth_ < width) {
    if (fill_) SDL_DestroyTexture(fill_);
    fill_ = nullptr;
    uint32_t format = targetFormat_;
    if (!format)
      if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
        format = SDL_GetWindowPixelFormat(window);
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (!format || !SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) || bpp != 32 ||
        !(fill_ = SDL_CreateTexture(renderer_, SDL_MasksToPixelFormatEnum(32, r, g, b, 0),
                                    SDL_TEXTUREACCESS_STREAMING, width, FILL_ROWS))) {
      fillFailed_ = true;  // SDL's own fill it is, from now on
      return false;
    }
    fillWidth_ = width;
    fillColour_ = 0xffffffff;
    SDL_SetTextureBlendMode(fill_, SDL_BLENDMODE_BLEND);
  }
  const uint32_t rgb = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
  if (rgb != fillColour_) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(fill_, nullptr, &pixels, &pitch) != 0) return false;
    Uint32 format = 0;
    SDL_QueryTexture(fill_, &format, nullptr, nullptr, nullptr);
    SDL_PixelFormat* f = SDL_AllocFormat(format);
    const Uint32 value = f ? SDL_MapRGB(f, c.r, c.g, c.b) : 0;
    if (f) SDL_FreeFormat(f);
    for (int y = 0; y < FILL_ROWS; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
      std::fill(row, row + fillWidth_, value);
    }
    SDL_UnlockTexture(fill_);
    fillColour_ = rgb;
  }
  SDL_SetTextureAlphaMod(fill_, c.a);
  // Whole pixels as SDL's fill takes them, strip by strip, each copied 1:1.
  const int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
  const int w = std::min(fillWidth_, static_cast<int>(rect.w)), h = static_cast<int>(rect.h);
  for (int top = 0; top < h; top += FILL_ROWS) {
    const SDL_Rect src{0, 0, w, std::min(FILL_ROWS, h - top)};
    const SDL_Rect dst{x, y + top, src.w, src.h};
    SDL_RenderCopy(renderer_, fill_, &src, &dst);
  }
  return true;
}

void SdlRenderer::DrawTriangles(SDL_Texture* texture, const Affine2& transform, Color color,
                                Vec2 snap) {
  if (geometry_.empty()) return;
  const SDL_Color c = ToSdl(color);
  vertices_.clear();
  auto push = [&](const TexturedVertex& v) {
    // SDL refuses the whole draw for a coordinate a rounding error outside 0..1.
    vertices_.push_back(
        SDL_Vertex{{v.position.x, v.position.y},
                   c,
                   {std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f)}});
  };
  // SDL's software renderer has two faults this works around. It turns two triangles that
  // share an edge and look like an upright rectangle into a plain blit, which mirrors a
  // quarter-turned picture and garbles cut-up ones: a zero-area triangle off the target
  // between every two real ones keeps it on the triangle path. And it maps textures wrongly
  // across very large triangles (a full-screen background slips along its diagonal), so
  // big ones are halved until they are small enough.
  const TexturedVertex nowhere{{-64, -64}, {0, 0}};
  // Neither fault touches plain colour (untextured) triangles, nor an upright whole picture
  // given top-left corner first, which SDL then draws as a blit: several times cheaper per
  // pixel than its triangle path.
  const bool triangles = software_ && texture;
  const bool blit = triangles && PushUprightQuad(transform, snap, c);
  if (!texture && software_ && PushUprightQuad(transform, snap, c)) {
    // An upright colour quad: a rectangle fill, cut to the screen (a dimmed backdrop scaled
    // far past it in a pop-in costs no more than the screen).
    const SDL_FPoint a = vertices_[0].position, b = vertices_[2].position;
    const SDL_FRect r{std::max(a.x, 0.0f), std::max(a.y, 0.0f),
                      std::min(b.x, viewport_.w) - std::max(a.x, 0.0f),
                      std::min(b.y, viewport_.h) - std::max(a.y, 0.0f)};
    if (r.w > 0 && r.h > 0 && !(c.a < 255 && r.w * r.h >= FILL_MIN_AREA && BlendFill(r, c))) {
      SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer_, &r);
    }
    return;
  }
  for (size_t i = 0; !blit && i + 2 < geometry_.size(); i += 3) {
    pending_.clear();
    int splits = SOFTWARE_MAX_SPLITS;  // a picture scaled far beyond the screen stays cheap
    for (size_t k = 0; k < 3; ++k)
      pending_.push_back(
          {ToTarget(transform, geometry_[i + k].position) + snap, geometry_[i + k].uv});
    while (!pending_.empty()) {
      const TexturedVertex a = pending_[pending_.size() - 3];
      const TexturedVertex b = pending_[pending_.size() - 2];
      const TexturedVertex d = pending_[pending_.size() - 1];
      pending_.resize(pending_.size() - 3);
      if (!triangles) {
        for (const TexturedVertex& v : {a, b, d}) push(v);
        continue;
      }
      const float ab = (b.position - a.position).Length();
      const float bd = (d.position - b.position).Length();
      const float da = (a.position - d.position).Length();
      const float longest = std::max({ab, bd, da});
      if (longest > SOFTWARE_MAX_EDGE && splits-- > 0) {
        // Halve the longest edge (p, q), opposite r.
        const TexturedVertex& p = longest == ab ? a : longest == bd ? b : d;
        const TexturedVertex& q = longest == ab ? b : longest == bd ? d : a;
        const TexturedVertex& r = longest == ab ? d : longest == bd ? a : b;
        const TexturedVertex m{(p.position + q.position) * 0.5f, (p.uv + q.uv) * 0.5f};
        for (const TexturedVertex& v : {p, m, r, m, q, r}) pending_.push_back(v);
        continue;
      }
      for (const TexturedVertex& v : {a, b, d, nowhere, nowhere, nowhere}) push(v);
    }
  }
  if (blit) {
    CopyClipped(texture, c);
    return;
  }
  if (!texture)
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                         nullptr, 0) != 0 &&
      !geometryFailed_) {
    geometryFailed_ = true;  // once: it would repeat every frame
    log::ErrorF("SDL cannot draw a picture: {}", SDL_GetError());
  }
}

void SdlRenderer::DrawImage(const ImageDraw& draw) {
  if (draw.color.a <= 0) return;
  const Vec2 scale = draw.transform.ScaleFactors();
  const Vec2 pixels{std::fabs(draw.rect.w) * scale.x, std::fabs(draw.rect.h) * scale.y};
  SDL_Texture* texture = nullptr;  // a plain colour quad
  Color color = draw.color;
  float aspect = draw.rect.h != 0 ? draw.rect.w / draw.rect.h : 1;
  if (!draw.picture.empty()) {
    const TextureCache::Picture& picture =
        textures_->Get(draw.picture, pixels, AxisAligned(draw.transform));
    if (picture.solid) {
      // A plain fill: a colour quad, whatever size it is stretched to.
      color = {color.r * picture.solidColor.r, color.g * picture.solidColor.g,
               color.b * picture.solidColor.b, color.a};
      aspect = picture.aspect;
    } else if (picture.texture) {
      texture = picture.texture;
      aspect = picture.aspect;
      // An opaque picture at full alpha is copied without blending.
      SDL_SetTextureBlendMode(
          texture, picture.opaque && color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    } else {
      color = {MISSING_PICTURE.r, MISSING_PICTURE.g, MISSING_PICTURE.b, draw.color.a};
    }
  }
  geometry_.clear();
  ImageGeometry::Build(draw, aspect, geometry_);
  DrawTriangles(texture, draw.transform, color, {});
}

std::optional<TextCache::Key> SdlRenderer::TextKeyFor(const TextDraw& draw, Vec2 scale, float* k) {
  if (scale.x <= 0 || scale.y <= 0) return std::nullopt;
  const int wanted = std::min(512, static_cast<int>(std::lround(draw.fontSize * scale.y)));
  if (wanted < 1) return std::nullopt;
  TextCache::Key key;
  key.text = draw.text;
  TextSize& size = SteadyTextSize(draw, wanted);
  key.pixelSize = size.rendered;
  // The rendered text is drawn `k` times its size while its size moves.
  *k = static_cast<float>(wanted) / static_cast<float>(key.pixelSize);
  key.bold = draw.bold;
  if (draw.overflow == TextOverflow::Wrap)
    key.wrapWidth = SteadyWrapWidth(size, WrapWidth(draw, scale, key.pixelSize, *k));
  if (draw.overflow == TextOverflow::Ellipsis)
    key.text =
        texts_->Fit(draw.text, key.pixelSize, key.bold, WrapWidth(draw, scale, key.pixelSize, *k));
  if (draw.outline.a > 0)
    key.outline = std::max(1, static_cast<int>(std::lround(key.pixelSize * 0.06f)));
  key.align = draw.hAlign;
  return key;
}

void SdlRenderer::DrawText(const TextDraw& draw) {
  if (draw.text.empty() || draw.color.a <= 0) return;
  const Vec2 scale = draw.transform.ScaleFactors();
  float k = 1;
  const std::optional<TextCache::Key> key = TextKeyFor(draw, scale, &k);
  if (!key) return;
  const uint64_t nowMs = SDL_GetTicks64();
  const TextCache::Rendered* text = texts_->Get(*key, nowMs);
  if (!text) return;

  // The text's size in the element's own units, placed by the alignment.
  const Rect& r = draw.rect;
  float w = static_cast<float>(text->width) * k / scale.x;
  float h = static_cast<float>(text->height) * k / scale.y;
  if (draw.overflow == TextOverflow::Shrink) {
    // Drawn smaller from the texture of its own size (the same texture whatever the box), as
    // narrow as the box.
    const float fit = w > r.w && w > 0 ? r.w / w : 1.0f;
    w *= fit;
    h *= fit;
    k *= fit;
  }
  float x = r.x + (r.w - w) / 2;
  if (draw.hAlign == HAlign::Left) x = r.x;
  if (draw.hAlign == HAlign::Right) x = r.x + r.w - w;
  float y = r.y + (r.h - h) / 2;
  if (draw.vAlign == VAlign::Top) y = r.y + r.h - h;
  if (draw.vAlign == VAlign::Bottom) y = r.y;
  const Rect quad{x, y, w, h};
  const Rect* clip = draw.overflow == TextOverflow::Truncate ? &draw.rect : nullptr;

  // Unrotated text lands on whole pixels, which keeps small glyphs sharp.
  Vec2 snap;
  if (AxisAligned(draw.transform) && k == 1) {
    const Vec2 tl = ToTarget(draw.transform, {x, y + h});
    snap = Vec2{std::round(tl.x), std::round(tl.y)} - tl;
  }
  if (text->outline) {
    const float ow = static_cast<float>(text->outlineWidth) * k / scale.x;
    const float oh = static_cast<float>(text->outlineHeight) * k / scale.y;
    geometry_.clear();
    ImageGeometry::AppendQuad({x - (ow - w) / 2, y - (oh - h) / 2, ow, oh}, clip, geometry_);
    DrawTriangles(text->outline, draw.transform, draw.outline, snap);
  }
  geometry_.clear();
  ImageGeometry::AppendQuad(quad, clip, geometry_);
  DrawTriangles(text->fill, draw.transform, draw.color, snap);
}

void SdlRenderer::EndFrame() {
  const uint64_t presentStart = SDL_GetPerformanceCounter();
  if (present_) {
    SDL_RenderPresent(renderer_);
    // SDL maps the touch and mouse events that arrive before the next frame into the
    // renderer's viewport: left at the letterboxed area, a touch above or below it would land
    // off by the bars (on a phone's screen, by a tenth of its height).
    SDL_RenderSetViewport(renderer_, nullptr);
  } else
    SDL_RenderFlush(renderer_);  // the frame stays in the target surface, ready to read
  presentUs_ += static_cast<int64_t>((SDL_GetPerformanceCounter() - presentStart) * 1'000'000 /
                                     SDL_GetPerformanceFrequency());
  textures_->EndFrame(UPLOAD_BUDGET_US);
  if (!textsAhead_.empty()) {
    // Hidden texts of the screen, rendered ahead within a slice of the frame and kept until
    // they show.
    const uint64_t start = SDL_GetPerformanceCounter();
    const uint64_t budget = SDL_GetPerformanceFrequency() * TEXT_AHEAD_BUDGET_US / 1'000'000;
    size_t done = 0;
    while (done < textsAhead_.size() && SDL_GetPerformanceCounter() - start < budget)
      texts_->Pin(textsAhead_[done++], SDL_GetTicks64());
    textsAhead_.erase(textsAhead_.begin(), textsAhead_.begin() + static_cast<ptrdiff_t>(done));
  }
  if (screenStarting_) {
    screenStarting_ = false;
    textures_->SetWaitForFirstDraws(waitForPictures_);
  }
  ++frame_;
  const uint64_t nowMs = SDL_GetTicks64();
  if (nowMs - lastEvictMs_ >= 250) {
    texts_->Evict(nowMs);
    lastEvictMs_ = nowMs;
    for (auto it = textSizes_.begin(); it != textSizes_.end();)
      it = it->second.frame + TEXT_SIZE_FRAMES < frame_ ? textSizes_.erase(it) : std::next(it);
  }
}

int SdlRenderer::WrapWidth(const TextDraw& draw, Vec2 scale, int pixelSize, float k) {
  if (k == 1) return std::max(1, static_cast<int>(std::lround(draw.rect.w * scale.x)));
  // A stand-in size wraps at the width of that size, whatever the scale this frame: the same
  // texture every frame of the animation.
  const float perUnit = draw.fontSize > 0 ? static_cast<float>(pixelSize) / draw.fontSize : 1;
  return std::max(1, static_cast<int>(std::lround(draw.rect.w * perUnit * scale.x / scale.y)));
}

SdlRenderer::TextSize& SdlRenderer::SteadyTextSize(const TextDraw& draw, int wanted) {
  // A label's text at any scale, whatever it says (a number counting up); without an owner,
  // the same words in the same font size, box and style.
  std::string id;
  if (draw.owner) {
    id = fmt::format("\x1e{}\x1f{}\x1f{}", draw.owner, draw.fontSize, draw.outline.a > 0);
  } else {
    id = draw.text;
    id += fmt::format("\x1f{}\x1f{}\x1f{}\x1f{}\x1f{}\x1f{}", draw.fontSize, draw.bold,
                      static_cast<int>(draw.overflow),
                      draw.overflow == TextOverflow::Wrap ? draw.rect.w : 0, draw.outline.a > 0,
                      static_cast<int>(draw.hAlign));
  }
  auto [it, added] = textSizes_.try_emplace(std::move(id));
  TextSize& t = it->second;
  if (added) {
    // A text first met far bigger than text ever rests on a screen is popping in: a smaller
    // render stands in until its size holds.
    const int cap = std::max(24, static_cast<int>(viewport_.h / 16));
    t.rendered = std::min(wanted, cap);
    t.wanted = wanted;
    t.frame = frame_;
    return t;
  }
  if (t.frame != frame_) {
    t.frame = frame_;
    if (wanted == t.wanted) {
      ++t.steadyFrames;
    } else {
      t.wanted = wanted;
      t.steadyFrames = 0;
    }
  }
  if (wanted != t.rendered && wanted == t.wanted && t.steadyFrames >= TEXT_STEADY_FRAMES)
    t.rendered = wanted;
  return t;
}

int SdlRenderer::SteadyWrapWidth(TextSize& t, int wrap) {
  if (t.wrapFrame != frame_) {
    t.wrapFrame = frame_;
    if (wrap == t.wrapWanted) {
      ++t.wrapSteadyFrames;
    } else {
      t.wrapWanted = wrap;
      t.wrapSteadyFrames = 0;
    }
  }
  // At the rendered size the exact wrap width follows the scale to the pixel, so in the last
  // frames of a pop-in (or an overshoot around rest) it would be new every frame.
  if (t.wrap == 0 || t.wrapSize != t.rendered ||
      (wrap == t.wrapWanted && t.wrapSteadyFrames >= TEXT_STEADY_FRAMES)) {
    t.wrap = wrap;
    t.wrapSize = t.rendered;
  }
  return t.wrap;
}

void SdlRenderer::PrepareImage(const ImageDraw& draw, bool shown) {
  if (draw.picture.empty()) return;
  const Vec2 scale = draw.transform.ScaleFactors();
  // What is hidden is asked for at the end of the frame: the workers first rasterise what
  // the next frame shows.
  textures_->Prepare(draw.picture,
                     {std::fabs(draw.rect.w) * scale.x, std::fabs(draw.rect.h) * scale.y},
                     AxisAligned(draw.transform), !shown);
}

void SdlRenderer::PrepareText(const TextDraw& draw, bool render) {
  // SDL_ttf renders on this thread only; a text ready before its first frame is enough.
  TextDraw d = draw;
  d.color.a = 1;
  if (d.text.empty()) return;
  float k = 1;
  std::optional<TextCache::Key> key = TextKeyFor(d, d.transform.ScaleFactors(), &k);
  if (!key) return;
  // A hidden text is rendered later, a few a frame: rendering every hidden label of a
  // screen here would hold its first frame.
  if (render)
    texts_->Get(*key, SDL_GetTicks64());
  else if (!texts_->Has(*key))
    textsAhead_.push_back(std::move(*key));
}

int SdlRenderer::PreparationsAsked() const { return textures_->Requested(); }
int SdlRenderer::PreparationsPending() const { return textures_->Pending(); }
void SdlRenderer::FinishPreparations(int timeoutMs) { textures_->Finish(timeoutMs); }

void SdlRenderer::ScreenStarts() {
  texts_->Unpin();
  textsAhead_.clear();
  // A new screen's first frame shows it whole: the pictures it draws are waited for (they
  // were asked for first), the hidden rest comes in the background.
  screenStarting_ = true;
  textures_->SetWaitForFirstDraws(true);
}

}  // namespace platform
