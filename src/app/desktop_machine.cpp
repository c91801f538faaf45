#include "app/desktop_machine.h"

#include <cstdlib>
#include <iostream>

#include "app/platform_link.h"
#include "app/startup.h"
#include "platform/backend/curl/curl_http_client.h"
#include "platform/backend/fontconfig/fontconfig_lookup.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sqlite/recovering_store.h"
#include "platform/backend/sqlite/sqlite_store.h"
#include "platform/log/log.h"
#include "platform/net/lockstep_http_client.h"

namespace app {

std::unique_ptr<DesktopMachine> DesktopMachine::Open(const DesktopOptions& options,
                                                     const Settings& settings) {
  std::unique_ptr<DesktopMachine> m(new DesktopMachine());
  m->store_ = platform::RecoveringStore::Open(options.dataDir / "prefs.sqlite3");

  m->fixedStep_ = options.headless || options.offscreen;
  if (options.headless) {
    m->backend_ = std::make_unique<platform::HeadlessBackend>();
  } else {
    if (!options.offscreen) {
      if (const auto problem = CheckDisplay()) {
        platform::log::Error("Cannot open the window: " + *problem);
        return nullptr;
      }
    }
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

  m->platformLink_ = std::make_unique<PlatformLink>(settings, options.dataDir);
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
  s.wallClock = &m->clock_;
  // A window must keep drawing while a screen loads; a fixed-step run must repeat exactly.
  s.threads = !m->fixedStep_;
  s.adOverlay = m->sdl_ != nullptr && !options.offscreen;
  return m;
}

DesktopMachine::~DesktopMachine() = default;

double DesktopMachine::RefreshRate() const { return sdl_ ? sdl_->RefreshRate() : 60; }

bool DesktopMachine::SaveScreenshot(const std::filesystem::path& file) const {
  if (!sdl_ || !sdl_->Offscreen()) {
    platform::log::Error("No offscreen surface to take a screenshot of");
    return false;
  }
  return sdl_->SavePng(file);
}

bool PrintStored(const std::filesystem::path& dataDir, const std::string& key) {
  auto store = platform::SqliteStore::Open(dataDir / "prefs.sqlite3");
  if (!store) return false;
  const auto value = store->Get(key);
  if (!value) return false;
  std::cout << *value << std::endl;
  return true;
}

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "floorbound";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "floorbound";
  return std::filesystem::current_path() / "floorbound-data";
}

}  // namespace app
