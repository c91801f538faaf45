#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/element.h"

namespace platform {

/// State of one document being built: its name for errors, the scope that reference paths
/// resolve in, and the reference fix-ups that run once the whole tree exists.
class LoadContext {
 public:
  LoadContext(std::string document, std::filesystem::path assetsRoot)
      : document_(std::move(document)), assetsRoot_(std::move(assetsRoot)) {}

  const std::string& Document() const { return document_; }
  const std::filesystem::path& AssetsRoot() const { return assetsRoot_; }

  [[noreturn]] void Fail(const std::string& jsonPath, const std::string& message) const;

  /// Screens: paths start with a root's name ("Canvas/Title"). Templates: paths are relative
  /// to the template's root, "" being the root itself.
  void SetScreenScope(std::vector<Element*> roots) {
    roots_ = std::move(roots);
    screenScope_ = true;
  }
  void SetTemplateScope(Element* root) {
    roots_ = {root};
    screenScope_ = false;
  }
  Element* Resolve(std::string_view path) const;

  void Defer(std::function<void()> fixup) { deferred_.push_back(std::move(fixup)); }
  void RunDeferred();

  /// Fails unless `asset` names a file under the assets folder.
  void CheckAsset(const std::string& jsonPath, const std::string& asset) const;
  /// Logs an error (once per asset and process) unless `asset` names a file under the assets
  /// folder: for assets that have a fallback.
  void CheckOptionalAsset(const std::string& jsonPath, const std::string& asset) const;

 private:
  std::string document_;
  std::filesystem::path assetsRoot_;
  std::vector<Element*> roots_;
  bool screenScope_ = false;
  std::vector<std::function<void()>> deferred_;
};

}  // namespace platform
