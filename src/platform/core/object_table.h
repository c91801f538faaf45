#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

/// Identity of a live engine object: a slot index plus the generation the slot had when the
/// object took it. Zero generation means null. A reused slot never revives an old id.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr explicit operator bool() const { return generation != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

/// Process-wide table of live elements and components, resolved on every use so that a handle
/// to a destroyed object yields null. Frame thread only.
class ObjectTable {
 public:
  static ObjectTable& Get();

  ObjectId Add(void* object);
  void Remove(ObjectId id);
  void* Resolve(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  size_t LiveCount() const { return live_; }

 private:
  struct Slot {
    void* object = nullptr;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots_{1};  // slot 0 is never used, so a zero id is null
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace platform
