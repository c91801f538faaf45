#include "app/desktop_machine.h"

#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/platform_link.h"
#include "app/startup.h"
#include "platform/backend/curl/curl_http_client.h"
#include "platform/backend/fontconfig/fontconfig_lookup.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sqlite/recovering_store.h"
#include "platform/backend/sqlite/sqlite_store.h"
#include "platform/design/document_shelf.h"
#include "platform/log/log.h"
#include "platform/net/lockstep_http_client.h"
#include "platform/text/language.h"
#include "profile/platform_account.h"

namespace app {

std::unique_ptr<DesktopMachine> DesktopMachine::Open(const DesktopOptions& options,
                                                     const Settings& settings) {
  std::unique_ptr<DesktopMachine> m(new DesktopMachine());
  const bool window = !options.headless && !options.offscreen;
  if (window) {
    if (const auto problem = CheckDisplay()) {
      platform::log::Error("Cannot open the window: " + *problem);
      return nullptr;
    }
    // Before any thread of ours starts (see StartVideo).
    if (!platform::SdlBackend::StartVideo()) return nullptr;
  }
  // What the window does not need runs beside its opening, the longest part of the start: the
  // assets are checked (and read for the game on the way, see DocumentShelf), and the embedded
  // platform starts. A problem with the assets still stops the game before its first frame.
  std::future<std::optional<std::string>> assetsChecked = std::async(std::launch::async, [&] {
    std::optional<std::string> problem =
        CheckAssets(options.assetsRoot, &platform::DocumentShelf::Global());
    if (!problem)
      m->platformLink_ =
          std::make_unique<PlatformLink>(settings, options.dataDir, options.assetsRoot);
    return problem;
  });
  // (Whichever way this returns, the future waits for the check as it goes.)

  m->store_ = platform::RecoveringStore::Open(options.dataDir / STORE_FILE);

  m->fixedStep_ = options.headless || options.offscreen;
  if (options.headless) {
    m->backend_ = std::make_unique<platform::HeadlessBackend>();
  } else {
    m->fonts_ = std::make_unique<platform::FontconfigLookup>();
    platform::SdlBackendOptions so;
    so.offscreen = options.offscreen;
    so.font = settings.font;
    so.fonts = m->fonts_.get();
    so.assetsRoot = options.assetsRoot;
    auto sdl = platform::SdlBackend::Create(so);
    if (!sdl) return nullptr;
    m->sdl_ = sdl.get();
    m->backend_ = std::move(sdl);
  }

  if (const auto problem = assetsChecked.get()) {
    platform::log::Error("Cannot start: " + *problem);
    return nullptr;
  }
  platform::CurlOptions curl;
  curl.caFile = m->platformLink_->CaFile();
  m->curl_ = std::make_unique<platform::CurlHttpClient>(curl);
  m->lockstep_ = std::make_unique<platform::LockstepHttpClient>(*m->curl_);

  Machine& s = m->machine_;
  s.backend = m->backend_.get();
  s.store = m->store_.get();
  s.storeOpening = m->store_->Opened();
  s.http = m->fixedStep_ ? static_cast<platform::HttpClient*>(m->lockstep_.get()) : m->curl_.get();
  s.platformOrigin = m->platformLink_->Origin();
  s.assetsRoot = options.assetsRoot;
  s.languages = platform::EnvironmentLocales();
  // A window must keep drawing while a screen loads; a fixed-step run must repeat exactly.
  s.threads = true;
  s.threadedLoads = !m->fixedStep_;
  s.adOverlay = m->sdl_ != nullptr && !options.offscreen;
  return m;
}

DesktopMachine::~DesktopMachine() {
  // The window, its GPU context and the sound device are left to go with the process, which
  // the X server and the kernel take back at once: closed one by one, the sound device waits
  // out a buffer and the GPU driver its threads, a tenth of a second of a window frozen on the
  // screen after the game is done with it. Kept where they stay reachable, never destroyed
  // (with the fonts the backend may still point to).
  if (!sdl_) return;
  struct Left {
    std::unique_ptr<platform::Backend> backend;
    std::unique_ptr<platform::FontconfigLookup> fonts;
  };
  static auto* left = new std::vector<Left>();
  left->push_back({std::move(backend_), std::move(fonts_)});
}

double DesktopMachine::RefreshRate() const { return sdl_ ? sdl_->RefreshRate() : 60; }

bool DesktopMachine::SaveScreenshot(const std::filesystem::path& file) const {
  if (!sdl_ || !sdl_->Offscreen()) {
    platform::log::Error("No offscreen surface to take a screenshot of");
    return false;
  }
  return sdl_->SavePng(file);
}

int PrintStore(const std::filesystem::path& file, const std::string& key, std::ostream& out) {
  if (key == game::PlatformAccount::CREDENTIAL_KEY) {
    // The proof of the player's account is never shown: whoever has it logs in as them.
    platform::log::ErrorF("\"{}\" is the account's secret: it is never shown", key);
    return 1;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    platform::log::ErrorF("No saved game at {}: the file does not exist", file.string());
    return 1;
  }
  platform::StoreFailure why = platform::StoreFailure::None;
  const auto store = platform::SqliteStore::OpenReadOnly(file, &why);
  if (!store) {
    platform::log::ErrorF("Cannot read {} ({})", file.string(), platform::Describe(why));
    return 1;
  }
  const std::optional<std::string> value = store->Get(key);
  if (!value) {
    if (store->LastFailure() != platform::StoreFailure::None) {
      platform::log::ErrorF("Cannot read \"{}\" from {} ({})", key, file.string(),
                            platform::Describe(store->LastFailure()));
    } else {
      platform::log::ErrorF("No value under \"{}\" in {}", key, file.string());
    }
    return 1;
  }
  out << *value << std::endl;
  return 0;
}

}  // namespace app
