#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/skeleton/skeleton_data.h"

namespace platform {

/// Loads skeleton files by asset path (relative to the assets root, e.g.
/// "skeletons/hero.json") and keeps them, so every character of a kind shares one
/// SkeletonData. Skeletons already built keep the data they were built from. Main thread only.
class SkeletonCache {
 public:
  explicit SkeletonCache(std::filesystem::path assetsRoot);

  /// The cached data, loading it on first use. On failure returns nullptr and, when `error` is
  /// given, writes why; failures are not cached, so a later call tries again.
  [[nodiscard]] std::shared_ptr<const SkeletonData> Get(std::string_view path,
                                                        std::string* error = nullptr);
  /// Forgets the cached data; the next Get reads the file again.
  void Drop(std::string_view path);
  void Clear();
  /// Reads the file again now and caches the result. On failure returns nullptr and keeps the
  /// data cached before, so a broken edit does not take a character away.
  [[nodiscard]] std::shared_ptr<const SkeletonData> Reload(std::string_view path,
                                                           std::string* error = nullptr);

  bool IsCached(std::string_view path) const;
  const std::filesystem::path& Root() const { return root; }

 private:
  static std::string Key(std::string_view path);
  [[nodiscard]] std::shared_ptr<const SkeletonData> Load(const std::string& key,
                                                         std::string* error) const;

  std::filesystem::path root;
  std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> entries;
};

}  // namespace platform
