#include "app/web_machine.h"

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/web/fetch_http_client.h"
#include "platform/backend/web/indexeddb_store.h"
#include "profile/save_guard.h"

namespace app {

namespace {

// Shared memory, and so threads, only in a build for a cross-origin isolated page.
#ifdef __EMSCRIPTEN_PTHREADS__
constexpr bool PAGE_THREADS = true;
#else
constexpr bool PAGE_THREADS = false;
#endif

}  // namespace

std::unique_ptr<WebMachine> WebMachine::Open(const WebPage& page) {
  std::unique_ptr<WebMachine> m(new WebMachine());
  platform::SdlBackendOptions so;
  so.font = FONT;
  so.assetsRoot = FLOORBOUND_ASSETS_DIR;
  so.rasterWorkers = PAGE_THREADS ? -1 : 0;
  m->backend_ = platform::SdlBackend::Create(so);
  if (!m->backend_) return nullptr;
  m->store_ = platform::IndexedDbStore::Open();
  // A write the browser refuses is known only when it answers, frames later.
  m->store_->OnWriteFailed([](platform::StoreFailure why) { game::SaveGuard::Saved(false, why); });
  m->http_ = std::make_unique<platform::FetchHttpClient>();

  Machine& s = m->machine_;
  s.backend = m->backend_.get();
  s.store = m->store_.get();
  // Entries that were not the game's text were set aside by the page, never overwritten.
  const std::vector<std::string>& aside = m->store_->Opened().movedAside;
  if (!aside.empty()) s.storeOpening.movedAside = "IndexedDB floorbound/aside/" + aside.front();
  s.http = m->http_.get();
  s.platformOrigin = page.origin;
  s.assetsRoot = FLOORBOUND_ASSETS_DIR;
  s.languages = page.languages;
  s.threads = PAGE_THREADS;
  s.threadedLoads = false;
  s.adOverlay = true;
  return m;
}

WebMachine::~WebMachine() = default;

void WebMachine::BeforeFrame() { store_->Poll(); }

int WebMachine::PendingWrites() const { return store_->Pending(); }

}  // namespace app
