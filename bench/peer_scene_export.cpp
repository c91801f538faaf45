// Turns one recorded frame of a screen (demo_recorder's file) into what the Godot peer
// (bench/peer) draws: every picture rasterised to a PNG at the size it is drawn (with the game's
// own rasteriser, SDL_image), and a scene.json of sprites and labels in Godot's coordinates
// (origin top-left, y down):
//
//   peer_scene_export --draws FILE --assets DIR --out DIR
//
// {"width", "height", "sprites": [{"png", "x", "y", "sx", "sy", "rotation", "color"}],
//  "labels": [{"text", "x", "y", "w", "h", "size", "color", "outline", "outlineColor"}]}

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "demo_recording.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json Rgba(const bench::Rgba& c) { return Json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

int main(int argc, char** argv) {
  std::string draws, assets, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--draws") draws = argv[i + 1];
    if (flag == "--assets") assets = argv[i + 1];
    if (flag == "--out") out = argv[i + 1];
  }
  bench::DemoRecording recording;
  if (draws.empty() || assets.empty() || out.empty() || !bench::ReadRecording(draws, recording) ||
      recording.frames.empty()) {
    std::fprintf(stderr, "usage: %s --draws RECORDING --assets DIR --out DIR\n", argv[0]);
    return 2;
  }
  fs::create_directories(out);
  SDL_Init(0);
  IMG_Init(IMG_INIT_PNG);
  const float height = recording.height;
  Json scene{{"width", recording.width}, {"height", height}};
  Json sprites = Json::array(), labels = Json::array();
  std::map<std::string, std::string> written;  // picture@size -> png
  for (const bench::RecordedDraw& d : recording.frames.back()) {
    const bench::Transform& m = d.transform;
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    const float cx = d.rect.x + d.rect.w / 2, cy = d.rect.y + d.rect.h / 2;
    const float px = m.a * cx + m.c * cy + m.tx, py = m.b * cx + m.d * cy + m.ty;
    if (d.kind == bench::RecordedDraw::TEXT) {
      const float w = std::fabs(d.rect.w) * sx, h = std::fabs(d.rect.h) * sy;
      labels.push_back(
          {{"text", d.text},
           {"x", px - w / 2},
           {"y", height - py - h / 2},
           {"w", w},
           {"h", h},
           {"size", std::lround(d.fontSize * sy)},
           {"color", Rgba(d.color)},
           {"outline", d.outline.a > 0 ? std::max(1L, std::lround(d.fontSize * sy * 0.06f)) : 0},
           {"outlineColor", Rgba(d.outline)}});
      continue;
    }
    const int w = std::max(1, static_cast<int>(std::lround(std::fabs(d.rect.w) * sx)));
    const int h = std::max(1, static_cast<int>(std::lround(std::fabs(d.rect.h) * sy)));
    Json sprite{{"x", px},
                {"y", height - py},
                {"rotation", -std::atan2(m.b, m.a)},
                {"color", Rgba(d.color)},
                {"w", w},
                {"h", h}};
    if (!d.picture.empty()) {
      const std::string key = d.picture + "@" + std::to_string(w) + "x" + std::to_string(h);
      auto it = written.find(key);
      if (it == written.end()) {
        std::ifstream in(fs::path(assets) / d.picture, std::ios::binary);
        const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        const std::string png = "pic" + std::to_string(written.size()) + ".png";
        if (!s || IMG_SavePNG(s, (fs::path(out) / png).string().c_str()) != 0) {
          std::fprintf(stderr, "cannot rasterise %s\n", d.picture.c_str());
          if (s) SDL_FreeSurface(s);
          continue;
        }
        SDL_FreeSurface(s);
        it = written.emplace(key, png).first;
      }
      sprite["png"] = it->second;
    }
    sprites.push_back(sprite);
  }
  scene["sprites"] = sprites;
  scene["labels"] = labels;
  std::ofstream(fs::path(out) / "scene.json") << scene.dump(1);
  std::printf("%zu sprites (%zu pictures), %zu labels\n", sprites.size(), written.size(),
              labels.size());
  IMG_Quit();
  SDL_Quit();
  return 0;
}
