/*
 * Creates the database file if needed, then strips group and other permission bits from it and its
 * three side files.
 */
#include "platform/util/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace platform {

namespace {

void OwnerOnly(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
    ::chmod(path.c_str(), st.st_mode & 0700);
}

}  // namespace

bool KeepDatabasePrivate(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  // A failed open is fatal only if the file is absent; an existing unreadable one still gets its
  // mode narrowed.
  if (fd < 0 && ::access(file.c_str(), F_OK) != 0) return false;
  if (fd >= 0) ::close(fd);
  OwnerOnly(file.string());
  for (const char* suffix : {"-wal", "-shm", "-journal"}) OwnerOnly(file.string() + suffix);
  return true;
}

}  // namespace platform
