/*
 * Checks that picture and sound files can really be used by decoding them through SDL and
 * discarding the result. Both checks start with Exists and report through Fail, so a false result
 * comes with a reason whenever the caller passed `error`. Pictures must also show something, and
 * SVG text must be complete before it is rasterised.
 */
#include "platform/backend/sdl/asset_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

namespace {

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

bool Exists(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  // The error_code overload reports an unreadable path as false instead of throwing.
  if (std::filesystem::is_regular_file(file, ec)) return true;
  return Fail(error, "no such file");
}

}  // namespace

std::optional<std::string> SvgDocumentProblem(std::string_view text) {
  if (text.find("<svg") == std::string_view::npos) return "not an SVG document";
  // A final newline after the closing tag is normal. The cast is needed because isspace is
  // undefined for negative char values.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  if (!text.ends_with("</svg>")) return "the SVG document is cut off (no closing </svg>)";
  return std::nullopt;
}

bool DecodesAsPicture(const std::filesystem::path& file, std::string* error) {
  if (!Exists(file, error)) return false;
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return Fail(error, SDL_GetError());
  const bool svg = file.extension() == ".svg";
  if (svg && !IMG_isSVG(rw)) {
    SDL_RWclose(rw);
    return Fail(error, "not an SVG document");
  }
  if (svg) {
    // SDL_RWsize returns a negative number on failure; that becomes an empty text, which is then
    // refused as no SVG document.
    std::string text(static_cast<size_t>(std::max<Sint64>(SDL_RWsize(rw), 0)), '\0');
    text.resize(SDL_RWread(rw, text.data(), 1, text.size()));
    // The check has read the stream to its end, and the loader below reads from the current
    // position.
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (const auto problem = SvgDocumentProblem(text)) {
      SDL_RWclose(rw);
      return Fail(error, *problem);
    }
  }
  // A small raster is enough to know that the picture parses and has something to draw.
  SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, 64, 0) : IMG_Load_RW(rw, 0);
  // Both loaders were told not to close the stream, so it is closed here whether or not they
  // succeeded.
  SDL_RWclose(rw);
  if (!surface) {
    const std::string why = IMG_GetError();
    return Fail(error, why.empty() ? "does not decode" : why);
  }
  bool drawn = false;
  if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
    for (int y = 0; y < rgba->h && !drawn; ++y) {
      // Rows are `pitch` bytes apart, which can be more than 4 * w. In RGBA32 the fourth byte of a
      // pixel is its alpha, so one pixel that is not fully transparent is enough.
      const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w && !drawn; ++x) drawn = row[4 * x + 3] != 0;
    }
    SDL_FreeSurface(rgba);
  }
  SDL_FreeSurface(surface);
  if (!drawn) return Fail(error, "decodes to an empty picture");
  return true;
}

bool DecodesAsSound(const std::filesystem::path& file, std::string* error) {
  if (!Exists(file, error)) return false;
  if (file.extension() != ".wav") return Fail(error, "not a WAV file");
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) return Fail(error, SDL_GetError());
  SDL_FreeWAV(buffer);
  // A WAV file can have a valid header and no samples.
  if (length == 0) return Fail(error, "holds no sound");
  return true;
}

}  // namespace platform
