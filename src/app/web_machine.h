#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/machine.h"

namespace platform {
class FetchHttpClient;
class IndexedDbStore;
class SdlBackend;
}  // namespace platform

namespace app {

/// What the page tells the game about itself.
struct WebPage {
  /// The page's own origin ("https://host:port"), where the account platform that serves the
  /// page answers too.
  std::string origin;
  /// The browser's languages, most wanted first ("zh-CN", "en-US").
  std::vector<std::string> languages;
};

/// The browser's machine: the SDL backend on the page's canvas (its font from the data
/// package: a page has no font service), the profile in the page's IndexedDB, HTTP through
/// Fetch to the platform at the page's own origin, and threads only where the build has them
/// (a page that is not cross-origin isolated has none: pictures are rasterised and the test
/// ads' news delivered on the frame thread). Screens load as steps of the frame loop.
class WebMachine {
 public:
  /// The font the data package holds.
  static constexpr const char* FONT = "/fonts/game.ttf";

  /// Null, with the reason logged, when the canvas cannot be opened.
  static std::unique_ptr<WebMachine> Open(const WebPage& page);
  ~WebMachine();
  WebMachine(const WebMachine&) = delete;
  WebMachine& operator=(const WebMachine&) = delete;

  Machine& Services() { return machine_; }
  /// The machine's own work of a frame, before the game's: the browser's answers to the
  /// store's writes.
  void BeforeFrame();
  /// Writes the browser has not answered yet.
  int PendingWrites() const;

 private:
  WebMachine() = default;

  std::unique_ptr<platform::SdlBackend> backend_;
  std::unique_ptr<platform::IndexedDbStore> store_;
  std::unique_ptr<platform::FetchHttpClient> http_;
  Machine machine_;
};

}  // namespace app
