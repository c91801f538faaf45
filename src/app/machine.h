#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/net/http_client.h"
#include "platform/store/key_value_store.h"
#include "platform/store/store_opening.h"

namespace app {

/// What the game takes from the machine it runs on, each service behind its interface and
/// chosen once, at start-up: the desktop's are made in desktop_machine.cpp, and a build for
/// another platform (a browser: a canvas, IndexedDB, Fetch) fills the same struct with its own
/// while the game stays as it is. Fonts and the data folder are the machine's own business:
/// its backend and its store are made with them. The dates come from the wall clock
/// (platform::GlobalWallClock(): the system's, unless the run installs another, as --clock
/// does). Nothing here is owned.
struct Machine {
  /// Window and input, drawing, sound, vibration.
  platform::Backend* backend = nullptr;
  /// The player's profile, and what opening it had to do.
  platform::KeyValueStore* store = nullptr;
  platform::StoreOpening storeOpening;
  /// HTTPS, to the account platform at `platformOrigin` ("https://host[:port]"; empty when
  /// there is none to reach).
  platform::HttpClient* http = nullptr;
  std::string platformOrigin;
  /// The game's assets: configuration, screens, pictures, sounds.
  std::filesystem::path assetsRoot;
  /// The languages the player reads, most wanted first, as locale names or BCP 47 tags
  /// ("zh_CN.UTF-8", "en-US"): the system's on the desktop, the browser's on a page. The game
  /// shows the first it speaks until the player picks one.
  std::vector<std::string> languages;
  /// Whether the machine can run threads at all: a browser page that is not cross-origin
  /// isolated cannot. Without, the test ads' notifications are delivered on the frame thread
  /// (the ad SDK pumped each frame), and the machine makes its backend without threads too (the
  /// SDL backend's `rasterWorkers` 0).
  bool threads = true;
  /// Whether a screen load reads its design on a thread, so that a window keeps drawing while
  /// it loads; without, the load is a step of the frame loop, so a run with a fixed step
  /// repeats exactly. Only where there are threads.
  bool threadedLoads = false;
  /// Whether a test ad shows as an overlay with a countdown (a window) or plays itself to its
  /// end in game time (headless, offscreen).
  bool adOverlay = false;
};

}  // namespace app
