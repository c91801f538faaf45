#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace account {

/// The files of a folder over HTTP (the browser build of the game, served beside the
/// platform's API on the same origin). A request path names a file under the folder and can
/// never leave it: "..", hidden names, backslashes and control characters are refused, and a
/// path that resolves (through links) outside the folder is not found. "/" is index.html.
///
/// Each file goes with its type (application/wasm for WebAssembly), compressed where the
/// browser takes it and a precompressed twin lies beside it (NAME.br, NAME.gz), with an ETag
/// and "Cache-Control: no-cache": the names carry no version, so the browser checks each
/// time and gets 304 Not Modified for what it has.
class StaticFiles {
 public:
  struct Answer {
    int status = 404;
    std::string contentType;
    /// Headers besides the type (Content-Encoding, ETag, Cache-Control, Vary, ...).
    std::vector<std::pair<std::string, std::string>> headers;
    /// The file to send (empty for a 304 or a refusal).
    std::filesystem::path file;
  };

  explicit StaticFiles(std::filesystem::path root);

  /// What to answer a GET of `path` (decoded, without the query) from a browser that sent
  /// `acceptEncoding` and `ifNoneMatch` (either may be empty).
  Answer Get(std::string_view path, std::string_view acceptEncoding,
             std::string_view ifNoneMatch) const;

  /// The type of a file by its name.
  static std::string TypeOf(const std::filesystem::path& file);

 private:
  /// The file under the root that `path` names, or nullopt when it names none.
  std::optional<std::filesystem::path> Resolve(std::string_view path) const;

  std::filesystem::path root_;
};

}  // namespace account
