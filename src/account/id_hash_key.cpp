/*
 * Keeps the secret keys under which identity numbers are hashed and ties a database to them by a
 * fingerprint. A key is a chain: each rotation appends one, and a hash runs through them in order,
 * so stored hashes move forward without the numbers. PrepareIdHashKey loads or makes the file and
 * has the database adopt it; RotateIdHashKey writes the new chain beside the old file, rewrites
 * the hashes and fingerprint in one change, then renames the file.
 */
#include "account/id_hash_key.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "account/player_db.h"
#include "platform/util/hex.h"

namespace account {

namespace fs = std::filesystem;

namespace {

// 32 bytes, written in the file as 64 hex digits.
constexpr size_t KEY_BYTES = 32;
constexpr const char* FINGERPRINT = "id_key_fingerprint";
constexpr const char* LEGACY = "id_hash_legacy";

using platform::Hex;

// Returns the 32 raw bytes of the digest, not hex.
std::string Hmac(std::string_view key, std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length))
    std::abort();  // SHA-256 missing from OpenSSL's default provider: a broken install
  return std::string(reinterpret_cast<const char*>(digest), length);
}

// Takes exactly one key's length and digits of either case; anything else gives nullopt. The pair
// "aF" becomes 10 * 16 + 15 = 175.
std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() != KEY_BYTES * 2) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    auto digit = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

std::string RandomKey() {
  std::string key(KEY_BYTES, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) != 1)
    std::abort();  // no randomness: nothing safe can be made
  return key;
}

}  // namespace

// The keys are kept in the order of the file's lines, and the hashes depend on that order. With
// `create`, a file that cannot be found is made with one random key.
std::optional<IdHashKey> IdHashKey::Load(const fs::path& file, bool create, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<IdHashKey> {
    if (error) *error = "identity key " + file.string() + ": " + why;
    return std::nullopt;
  };
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (!create) return fail("no such file");
    IdHashKey made = Random();
    std::string why;
    if (!made.Save(file, &why)) return fail(why);
    return made;
  }
  // The mask takes the bits of group and others: 0640 leaves 040 and is refused, 0600 leaves 0.
  if ((st.st_mode & 077) != 0) return fail("is readable by others: chmod 600 it");
  std::ifstream in(file);
  if (!in) return fail("cannot be read");
  IdHashKey key;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto bytes = FromHex(line);
    if (!bytes) return fail("a line is not a key of 64 hex digits");
    key.keys_.push_back(std::move(*bytes));
  }
  if (key.keys_.empty()) return fail("holds no key");
  return key;
}

IdHashKey IdHashKey::Random() {
  IdHashKey key;
  key.keys_.push_back(RandomKey());
  return key;
}

// Each round's hex text is the input of the next: with keys A and B the result is the hex MAC
// under B of the hex MAC under A of `text`. A `firstKey` at the end returns `text` unchanged.
std::string IdHashKey::HashFrom(std::string text, size_t firstKey) const {
  for (size_t i = firstKey; i < keys_.size(); ++i) {
    const std::string mac = Hmac(keys_[i], text);
    text = Hex(reinterpret_cast<const unsigned char*>(mac.data()), mac.size());
  }
  return text;
}

// The legacy round comes first, to match hashes that were made under the secret and later put
// through the key chain.
std::string IdHashKey::Hash(std::string_view number) const {
  std::string text(number);
  if (!legacy_.empty()) {
    const std::string mac = Hmac(legacy_, text);
    text = Hex(reinterpret_cast<const unsigned char*>(mac.data()), mac.size());
  }
  return HashFrom(std::move(text), 0);
}

// Covers the keys in order, so a rotation changes it. The legacy key is left out, so
// StartWithSecret does not alter it. Half the digest is kept: 16 bytes, 32 hex digits.
std::string IdHashKey::Fingerprint() const {
  std::string all = "floorbound identity key";
  for (const std::string& k : keys_) all += k;
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(all.data()), all.size(), digest);
  return Hex(digest, 16);
}

// The old keys stay in front, as Hash needs them to arrive at the rewritten hashes.
IdHashKey IdHashKey::Rotated() const {
  IdHashKey next = *this;
  next.keys_.push_back(RandomKey());
  return next;
}

// Applies the last key alone. `storedHash` must have been through all the earlier ones, and the
// result then equals what Hash gives for the number. Applying it twice would spoil the hash.
std::string IdHashKey::Rehash(const std::string& storedHash) const {
  return HashFrom(storedHash, keys_.size() - 1);
}

bool IdHashKey::Save(const fs::path& file, std::string* error) const {
  std::string text =
      "# The key of the identity card numbers' hashes (floorbound-platform). Keep it secret,\n"
      "# keep it with the database's backups, never change a line: every line is needed.\n";
  for (const std::string& k : keys_)
    text += Hex(reinterpret_cast<const unsigned char*>(k.data()), k.size()) + "\n";
  if (file.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
  }
  // The mode given here counts only for a new file, so fchmod sets it on an existing one as well.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  ::fchmod(fd, 0600);
  // A short write counts as a failure. The fsync puts the keys on disk before a rotation rewrites
  // the database to need them.
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  ::fsync(fd) == 0;
  ::close(fd);
  if (!ok && error) *error = "cannot write " + file.string();
  return ok;
}

// Kept in memory only: Save does not write it, so it has to be set again at each start on a
// database marked as legacy.
void IdHashKey::StartWithSecret(std::string_view secret) {
  // The key earlier versions derived from the secret.
  legacy_ = Hmac(secret, "floorbound-platform id card hash");
}

// Ties the database to the key when it has no fingerprint yet; otherwise the two must match. On
// success `key` is ready to hash as the stored hashes were made.
bool AdoptIdHashKey(PlayerDb& db, IdHashKey& key, std::string_view secret, std::string* error) {
  auto mismatch = [&] {
    if (error)
      *error =
          "the database's identity numbers were hashed under another identity key (a server of "
          "this database must use the key file the others use)";
    return false;
  };
  // Every start but the first of a database: one read.
  if (const auto fingerprint = db.Meta(FINGERPRINT)) {
    if (*fingerprint != key.Fingerprint()) return mismatch();
    if (db.Meta(LEGACY) == "1") key.StartWithSecret(secret);
    return true;
  }
  bool other = false;
  bool legacy = false;
  const bool ok = db.ChangeIdHashes({FINGERPRINT, LEGACY},
                                    [&](PlayerDb::MetaValues& meta, PlayerDb::IdHashes& hashes) {
                                      // The values are used in the order of the names asked for:
                                      // the fingerprint, then the legacy mark.
                                      if (meta[0].second) {  // another server got here first
                                        other = *meta[0].second != key.Fingerprint();
                                        legacy = meta[1].second == "1";
                                        return !other;
                                      }
                                      // Hashes from before server keys were made under the secret's
                                      // key: hashed once more under this one, they need both from
                                      // now on.
                                      legacy = !hashes.empty();
                                      // Runs the stored hash through every key, which gives what
                                      // Hash returns for the number once the legacy key is set.
                                      for (auto& [id, hash] : hashes) hash = key.HashFrom(hash, 0);
                                      meta[0].second = key.Fingerprint();
                                      meta[1].second = std::string(1, legacy ? '1' : '0');
                                      return true;
                                    });
  // Tested before `ok`, because the callback also returns false on a mismatch, which has a message
  // of its own.
  if (other) return mismatch();
  if (!ok) {
    if (error) *error = "cannot store the identity key's fingerprint in the database";
    return false;
  }
  if (legacy) key.StartWithSecret(secret);
  return true;
}

// If the key does not fit, looks for a ".new" file whose fingerprint the database already has.
// That means a rotation stopped before its rename, and the error then names the move that
// completes it.
std::optional<IdHashKey> PrepareIdHashKey(PlayerDb& db, const fs::path& file,
                                          std::string_view secret, std::string* error) {
  // Only a database that has no key yet gets a new one: a missing file of a database that
  // has one is a mistake to tell, not to paper over.
  const bool fresh = !db.Meta(FINGERPRINT);
  auto key = IdHashKey::Load(file, fresh, error);
  if (!key) return std::nullopt;
  if (AdoptIdHashKey(db, *key, secret, error)) return key;
  fs::path next = file;
  next += ".new";
  if (auto rotated = IdHashKey::Load(next, false, nullptr);
      rotated && db.Meta(FINGERPRINT) == rotated->Fingerprint() && error)
    *error =
        "a rotation of the identity key ended before its file took the old one's place: "
        "move " +
        next.string() + " to " + file.string();
  return std::nullopt;
}

// The new key is on disk before the database needs it, and the old file is replaced only after the
// database has changed. A stop at either point leaves the matching key in one of the two files.
bool RotateIdHashKey(PlayerDb& db, const fs::path& file, std::string_view secret,
                     std::string* error) {
  auto key = IdHashKey::Load(file, false, error);
  if (!key || !AdoptIdHashKey(db, *key, secret, error)) return false;
  const IdHashKey rotated = key->Rotated();
  fs::path next = file;
  next += ".new";
  if (!rotated.Save(next, error)) return false;
  bool stale = false;
  const bool ok =
      db.ChangeIdHashes({FINGERPRINT}, [&](PlayerDb::MetaValues& meta, PlayerDb::IdHashes& hashes) {
        // The fingerprint is compared again inside the change, as another server may have rotated
        // since the key was adopted; rehashing then would build on the wrong chain.
        stale = meta[0].second != key->Fingerprint();
        if (stale) return false;
        for (auto& [id, hash] : hashes) hash = rotated.Rehash(hash);
        meta[0].second = rotated.Fingerprint();
        return true;
      });
  if (!ok) {
    std::error_code ec;
    // The new key was not taken into use, so its file goes and the old one stays in force.
    fs::remove(next, ec);
    if (error)
      *error = stale ? "the identity key changed while it was being rotated"
                     : "cannot rewrite the identity numbers' hashes";
    return false;
  }
  std::error_code ec;
  fs::rename(next, file, ec);
  // The database has already moved on, so the ".new" file must be kept: it alone holds the last
  // key.
  if (ec) {
    if (error)
      *error = "the database now needs the key in " + next.string() + ": move it to " +
               file.string() + " (" + ec.message() + ")";
    return false;
  }
  return true;
}

}  // namespace account
