// floorbound-platform: the stand-in publisher platform over HTTPS.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "account/game_content.h"
#include "account/id_hash_key.h"
#include "account/platform_rules.h"
#include "account/platform_server.h"
#include "account/player_db.h"
#include "account/self_signed_cert.h"
#include "platform/log/log.h"

namespace ps = account;
namespace fs = std::filesystem;

namespace {

// Prints the message under the program's name on stderr and hands back the exit status, so a
// caller can report and leave with one `return Fail(...)`. The default 1 is for failures while
// starting up; calls that reject an argument pass 2.
int Fail(const std::string& message, int status = 1) {
  std::cerr << "floorbound-platform: " << message << "\n";
  return status;
}

}  // namespace

// Runs in a fixed order: parse and check the arguments, open the database, get the key for
// identity number hashes, load the game content, settle the certificate, then start the server and
// sleep until a signal. Each step returns at its first failure, so nothing listens until all the
// earlier ones have succeeded. `players` is declared before `running` and is therefore destroyed
// after it.
int main(int argc, char** argv) {
  CLI::App cli{
      "floorbound-platform: the account platform the game logs in to (login and real-name "
      "verification over HTTPS)."};
  std::string listen = "127.0.0.1:8443";
  std::string db = "platform.sqlite3";
  std::string cert, key, secret, idKey, publicOrigin;
  std::string assets = ps::GameContent::ShippedAssets().string();
  std::vector<std::string> trusted;
  bool rotate = false;
  ps::ServerOptions server;
  int loginsPerMinute = 60;
  int accountsPerHour = 30;
  cli.add_option("--listen", listen,
                 "HOST:PORT to listen on (port 0: any free port), or unix:PATH for a Unix socket "
                 "(behind nginx on the same machine)")
      ->capture_default_str();
  cli.add_option("--db", db,
                 "SQLite database of the players (made when missing), or a PostgreSQL address "
                 "postgresql://... that several servers share")
      ->capture_default_str();
  auto* certOption = cli.add_option(
      "--cert", cert,
      "PEM certificate (chain). Without --cert and --key: a self-signed certificate for "
      "127.0.0.1, made beside the SQLite database (or in this folder)");
  cli.add_option("--key", key, "PEM private key of the certificate")->needs(certOption);
  // With the line above, this makes each option require the other: either one alone is a parse
  // error. That is why the certificate choice further down tests only `cert`.
  certOption->needs(cli.get_option("--key"));
  std::string web;
  // The folder is checked while parsing, so a mistyped path ends the program before the database
  // is opened.
  cli.add_option("--web", web,
                 "Serve the files of this folder too (the browser build, build/web), on the same "
                 "origin as the API")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--secret", secret,
                 "Application secret shared with the game, 32 lowercase hex digits (default: "
                 "$FLOORBOUND_APP_SECRET; prefer the variable, arguments are visible to others)");
  cli.add_option("--id-key", idKey,
                 "File of the server's key for the identity card numbers' hashes, made (0600) "
                 "at the database's first start; every server of one database uses the same "
                 "(default: platform-id.key beside the SQLite database; needed with PostgreSQL)");
  cli.add_flag("--rotate-id-key", rotate,
               "Add a key to the --id-key file, rehash every stored number under it, and exit "
               "(stop the database's servers first)");
  cli.add_option("--public-origin", publicOrigin,
                 "https://host[:port] where players reach the platform (the address of the "
                 "privacy and agreement links; default: the listening address)");
  cli.add_option("--trust-proxy", trusted,
                 "Address of a proxy in front (nginx) whose X-Real-IP names the client, and "
                 "whose connections have no per-address limit; \"local\" for the Unix socket's "
                 "peers. May be given several times");
  // This option and the next three write straight into `server`, so the defaults shown in the help
  // are those of ServerOptions itself.
  cli.add_option("--threads", server.threads, "Requests handled at once")->capture_default_str();
  cli.add_option("--io-threads", server.ioThreads,
                 "Threads holding the connections (TLS handshakes, slow clients)")
      ->capture_default_str();
  cli.add_option("--max-connections", server.limits.maxConnections, "Connections open at once")
      ->capture_default_str();
  cli.add_option("--connections-per-address", server.limits.perAddress,
                 "Connections open at once from one client address")
      ->capture_default_str();
  cli.add_option("--logins-per-minute", loginsPerMinute,
                 "Logins one client address may make at once and then each minute (0: no limit)")
      ->capture_default_str();
  cli.add_option("--accounts-per-hour", accountsPerHour,
                 "New accounts one client address may make at once and then each hour (0: no "
                 "limit)")
      ->capture_default_str();
  cli.add_option("--assets", assets,
                 "The game's assets folder, whose levels and countries requests are checked "
                 "against")
      ->capture_default_str();
  // `--help` arrives here as a ParseError too; `cli.exit` prints the help or the error and gives
  // the matching exit status.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  // The option wins; the environment is read only when the option left `secret` empty.
  if (secret.empty())
    if (const char* env = std::getenv("FLOORBOUND_APP_SECRET")) secret = env;
  if (!ps::IsValidSecret(secret))
    return Fail(
        "give the application secret (32 lowercase hex digits) with --secret or "
        "FLOORBOUND_APP_SECRET",
        2);
  const bool postgres = ps::IsPostgresAddress(db);
  // Made absolute first, because the parent of a bare `platform.sqlite3` would be an empty path;
  // this way it is the current folder. The default key file and the self-signed certificate both
  // go by this folder.
  const fs::path folder =
      postgres ? fs::current_path() : fs::absolute(db).lexically_normal().parent_path();
  if (idKey.empty()) {
    if (postgres)
      return Fail(
          "give --id-key FILE with a PostgreSQL database: the servers of one database share "
          "one key",
          2);
    idKey = (folder / "platform-id.key").string();
  }
  if (!publicOrigin.empty() && !publicOrigin.starts_with("https://"))
    return Fail("--public-origin wants an https:// address, not " + publicOrigin, 2);
  if (listen.starts_with("unix:")) {
    // Drops the five characters of `unix:`, so `unix:/run/p.sock` gives `/run/p.sock`; host and
    // port are not set on this branch.
    server.unixSocket = listen.substr(5);
    if (server.unixSocket.empty()) return Fail("--listen unix: wants a path", 2);
  } else {
    // The last colon is the separator, since an IPv6 host has colons of its own: `[::1]:8443`
    // splits into `[::1]` and `8443`. Without a colon `port` stays empty and the check below
    // rejects the text, as it does an empty host.
    const auto colon = listen.rfind(':');
    const auto port =
        colon == std::string::npos ? std::nullopt : ps::ParseDecimal(listen.substr(colon + 1));
    if (!port || *port < 0 || *port > 65535 || colon == 0)
      return Fail("--listen wants HOST:PORT or unix:PATH, not " + listen, 2);
    server.host = listen.substr(0, colon);
    // Strips the brackets of an IPv6 host, so `[::1]` becomes `::1`.
    if (server.host.size() > 2 && server.host.front() == '[' && server.host.back() == ']')
      server.host = server.host.substr(1, server.host.size() - 2);
    server.port = static_cast<int>(*port);
  }
  server.logRequests = true;
  server.trustedProxies = trusted;
  server.webRoot = web;

  std::string error;
  auto players = ps::PlayerDb::Open(db, &error, server.threads);
  if (!players) return Fail(error);
  // Rotation needs only the database and the key file, so it runs and exits before the assets, the
  // certificate or the listening address are touched.
  if (rotate) {
    if (!ps::RotateIdHashKey(*players, idKey, secret, &error)) return Fail(error);
    std::cerr << "floorbound-platform: the identity key in " << idKey
              << " has a new key; every stored number is hashed under it\n";
    return 0;
  }
  auto hashKey = ps::PrepareIdHashKey(*players, idKey, secret, &error);
  if (!hashKey) return Fail(error);
  auto content = ps::GameContent::Load(assets, &error);
  if (!content) return Fail(error);

  if (cert.empty()) {
    ps::CertificateFiles files;
    if (!ps::EnsureLoopbackCertificate(folder, files, &error)) return Fail(error);
    server.certFile = files.cert;
    server.keyFile = files.key;
    std::cerr << "floorbound-platform: self-signed certificate for 127.0.0.1: "
              << files.cert.string() << " (give it to the game as platform.caFile)\n";
  } else {
    server.certFile = cert;
    server.keyFile = key;
  }

  ps::ServiceOptions service;
  service.secret = secret;
  // `hashKey` is moved from here, as `content` is below; neither may be used afterwards.
  service.idKey = std::move(*hashKey);
  service.publicOrigin = publicOrigin;
  service.content = std::move(*content);
  // Each pair is the number allowed at once and the number regained per minute. 60 logins per
  // minute give {60, 60}; 30 accounts per hour give {30, 0.5}, one more every two minutes.
  // Dividing by 60.0 matters, as whole-number division would turn 30 / 60 into 0.
  service.loginsPerAddress = {static_cast<double>(loginsPerMinute),
                              static_cast<double>(loginsPerMinute)};
  service.accountsPerAddress = {static_cast<double>(accountsPerHour), accountsPerHour / 60.0};

  // Signals are taken by this thread alone, so the server's threads start with them blocked.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Must come before Start, because new threads inherit the mask of the thread that creates them.
  // A signal arriving while the server starts stays pending until `sigwait` takes it, instead of
  // ending the process without Stop.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  auto running = ps::PlatformServer::Start(server, service, *players, &error);
  if (!running) return Fail(error);
  // A PostgreSQL address can carry a password, so this line logs only the word in its place.
  platform::log::InfoF("floorbound-platform: serving {} (database {})",
                       server.unixSocket.empty() ? running->Origin() : listen,
                       postgres ? "PostgreSQL" : db);
  int signal = 0;
  // Sleeps until SIGINT or SIGTERM; both lead to the same stop. They remain blocked afterwards, so
  // a second Ctrl+C does not cut Stop short.
  sigwait(&signals, &signal);
  platform::log::Info("floorbound-platform: stopping");
  running->Stop();
  return 0;
}
