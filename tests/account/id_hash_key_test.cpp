/*
 * Plays server starts against one player database and one key file to pin down how the key for
 * identity number hashes is made, kept, refused and replaced. Each test gets a fresh scratch
 * folder, and each further Prepare() on the same pair stands for the next start. The tests then
 * compare three things that must agree: the returned key, the bytes and mode of the file, and the
 * hash stored with the player. LegacyHash rebuilds the old secret-derived hash independently, so
 * that a database from before the key file can be imitated.
 */
#include "account/id_hash_key.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "account/player_db.h"
#include "boot/platform_fixture.h"

namespace account {
namespace {

namespace fs = std::filesystem;

constexpr const char* NUMBER = "110105199003071239";

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keeps the nine read, write and execute bits and drops set-id and sticky ones.
fs::perms Mode(const fs::path& file) { return fs::status(file).permissions() & fs::perms::all; }

class IdHashKeyTest : public ::testing::Test {
 protected:
  IdHashKeyTest() {
    // EXPECT rather than ASSERT, because ASSERT returns from its function and cannot be used in a
    // constructor.
    std::string error;
    db = PlayerDb::Open((dir / "players.sqlite3").string(), &error);
    EXPECT_NE(db, nullptr) << error;
  }
  std::optional<IdHashKey> Prepare(std::string* error = nullptr) {
    return PrepareIdHashKey(*db, keyFile, boot_test::SECRET, error);
  }

  // Declared before keyFile, whose initializer reads it.
  fs::path dir = boot_test::ScratchDir("id_hash_key_test");
  fs::path keyFile = dir / "platform-id.key";
  std::unique_ptr<PlayerDb> db;
};

TEST_F(IdHashKeyTest, IsMadeAtTheFirstStartReadableByItsOwnerOnlyAndKept) {
  auto key = Prepare();
  ASSERT_TRUE(key);
  EXPECT_EQ(Mode(keyFile), fs::perms::owner_read | fs::perms::owner_write);
  const std::string hash = key->Hash(NUMBER);
  EXPECT_EQ(hash.size(), 64u);
  EXPECT_EQ(hash.find(NUMBER), std::string::npos);
  EXPECT_NE(IdHashKey::Random().Hash(NUMBER), hash) << "a key of its own, not the secret's";
  const std::string made = Read(keyFile);
  auto again = Prepare();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Hash(NUMBER), hash);
  // Equal bytes show that the second start read the file and did not write another key.
  EXPECT_EQ(Read(keyFile), made);
}

TEST_F(IdHashKeyTest, AKeyFileThatIsNotTheDatabasesOrNotSafeIsAStartUpError) {
  ASSERT_TRUE(Prepare());
  const std::string made = Read(keyFile);
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* error;
  };
  // An ASSERT inside one of these lambdas leaves only the lambda, not the test.
  const Case cases[] = {
      {"another key", [&] { ASSERT_TRUE(IdHashKey::Random().Save(keyFile, nullptr)); },
       "hashed under another identity key"},
      {"readable by others",
       [&] { fs::permissions(keyFile, fs::perms::others_read, fs::perm_options::add); },
       "is readable by others"},
      {"gone", [&] { fs::remove(keyFile); }, "no such file"},
      {"no key in it", [&] { std::ofstream(keyFile) << "# nothing\n"; }, "holds no key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    // Fresh for each case, so an earlier message cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(Prepare(&error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // The temporary stream closes at the end of the statement, so the content is on file before
    // the next start. Setting the mode afterwards undoes "readable by others" and covers the file
    // recreated after "gone".
    std::ofstream(keyFile) << made;
    fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_FALSE(fs::exists(dir / "platform-id.key.new"));
}

// The key of earlier versions, derived from the application secret.
std::string LegacyHash(const std::string& number) {
  unsigned char derived[EVP_MAX_MD_SIZE], mac[EVP_MAX_MD_SIZE];
  unsigned int n = 0, m = 0;
  const std::string label = "floorbound-platform id card hash";
  HMAC(EVP_sha256(), boot_test::SECRET, 32, reinterpret_cast<const unsigned char*>(label.data()),
       label.size(), derived, &n);
  // The first digest, 32 bytes long, is the key of the second.
  HMAC(EVP_sha256(), derived, static_cast<int>(n),
       reinterpret_cast<const unsigned char*>(number.data()), number.size(), mac, &m);
  std::string hex;
  // Two digits per byte, zero padded: 10 becomes "0a", and 32 bytes give 64 characters.
  for (unsigned int i = 0; i < m; ++i) hex += fmt::format("{:02x}", mac[i]);
  return hex;
}

TEST_F(IdHashKeyTest, HashesOfEarlierVersionsNeedTheServersKeyFromThenOn) {
  const int64_t id = db->Create(1000);
  // Stored before the first Prepare(), so that start meets an old hash and no key file.
  ASSERT_EQ(db->SetVerified(id, LegacyHash(NUMBER), 1990, true), PlayerDb::Bind::Ok);
  auto key = Prepare();
  ASSERT_TRUE(key);
  const std::string stored = db->Find(id)->idHash;
  EXPECT_NE(stored, LegacyHash(NUMBER)) << "the secret alone no longer tests a number";
  EXPECT_EQ(key->Hash(NUMBER), stored) << "the player's own number is still recognised";
  // The next start reads the database as it is now.
  auto again = Prepare();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Hash(NUMBER), stored);
  // A start that hashed the stored value once more would change it here.
  EXPECT_EQ(db->Find(id)->idHash, stored);
}

TEST_F(IdHashKeyTest, ARotationAddsAKeyAndRehashesEveryNumber) {
  auto key = Prepare();
  ASSERT_TRUE(key);
  const int64_t id = db->Create(1000);
  ASSERT_EQ(db->SetVerified(id, key->Hash(NUMBER), 1990, true), PlayerDb::Bind::Ok);
  // Kept to rebuild the half-finished rotation below.
  const std::string before = Read(keyFile);
  std::string error;
  ASSERT_TRUE(RotateIdHashKey(*db, keyFile, boot_test::SECRET, &error)) << error;
  EXPECT_EQ(Mode(keyFile), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(dir / "platform-id.key.new"));
  auto rotated = Prepare(&error);
  ASSERT_TRUE(rotated) << error;
  // The rotation was handed no number, only a database holding its hash, so the new value has to
  // build on the old one.
  EXPECT_EQ(rotated->Hash(NUMBER), db->Find(id)->idHash);
  EXPECT_NE(key->Hash(NUMBER), db->Find(id)->idHash) << "the old key alone is of no use";

  // A rotation that stopped between the database and the file: the start says what to do.
  const std::string after = Read(keyFile);
  // The database already has the new hashes while the main file is back to the old key and the new
  // one waits beside it.
  std::ofstream(keyFile) << before;
  std::ofstream(dir / "platform-id.key.new") << after;
  fs::permissions(dir / "platform-id.key.new", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(Prepare(&error));
  EXPECT_NE(error.find("move " + (dir / "platform-id.key.new").string()), std::string::npos)
      << error;
}

}  // namespace
}  // namespace account
