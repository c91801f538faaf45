#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

/// Pictures as textures, loaded on first use. An SVG is rasterised at the size it is drawn,
/// rounded up to a bucket, and again only when it is drawn bigger than its texture; a PNG is
/// loaded once at its own size. A missing picture is reported once.
class TextureCache {
 public:
  struct Picture {
    SDL_Texture* texture = nullptr;  ///< null when the picture could not be loaded
    int width = 0, height = 0;       ///< of the texture
    float aspect = 1;                ///< the picture's own width / height
  };

  /// `assetsRoot` empty: the running engine's assets folder.
  TextureCache(SDL_Renderer* renderer, std::filesystem::path assetsRoot);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The picture at `path` (relative to the assets folder) with a texture of at least
  /// `pixels` where it can.
  const Picture& Get(const std::string& path, Vec2 pixels);

  /// How many times a picture was decoded or rasterised so far.
  int Rasterisations() const { return rasterisations_; }
  /// The texture width an SVG drawn `wanted` pixels wide gets: the next multiple of 32.
  static int Bucket(float wanted);

 private:
  struct Entry {
    Picture picture;
    bool svg = false;
    bool failed = false;
    int requested = 0;         // width of the last rasterisation asked for
    std::vector<char> source;  // SVG text, kept to rasterise again at a bigger size
  };
  bool Load(const std::string& path, Entry& e);
  bool Rasterise(Entry& e, int width);
  bool Adopt(Entry& e, SDL_Surface* surface);
  std::filesystem::path Resolve(const std::string& path) const;

  SDL_Renderer* renderer_;
  std::filesystem::path assetsRoot_;
  std::unordered_map<std::string, Entry> entries_;
  int maxTexture_ = 4096;
  int rasterisations_ = 0;
};

}  // namespace platform
