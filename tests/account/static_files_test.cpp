/*
 * Checks which file, status and headers a request path gets, first by calling StaticFiles directly
 * and then over TLS through a running PlatformServer. The fixture writes a small web folder with
 * compressed twins, a hidden file and a link leading outside, and each test asks for paths in it.
 * Get takes the path, the accepted encodings and the tag the browser already holds, and its answer
 * names a file on disk instead of carrying the bytes.
 */
#include "account/static_files.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "account/platform_server.h"
#include "account/self_signed_cert.h"
#include "boot/platform_fixture.h"

namespace account {
namespace {

namespace fs = std::filesystem;

// An absent header reads as an empty string, which lets the cases below expect "" for a body
// without a content coding. Names are compared exactly, case included.
std::string Header(const StaticFiles::Answer& answer, const std::string& name) {
  for (const auto& [key, value] : answer.headers)
    if (key == name) return value;
  return "";
}

class StaticFilesTest : public ::testing::Test {
 protected:
  // Member initialisers run before this body, so files is constructed before the fixture has
  // written anything into web/.
  StaticFilesTest() {
    write("web/index.html", "<html>");
    // The explicit length matters because the bytes start with a zero; taken as a C string they
    // would end at once and leave an empty file.
    write("web/index.wasm", std::string_view("\0asm", 4));
    write("web/index.wasm.br", "br bytes");
    write("web/index.wasm.gz", "gz bytes");
    write("web/index.data", "data");
    write("web/sub/page.js", "js");
    write("web/.hidden", "secret");
    write("secret.txt", "outside");
    fs::create_symlink(dir / "secret.txt", dir / "web" / "link.txt");
  }
  void write(const std::string& rel, std::string_view bytes) {
    fs::create_directories((dir / rel).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk when write
    // returns. An existing file is replaced.
    std::ofstream(dir / rel, std::ios::binary) << bytes;
  }

  boot_test::fs::path dir = boot_test::ScratchDir("static_files_test");
  StaticFiles files{dir / "web"};
};

TEST_F(StaticFilesTest, NoPathLeavesTheFolder) {
  // httplib hands over the path decoded: "%2e%2e" arrives as "..".
  for (const char* path :
       {"/../secret.txt", "/sub/../../secret.txt", "/./index.html", "//index.html", "/.hidden",
        "/sub\\..\\..\\secret.txt", "/index.html\x01", "/link.txt", "/missing.js", "/sub",
        "index.html", ""}) {
    // Paths such as "/./index.html" and "//index.html" would lead to a real file if they were
    // normalised; they are refused like the ones that climb out, and all get the same 404.
    const StaticFiles::Answer answer = files.Get(path, "", "");
    EXPECT_EQ(answer.status, 404) << path;
    EXPECT_TRUE(answer.file.empty()) << path;
  }
}

TEST_F(StaticFilesTest, ServesEachFileWithItsTypeAndThePrecompressedTwinTheBrowserTakes) {
  struct Case {
    const char* path;
    const char* accept;
    const char* type;
    const char* file;  // under web/
    const char* coding;
  };
  const Case cases[] = {
      {"/", "", "text/html; charset=utf-8", "index.html", ""},
      {"/sub/page.js", "br", "text/javascript; charset=utf-8", "sub/page.js", ""},
      {"/index.wasm", "", "application/wasm", "index.wasm", ""},
      {"/index.wasm", "gzip, deflate, br", "application/wasm", "index.wasm.br", "br"},
      {"/index.wasm", "gzip, br;q=0", "application/wasm", "index.wasm.gz", "gzip"},
      {"/index.data", "br", "application/octet-stream", "index.data", ""},
  };
  // The brotli twin wins when both are accepted, and "br;q=0" rules it out, leaving gzip. A file
  // without a twin is sent plain whatever is accepted, and the type stays that of the original
  // file, not of the twin.
  for (const Case& c : cases) {
    const StaticFiles::Answer answer = files.Get(c.path, c.accept, "");
    EXPECT_EQ(answer.status, 200) << c.path;
    EXPECT_EQ(answer.contentType, c.type) << c.path;
    EXPECT_EQ(answer.file, fs::canonical(dir / "web" / c.file)) << c.path << " " << c.accept;
    EXPECT_EQ(Header(answer, "Content-Encoding"), c.coding) << c.path << " " << c.accept;
    // With no-cache a browser may keep its copy but must ask again before using it, which is what
    // makes the tags worth sending.
    EXPECT_EQ(Header(answer, "Cache-Control"), "no-cache") << c.path;
  }
}

TEST_F(StaticFilesTest, AnUnchangedFileIsNotSentAgain) {
  const std::string etag = Header(files.Get("/index.wasm", "br", ""), "ETag");
  ASSERT_FALSE(etag.empty());
  EXPECT_EQ(files.Get("/index.wasm", "br", etag).status, 304);
  // Another encoding is another body.
  EXPECT_EQ(files.Get("/index.wasm", "gzip", etag).status, 200);
  // The new body has 12 bytes instead of 8, so its length differs even if both writes fall within
  // one tick of the file clock.
  write("web/index.wasm.br", "new br bytes");
  EXPECT_EQ(files.Get("/index.wasm", "br", etag).status, 200);
}

// The platform serves the folder and its API on the same origin, precompressed bodies as they
// are (httplib would compress a text body of its own again).
TEST_F(StaticFilesTest, ThePlatformServesTheFolderBesideItsApi) {
  std::string error;
  CertificateFiles certificate;
  ASSERT_TRUE(EnsureLoopbackCertificate(dir, certificate, &error)) << error;
  // The server is given this database by reference, so it is declared first and outlives the
  // server.
  auto db = PlayerDb::Open(dir / "players.sqlite3", &error);
  ASSERT_NE(db, nullptr) << error;
  write("web/index.js", "plain");
  write("web/index.js.gz", "\x1f\x8b precompressed");
  ServerOptions options;
  options.certFile = certificate.cert;
  options.keyFile = certificate.key;
  options.webRoot = dir / "web";
  ServiceOptions service;
  service.secret = boot_test::SECRET;
  auto server = PlatformServer::Start(options, service, *db, &error);
  ASSERT_NE(server, nullptr) << error;
  httplib::SSLClient client("127.0.0.1", server->Port());
  client.set_ca_cert_path(certificate.cert.c_str());
  client.enable_server_certificate_verification(true);
  // The body must arrive as it was sent: only its first two bytes are those of gzip, so a client
  // that tried to decompress it would fail.
  client.set_decompress(false);

  auto js = client.Get("/index.js", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(js) << httplib::to_string(js.error());
  EXPECT_EQ(js->status, 200);
  EXPECT_EQ(js->body, "\x1f\x8b precompressed");
  EXPECT_EQ(js->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(js->get_header_value("Content-Type"), "text/javascript; charset=utf-8");

  auto wasm = client.Get("/index.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(wasm->body, std::string("\0asm", 4));

  EXPECT_EQ(client.Get("/../secret.txt")->status, 404);
  auto api = client.Get("/v1/user/login");
  ASSERT_TRUE(api);
  // An unknown file would give 404, so 400 shows that the request reached the login handler, which
  // found its parameters missing.
  EXPECT_EQ(api->status, 400);  // the API still answers its own paths
  // Nothing of the platform's own is compressed: its answers carry tokens and credentials.
  auto page = client.Get("/privacy", {{"Accept-Encoding", "gzip, br"}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->get_header_value("Content-Encoding"), "");
  EXPECT_NE(page->body.find("<html"), std::string::npos);
  server->Stop();
}

}  // namespace
}  // namespace account
