/*
 * Maps asset paths to parsed skeleton data, one shared object per normalised path. Each lookup
 * turns its path into a key first; Get answers from the map or falls through to Load, while Reload
 * goes straight to Load and replaces the entry only on success.
 */
#include "platform/skeleton/skeleton_cache.h"

#include <fstream>
#include <iterator>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "platform/util/json.h"

namespace platform {

SkeletonCache::SkeletonCache(std::filesystem::path assetsRoot) : root(std::move(assetsRoot)) {}

// "skeletons/./hero.json" and "skeletons/hero.json" must share one entry.
std::string SkeletonCache::Key(std::string_view path) {
  // Purely lexical: the disk is not consulted, so links are not resolved and the file need not
  // exist.
  return std::filesystem::path(path).lexically_normal().generic_string();
}

std::shared_ptr<const SkeletonData> SkeletonCache::Load(const std::string& key,
                                                        std::string* error) const {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return nullptr;
  };
  const std::filesystem::path file = root / key;
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(fmt::format("{}: cannot open {}", key, file.string()));
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (const auto problem = JsonLimitProblem(text))
    return fail(fmt::format("{}: invalid JSON: {}", key, *problem));
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return fail(fmt::format("{}: invalid JSON: {}", key, e.what()));
  }
  // The key doubles as the source name, so parse messages name the asset.
  return SkeletonData::Parse(json, key, error);
}

std::shared_ptr<const SkeletonData> SkeletonCache::Get(std::string_view path, std::string* error) {
  std::string key = Key(path);
  // A hit leaves the error string untouched, so callers must judge by the returned pointer.
  if (auto it = entries.find(key); it != entries.end()) return it->second;
  auto data = Load(key, error);
  if (data) entries.emplace(std::move(key), data);
  return data;
}

void SkeletonCache::Drop(std::string_view path) { entries.erase(Key(path)); }

void SkeletonCache::Clear() { entries.clear(); }

std::shared_ptr<const SkeletonData> SkeletonCache::Reload(std::string_view path,
                                                          std::string* error) {
  std::string key = Key(path);
  auto data = Load(key, error);
  // Assignment replaces an existing entry, which emplace would leave in place.
  if (data) entries[std::move(key)] = data;
  return data;
}

bool SkeletonCache::IsCached(std::string_view path) const { return entries.contains(Key(path)); }

}  // namespace platform
