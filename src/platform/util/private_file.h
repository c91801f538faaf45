#pragma once

#include <filesystem>

namespace platform {

/// Makes a SQLite database file its owner's alone: creates `file` with mode 0600 when it is
/// missing, and takes the group's and others' rights from it and from the journal files
/// SQLite keeps beside it (which SQLite gives the main file's mode when it makes them). Never
/// adds a right, so a file made read-only stays so. False when the file can neither be found
/// nor made.
bool KeepDatabasePrivate(const std::filesystem::path& file);

}  // namespace platform
