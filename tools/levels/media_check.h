#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>

namespace game::levels_tool {

/// Checks that every picture and sound named by the configuration, the screen designs, the
/// level templates and the skeletons under `assetsRoot` exists and decodes. Prints one line per
/// problem, naming the asset and the document (and JSON path) that names it; returns the count.
size_t CheckMedia(const std::filesystem::path& assetsRoot, std::ostream& out);

}  // namespace game::levels_tool
