#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace account {

class PlayerDb;

/// The server's own key for the hashes under which identity card numbers are kept: in a file
/// of the server's (readable by its owner only), never derived from the application secret,
/// which every copy of the game holds. A copy of the database and the secret alone let nobody
/// test numbers against the hashes.
///
/// The file holds one key a line, 64 hex digits. A rotation adds a line: every stored hash is
/// hashed once more under the new key, so the hashes need every key of the file, and a key
/// that leaked on its own is of no use against the database from then on.
class IdHashKey {
 public:
  /// Reads the key file; when it is missing and `create` is set, makes it with a new random
  /// key. nullopt with `error` set when it cannot be read, holds no key, or is readable by
  /// others.
  static std::optional<IdHashKey> Load(const std::filesystem::path& file, bool create,
                                       std::string* error);
  /// A random key that lives in memory only.
  static IdHashKey Random();

  /// The stored hash of `number` (hex).
  std::string Hash(std::string_view number) const;
  /// Tells this key from others without showing it.
  std::string Fingerprint() const;

  /// This key with one more random key, and what a hash stored under this key becomes under
  /// that one.
  IdHashKey Rotated() const;
  std::string Rehash(const std::string& storedHash) const;
  /// Writes the keys to `file`, readable by its owner only.
  bool Save(const std::filesystem::path& file, std::string* error) const;

  /// Adopts the hashes of a database from before server keys, made under a key derived from
  /// `secret`: they are this key's first step.
  void StartWithSecret(std::string_view secret);

 private:
  std::string HashFrom(std::string text, size_t firstKey) const;

  std::string legacy_;             ///< the derived key of earlier versions, or empty
  std::vector<std::string> keys_;  ///< 32 bytes each
  friend bool AdoptIdHashKey(PlayerDb&, IdHashKey&, std::string_view, std::string*);
};

/// Checks `key` against the database's (by fingerprint) and, the first time a database meets
/// a key, makes it the database's: the hashes of earlier versions are hashed under it. false
/// with `error` set when the database was made with another key.
bool AdoptIdHashKey(PlayerDb& db, IdHashKey& key, std::string_view secret, std::string* error);

/// The key of a server of `db` as it starts: the file `file` (made at the database's first
/// start), adopted by the database. A failure names a rotation that stopped halfway.
std::optional<IdHashKey> PrepareIdHashKey(PlayerDb& db, const std::filesystem::path& file,
                                          std::string_view secret, std::string* error);

/// Adds a key to the file and rehashes every stored hash under it, in one transaction. Stop
/// every server of the database first. The new file is written beside the old one
/// (FILE.new) and takes its place once the database is rewritten.
bool RotateIdHashKey(PlayerDb& db, const std::filesystem::path& file, std::string_view secret,
                     std::string* error);

}  // namespace account
