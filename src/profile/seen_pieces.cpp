/*
 * Keeps two lists of piece ids as one JSON record in the key-value store. Nothing is cached: each
 * question reads and parses the record again, and each mark reads it, inserts one id and writes
 * the whole record back. The lists have to stay sorted, because lookups use binary search.
 */
#include "profile/seen_pieces.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/util/json.h"
#include "profile/key_helper.h"
#include "profile/storage_helper.h"

namespace game {

namespace {

using platform::Json;

constexpr const char* INTRODUCED = "introduced";
constexpr const char* LOOKED_AT = "lookedAt";

// The stored record, as sorted lists of ids; members that are missing or not lists of texts
// read as empty.
struct Record {
  std::vector<std::string> introduced, lookedAt;
};

std::vector<std::string> Ids(const Json& doc, const char* member) {
  std::vector<std::string> ids;
  const auto it = doc.find(member);
  if (it == doc.end() || !it->is_array()) return ids;
  for (const Json& id : *it)
    if (id.is_string()) ids.push_back(id.get<std::string>());
  // The stored order is not relied on: an unsorted list would make the binary search in Has miss
  // ids that are present.
  std::sort(ids.begin(), ids.end());
  return ids;
}

Record Read() {
  Record r;
  const std::optional<std::string> text = StorageHelper::GetText(KeyHelper::SEEN_PIECES_KEY);
  if (!text) return r;
  const std::optional<Json> doc = platform::ParseJson(*text);
  if (!doc || !doc->is_object()) return r;
  r.introduced = Ids(*doc, INTRODUCED);
  r.lookedAt = Ids(*doc, LOOKED_AT);
  return r;
}

bool Has(const std::vector<std::string>& ids, std::string_view id) {
  return std::binary_search(ids.begin(), ids.end(), id);
}

// Adds `id` to one list of the record and stores it.
bool Add(std::vector<std::string> Record::*list, std::string_view id) {
  Record r = Read();
  std::vector<std::string>& ids = r.*list;
  // An id already listed counts as success without a write.
  if (Has(ids, id)) return true;
  // Inserting at the upper bound keeps the order: "b" goes between "a" and "c".
  ids.insert(std::upper_bound(ids.begin(), ids.end(), id), std::string(id));
  // Both lists are written even though one changed, since the text replaces the whole record and a
  // list left out would read back as empty.
  Json doc;
  doc[INTRODUCED] = r.introduced;
  doc[LOOKED_AT] = r.lookedAt;
  if (StorageHelper::SetText(KeyHelper::SEEN_PIECES_KEY, doc.dump())) return true;
  platform::log::Error("Cannot store what the player has seen of " + std::string(id));
  return false;
}

}  // namespace

bool SeenPieces::Introduced(std::string_view id) { return Has(Read().introduced, id); }

bool SeenPieces::MarkIntroduced(std::string_view id) { return Add(&Record::introduced, id); }

bool SeenPieces::IsNew(std::string_view id) {
  // One read serves both tests. With a and b introduced and a looked at, only b is new; an id
  // never introduced is not.
  const Record r = Read();
  return Has(r.introduced, id) && !Has(r.lookedAt, id);
}

bool SeenPieces::MarkLookedAt(std::string_view id) { return Add(&Record::lookedAt, id); }

void SeenPieces::Forget() { StorageHelper::DeleteData(KeyHelper::SEEN_PIECES_KEY); }

}  // namespace game
