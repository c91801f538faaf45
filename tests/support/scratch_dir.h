#pragma once

#include <filesystem>
#include <string_view>

namespace harness {

/// A folder of its own for the files a test writes: made fresh with mkdtemp under the
/// system's temporary folder (TMPDIR), and removed with everything in it when the object goes.
/// ctest runs test cases as parallel processes, and several checkouts may test on one machine
/// at once, so no two tests may ever share a fixed folder name.
class ScratchDir {
 public:
  /// `label` only makes the folder's name readable ("floorbound-<label>-XXXXXX").
  explicit ScratchDir(std::string_view label = "test");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }
  /// Writes `bytes` to `relative` (parent folders made) and returns the file's full path;
  /// fails the test when the file cannot be written.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;
  /// Leaves the folder in place when the object goes, for a person to look at what a test
  /// drew; its name is still the test's own.
  void Keep() { keep_ = true; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

}  // namespace harness
