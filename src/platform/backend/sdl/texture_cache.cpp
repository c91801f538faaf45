#include "platform/backend/sdl/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace platform {

namespace {
bool EndsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path assetsRoot)
    : renderer_(renderer), assetsRoot_(std::move(assetsRoot)) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
      info.max_texture_height > 0)
    maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  maxTexture_ = std::min(maxTexture_, 4096);
}

TextureCache::~TextureCache() {
  for (auto& [path, e] : entries_)
    if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
}

int TextureCache::Bucket(float wanted) {
  const int w = static_cast<int>(std::ceil(std::max(wanted, 1.0f)));
  return (w + 31) / 32 * 32;
}

std::filesystem::path TextureCache::Resolve(const std::string& path) const {
  if (!assetsRoot_.empty()) return assetsRoot_ / path;
  if (Engine* engine = Engine::CurrentOrNull()) return engine->AssetPath(path);
  return std::filesystem::path(FLOORBOUND_ASSETS_DIR) / path;
}

bool TextureCache::Adopt(Entry& e, SDL_Surface* surface) {
  if (!surface) return false;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!texture) return false;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  if (e.picture.texture) SDL_DestroyTexture(e.picture.texture);
  e.picture.texture = texture;
  e.picture.width = w;
  e.picture.height = h;
  if (w > 0 && h > 0) e.picture.aspect = static_cast<float>(w) / static_cast<float>(h);
  ++rasterisations_;
  return true;
}

bool TextureCache::Rasterise(Entry& e, int width) {
  SDL_RWops* rw = SDL_RWFromConstMem(e.source.data(), static_cast<int>(e.source.size()));
  if (!rw) return false;
  // Height 0 keeps the picture's own proportions; the draw stretches it if it must.
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, 0);
  SDL_RWclose(rw);
  // Compared against the width asked for, not the one delivered: rounding inside the
  // rasteriser may give a pixel less, which must not trigger another pass next frame.
  e.requested = width;
  return Adopt(e, surface);
}

bool TextureCache::Load(const std::string& path, Entry& e) {
  const std::filesystem::path file = Resolve(path);
  if (e.svg) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      log::ErrorF("Missing picture {} ({})", path, file.string());
      return false;
    }
    e.source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }
  if (!Adopt(e, IMG_Load(file.string().c_str()))) {
    log::ErrorF("Missing picture {} ({}: {})", path, file.string(), IMG_GetError());
    return false;
  }
  return true;
}

const TextureCache::Picture& TextureCache::Get(const std::string& path, Vec2 pixels) {
  auto [it, added] = entries_.try_emplace(path);
  Entry& e = it->second;
  if (added) {
    e.svg = EndsWithSvg(path);
    e.failed = !Load(path, e);
  }
  if (e.failed || !e.svg) return e.picture;

  const float needW = std::fabs(pixels.x), needH = std::fabs(pixels.y);
  // Neither side may pass what the GPU takes; `aspect` 0 means not known yet.
  auto maxWidth = [&](float aspect) {
    const float m = static_cast<float>(maxTexture_);
    return std::max(1, static_cast<int>(aspect > 0 ? std::floor(m * std::min(1.0f, aspect)) : m));
  };
  auto widthFor = [&](float aspect) {
    const int limit = maxWidth(aspect);
    const float want = std::min(std::max(needW, needH * aspect), static_cast<float>(limit));
    return std::min(Bucket(want), limit);
  };
  if (!e.picture.texture) {
    // The picture's proportions are known once it has been rasterised; a picture drawn
    // taller than it is may need a second, wider pass.
    if (!Rasterise(e, widthFor(0))) {
      log::ErrorF("Cannot rasterise picture {}: {}", path, IMG_GetError());
      e.failed = true;
      return e.picture;
    }
  }
  const int wanted = widthFor(e.picture.aspect);
  if (wanted > e.requested) {
    // Growing in steps of at least a quarter keeps a zoom-in tween from rasterising every
    // few frames.
    const int grown = std::max(wanted, Bucket(static_cast<float>(e.requested) * 1.25f));
    Rasterise(e, std::min(grown, maxWidth(e.picture.aspect)));
  }
  return e.picture;
}

}  // namespace platform
