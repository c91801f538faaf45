#include "app/platform_link.h"

#include "account/platform_server.h"
#include "account/player_db.h"
#include "account/self_signed_cert.h"
#include "platform/backend/curl/curl_http_client.h"
#include "platform/log/log.h"
#include "platform/util/local_time.h"

namespace app {

PlatformLink::PlatformLink(const Settings& settings, const std::filesystem::path& dataDir) {
  if (!settings.platformOrigin.empty()) {
    origin_ = settings.platformOrigin;
    caFile_ = settings.caFile;
    return;
  }
  namespace ps = account;
  std::string error;
  ps::CertificateFiles certificate;
  if (!ps::EnsureLoopbackCertificate(dataDir, certificate, &error)) {
    platform::log::Error("Cannot start the embedded platform: " + error);
    return;
  }
  db_ = ps::PlayerDb::Open(dataDir / "platform.sqlite3", &error);
  if (!db_) {
    platform::log::Error("Cannot start the embedded platform: " + error);
    return;
  }
  ps::ServerOptions server;
  server.host = "127.0.0.1";
  server.port = 0;
  server.certFile = certificate.cert;
  server.keyFile = certificate.key;
  // A worker for every connection the game's client opens at once: cpp-httplib keeps a worker
  // on a connection while it idles, so a connection beyond the workers waits for one until its
  // handshake times out.
  server.threads = static_cast<int>(platform::CurlOptions{}.maxHostConnections);
  ps::ServiceOptions service;
  service.secret = settings.appSecret;
  service.requireRealName = settings.requireRealName;
  // The game's clock, which --clock may set: a login's time must agree with it.
  service.clock = [] { return platform::GlobalWallClock().Now(); };
  server_ = ps::PlatformServer::Start(server, service, *db_, &error);
  if (!server_) {
    platform::log::Error("Cannot start the embedded platform: " + error);
    db_.reset();
    return;
  }
  origin_ = server_->Origin();
  caFile_ = certificate.cert.string();
}

PlatformLink::~PlatformLink() {
  if (server_) server_->Stop();
}

}  // namespace app
