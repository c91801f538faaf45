/*
 * Makes, fills and removes the folder of one test. The constructor lets mkdtemp pick an unused
 * name, Write puts files below it, and the destructor deletes the tree unless Keep was called.
 */
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace harness {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(std::string_view label) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / ("floorbound-" + std::string(label) + "-XXXXXX")).string();
  // Thrown rather than asserted: fixtures make their folder in constructors and member
  // initialisers, where a gtest assertion cannot stop the test.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a scratch folder " + pattern + ": " +
                             std::strerror(errno));
  // mkdtemp has overwritten the six X characters in place, so the pattern is now the real folder's
  // name.
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  if (keep_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

fs::path ScratchDir::Write(const fs::path& relative, std::string_view bytes) const {
  const fs::path file = path_ / relative;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check flushes the buffer, so a write that fails only at that point still
  // fails the test.
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << file;
  return file;
}

}  // namespace harness
