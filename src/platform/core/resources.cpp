/*
 * Maps asset names to files under the assets root and loads them as JSON. A load asks the document
 * shelf first and opens the file only when the shelf has nothing for that path.
 */
#include "platform/core/resources.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/design/document_shelf.h"
#include "platform/log/log.h"

namespace platform {

std::filesystem::path Resources::Root() {
  if (Engine* engine = Engine::CurrentOrNull()) return engine->AssetsRoot();
  return std::filesystem::path(FLOORBOUND_ASSETS_DIR);
}

std::filesystem::path Resources::PathOf(std::string_view name) {
  std::string file(name);
  // The cast to unsigned char matters: tolower is undefined for negative values, which non-ASCII
  // bytes can be where char is signed.
  for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Root() / (file + ".json");
}

std::optional<Json> Resources::LoadJson(std::string_view name) {
  const std::filesystem::path path = PathOf(name);
  if (std::optional<Json> read = DocumentShelf::Global().Take(path)) return read;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error("Resources: no file " + path.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<Json> document = ParseJson(text.str(), &error);
  // The empty document is returned after logging, so callers must test the result.
  if (!document) log::Error("Resources: " + path.string() + " is not JSON: " + error);
  return document;
}

}  // namespace platform
