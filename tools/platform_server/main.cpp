// floorbound-platform: the stand-in publisher platform over HTTPS.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "account/platform_rules.h"
#include "account/platform_server.h"
#include "account/player_db.h"
#include "account/self_signed_cert.h"
#include "platform/log/log.h"

namespace ps = account;

int main(int argc, char** argv) {
  CLI::App cli{
      "floorbound-platform: the account platform the game logs in to (login and real-name "
      "verification over HTTPS)."};
  std::string listen = "127.0.0.1:8443";
  std::string db = "platform.sqlite3";
  std::string cert, key, secret;
  cli.add_option("--listen", listen, "Address and port to listen on (port 0: any free port)")
      ->capture_default_str();
  cli.add_option("--db", db, "SQLite database of the players (made when missing)")
      ->capture_default_str();
  auto* certOption = cli.add_option(
      "--cert", cert,
      "PEM certificate (chain). Without --cert and --key: a self-signed certificate for "
      "127.0.0.1, made beside the database");
  cli.add_option("--key", key, "PEM private key of the certificate")->needs(certOption);
  certOption->needs(cli.get_option("--key"));
  std::string web;
  cli.add_option("--web", web,
                 "Serve the files of this folder too (the browser build, build/web), on the same "
                 "origin as the API")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--secret", secret,
                 "Application secret shared with the game, 32 lowercase hex digits (default: "
                 "$FLOORBOUND_APP_SECRET; prefer the variable, arguments are visible to others)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (secret.empty())
    if (const char* env = std::getenv("FLOORBOUND_APP_SECRET")) secret = env;
  if (!ps::IsValidSecret(secret)) {
    std::cerr << "floorbound-platform: give the application secret (32 lowercase hex digits) "
                 "with --secret or FLOORBOUND_APP_SECRET\n";
    return 2;
  }
  ps::ServerOptions server;
  const auto colon = listen.rfind(':');
  const auto port =
      colon == std::string::npos ? std::nullopt : ps::ParseDecimal(listen.substr(colon + 1));
  if (!port || *port < 0 || *port > 65535 || colon == 0) {
    std::cerr << "floorbound-platform: --listen wants HOST:PORT, not " << listen << "\n";
    return 2;
  }
  server.host = listen.substr(0, colon);
  if (server.host.size() > 2 && server.host.front() == '[' && server.host.back() == ']')
    server.host = server.host.substr(1, server.host.size() - 2);
  server.port = static_cast<int>(*port);
  server.logRequests = true;
  server.webRoot = web;

  std::string error;
  if (cert.empty()) {
    ps::CertificateFiles files;
    const auto folder = std::filesystem::absolute(db).lexically_normal().parent_path();
    if (!ps::EnsureLoopbackCertificate(folder, files, &error)) {
      std::cerr << "floorbound-platform: " << error << "\n";
      return 1;
    }
    server.certFile = files.cert;
    server.keyFile = files.key;
    std::cerr << "floorbound-platform: self-signed certificate for 127.0.0.1: "
              << files.cert.string() << " (give it to the game as platform.caFile)\n";
  } else {
    server.certFile = cert;
    server.keyFile = key;
  }

  auto players = ps::PlayerDb::Open(db, &error);
  if (!players) {
    std::cerr << "floorbound-platform: " << error << "\n";
    return 1;
  }
  ps::ServiceOptions service;
  service.secret = secret;

  // Signals are taken by this thread alone, so the server's threads start with them blocked.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  auto running = ps::PlatformServer::Start(server, service, *players, &error);
  if (!running) {
    std::cerr << "floorbound-platform: " << error << "\n";
    return 1;
  }
  platform::log::InfoF("floorbound-platform: serving {} (database {})", running->Origin(), db);
  int signal = 0;
  sigwait(&signals, &signal);
  platform::log::Info("floorbound-platform: stopping");
  running->Stop();
  return 0;
}
