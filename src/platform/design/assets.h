#pragma once

#include <string>

namespace platform {

/// References to shipped assets by path relative to the assets folder. Distinct types so
/// that a design field says what it expects, and the loader can check that the file exists.
struct PictureRef {
  std::string path;
  bool Empty() const { return path.empty(); }
  bool operator==(const PictureRef&) const = default;
};
struct SoundRef {
  std::string path;
  bool Empty() const { return path.empty(); }
  bool operator==(const SoundRef&) const = default;
};
struct SkeletonRef {
  std::string path;
  bool Empty() const { return path.empty(); }
  bool operator==(const SkeletonRef&) const = default;
};
/// A design document used as a template (a level layout, a reusable panel).
struct DesignRef {
  std::string path;
  bool Empty() const { return path.empty(); }
  bool operator==(const DesignRef&) const = default;
};

}  // namespace platform
