#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/settings.h"

namespace account {
class PlatformServer;
class PlayerDb;
}  // namespace account

namespace app {

/// The account platform the boot screen logs in to. With `platform.origin` set, that one,
/// trusted through `platform.caFile` (or the system's CAs). Without it, the stand-in platform
/// started inside this process on a free loopback port, with its players in the data folder
/// and a self-signed certificate made there on first start, which is then the only certificate
/// trusted: so the game logs in over real TLS with no network and nothing to set up. Its
/// identity key is platform-id.key there; it checks levels and countries against the game's
/// assets in `assets` (the build's when empty).
class PlatformLink {
 public:
  PlatformLink(const Settings& settings, const std::filesystem::path& dataDir,
               const std::filesystem::path& assets = {});
  ~PlatformLink();
  PlatformLink(const PlatformLink&) = delete;
  PlatformLink& operator=(const PlatformLink&) = delete;

  /// "https://host[:port]"; empty when the embedded platform could not start (logged).
  const std::string& Origin() const { return origin_; }
  /// The CA file the HTTP client trusts; empty: the system's.
  const std::string& CaFile() const { return caFile_; }
  bool Embedded() const { return server_ != nullptr; }

 private:
  std::string origin_;
  std::string caFile_;
  std::unique_ptr<account::PlayerDb> db_;
  std::unique_ptr<account::PlatformServer> server_;
};

}  // namespace app
