#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Replaces every `<use>` of an SVG document by a copy of the element it refers to, so that a
/// rasteriser that knows no `<use>` (nanosvg, inside SDL_image) draws it all. A use becomes a
/// group carrying the use's own attributes (fill, style, ...) and transform followed by
/// translate(x, y), around a copy of the element named by `href` or `xlink:href` ("#id"); uses
/// inside the copy are expanded too. A `<symbol>` or nested `<svg>` is copied as a group; clip
/// paths and masks are left out of copies (the rasteriser would draw their shapes). A use whose
/// target is missing, or that refers to itself through its copies, is dropped. A document
/// without `<use>`, or one that is not well-formed enough to read, comes back unchanged.
std::string ExpandSvgUses(std::string_view svg);

}  // namespace platform
