#include "platform/core/object_table.h"

namespace platform {

ObjectTable& ObjectTable::Get() {
  static ObjectTable table;
  return table;
}

ObjectId ObjectTable::Add(void* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.object = object;
  s.generation += 1;
  if (s.generation == 0) s.generation = 1;  // skip the null generation on wrap-around
  ++live_;
  return {index, s.generation};
}

void ObjectTable::Remove(ObjectId id) {
  if (Resolve(id) == nullptr) return;
  Slot& s = slots_[id.index];
  s.object = nullptr;
  s.generation += 1;  // every id of the old occupant goes stale at once
  if (s.generation == 0) s.generation = 1;
  free_.push_back(id.index);
  --live_;
}

}  // namespace platform
