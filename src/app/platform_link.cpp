#include "app/platform_link.h"

#include "account/game_content.h"
#include "account/id_hash_key.h"
#include "account/platform_server.h"
#include "account/player_db.h"
#include "account/self_signed_cert.h"
#include "platform/backend/curl/curl_http_client.h"
#include "platform/log/log.h"
#include "platform/util/local_time.h"

namespace app {

PlatformLink::PlatformLink(const Settings& settings, const std::filesystem::path& dataDir,
                           const std::filesystem::path& assets) {
  if (!settings.platformOrigin.empty()) {
    origin_ = settings.platformOrigin;
    caFile_ = settings.caFile;
    return;
  }
  namespace ps = account;
  std::string error;
  auto fail = [&] {
    platform::log::Error("Cannot start the embedded platform: " + error);
    server_.reset();
    db_.reset();
  };
  ps::CertificateFiles certificate;
  if (!ps::EnsureLoopbackCertificate(dataDir, certificate, &error)) {
    fail();
    return;
  }
  db_ = ps::PlayerDb::Open(dataDir / "platform.sqlite3", &error);
  if (!db_) {
    fail();
    return;
  }
  auto idKey = ps::PrepareIdHashKey(*db_, dataDir / "platform-id.key", settings.appSecret, &error);
  if (!idKey) {
    fail();
    return;
  }
  ps::ServerOptions server;
  server.host = "127.0.0.1";
  server.port = 0;
  server.certFile = certificate.cert;
  server.keyFile = certificate.key;
  // As many workers as the game's client opens connections to a host at once, so that none of
  // its requests waits for another (the connection gate holds the connections themselves).
  server.threads = static_cast<int>(platform::CurlOptions{}.maxHostConnections);
  ps::ServiceOptions service;
  service.secret = settings.appSecret;
  service.requireRealName = settings.requireRealName;
  // The game's clock, which --clock may set: a login's time must agree with it.
  service.clock = [] { return platform::GlobalWallClock().Now(); };
  service.idKey = std::move(*idKey);
  // On loopback, for this one player: the account of an earlier version is theirs.
  service.claimOldAccounts = true;
  if (!assets.empty()) {
    auto content = ps::GameContent::Load(assets, &error);
    if (!content) {
      fail();
      return;
    }
    service.content = std::move(*content);
  }
  server_ = ps::PlatformServer::Start(server, service, *db_, &error);
  if (!server_) {
    fail();
    return;
  }
  origin_ = server_->Origin();
  caFile_ = certificate.cert.string();
}

// Stopped before the members go; server_ is then destroyed before the db_ it was started on.
PlatformLink::~PlatformLink() {
  if (server_) server_->Stop();
}

}  // namespace app
