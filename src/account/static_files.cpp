/*
 * Turns a request path into the status, headers and file to answer with, without reading the
 * file's contents. Get asks Resolve for a file under the root, takes the type from its name, swaps
 * in a compressed twin when Accepts allows one, and builds an ETag from the file chosen. A path
 * that Resolve turns down leaves the Answer at its default of 404. Only the constructor sets
 * root_, so calls share no changing state.
 */
#include "account/static_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace account {

namespace fs = std::filesystem;

namespace {

bool Accepts(std::string_view acceptEncoding, std::string_view coding) {
  // "gzip, deflate, br" or "br;q=1.0, gzip;q=0.8": a coding with q=0 is refused.
  size_t at = 0;
  while (at < acceptEncoding.size()) {
    size_t end = acceptEncoding.find(',', at);
    if (end == std::string_view::npos) end = acceptEncoding.size();
    std::string_view item = acceptEncoding.substr(at, end - at);
    at = end + 1;
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const size_t semicolon = item.find(';');
    std::string_view name = item.substr(0, semicolon);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name != coding) continue;
    if (semicolon == std::string_view::npos) return true;
    std::string_view q = item.substr(semicolon + 1);
    while (!q.empty() && q.front() == ' ') q.remove_prefix(1);
    // Refused when nothing but the characters of "q=0." is left: "q=0" and "q=0.000" are refusals,
    // while "q=0.5" has a 5 and is accepted.
    return !(q.starts_with("q=0") && q.find_first_not_of("q=0.") == std::string_view::npos);
  }
  return false;
}

bool IsFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

}  // namespace

StaticFiles::StaticFiles(fs::path root) {
  std::error_code ec;
  // Resolve compares this with canonical paths, so links in the root itself have to be followed
  // here too.
  root_ = fs::weakly_canonical(fs::absolute(root), ec);
  if (ec) root_ = fs::absolute(root).lexically_normal();
}

// The extension is compared exactly, so ".HTML" goes out as application/octet-stream.
std::string StaticFiles::TypeOf(const fs::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js") return "text/javascript; charset=utf-8";
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".json") return "application/json";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".png") return "image/png";
  if (ext == ".ico") return "image/x-icon";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";  // the data package and anything else
}

std::optional<fs::path> StaticFiles::Resolve(std::string_view path) const {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::string rel(path.substr(1));
  if (rel.empty() || rel.back() == '/') rel += "index.html";
  fs::path file = root_;
  size_t at = 0;
  while (at <= rel.size()) {
    size_t end = rel.find('/', at);
    if (end == std::string::npos) end = rel.size();
    const std::string_view part = std::string_view(rel).substr(at, end - at);
    at = end + 1;
    // No parent, no current, no empty step, no hidden file, no other separator or control.
    if (part.empty() || part.front() == '.') return std::nullopt;
    for (const char c : part)
      if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f) return std::nullopt;
    file /= std::string(part);
  }
  // A link inside the folder may point anywhere: what counts is where the file really is.
  std::error_code ec;
  const fs::path real = fs::canonical(file, ec);
  if (ec) return std::nullopt;
  // Compared step by step, not as text: /srv/www2/a is not under /srv/www, though the string
  // starts the same. rootEnd reaches the end when each step of the root matched.
  const auto [rootEnd, realAt] =
      std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
  if (rootEnd != root_.end() || !IsFile(real)) return std::nullopt;
  return real;
}

StaticFiles::Answer StaticFiles::Get(std::string_view path, std::string_view acceptEncoding,
                                     std::string_view ifNoneMatch) const {
  Answer answer;
  const std::optional<fs::path> file = Resolve(path);
  if (!file) return answer;
  answer.contentType = TypeOf(*file);
  answer.file = *file;
  std::string coding;
  // Brotli is tried first and wins whenever it is accepted, whatever weights the browser gave. The
  // type was taken before, so app.wasm.br still goes out as application/wasm.
  for (const auto& [name, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
    fs::path twin = *file;
    twin += suffix;
    if (Accepts(acceptEncoding, name) && IsFile(twin)) {
      answer.file = twin;
      coding = name;
      break;
    }
  }
  std::error_code ec;
  const auto size = fs::file_size(answer.file, ec);
  const auto time = fs::last_write_time(answer.file, ec).time_since_epoch();
  // The coding is part of the tag, which keeps plain and compressed copies apart. A brotli twin of
  // 4096 bytes gets "1000-...-br", with size and time in hexadecimal.
  const std::string etag = fmt::format(
      "\"{:x}-{:x}{}\"", size,
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(time).count()),
      coding.empty() ? "" : "-" + coding);
  answer.headers = {{"ETag", etag},
                    {"Cache-Control", "no-cache"},
                    {"Vary", "Accept-Encoding"},
                    {"X-Content-Type-Options", "nosniff"}};
  if (!coding.empty()) answer.headers.emplace_back("Content-Encoding", coding);
  // A search, not a comparison, as the header may list several tags or put W/ before one. The
  // quotes belong to the tag, so it cannot match inside a longer one.
  if (!ifNoneMatch.empty() && ifNoneMatch.find(etag) != std::string_view::npos) {
    answer.status = 304;
    answer.file.clear();
    return answer;
  }
  answer.status = 200;
  return answer;
}

}  // namespace account
