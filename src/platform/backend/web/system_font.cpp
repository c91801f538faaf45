// The browser's system font: the one packaged with the page (a subset of WenQuanYi Micro
// Hei holding the characters of the game's texts), since a page cannot read the device's.
#include "platform/backend/sdl/font_spec.h"

namespace platform {

FontSpec FontSpec::SystemFont() { return FontSpec{"/fonts/game.ttf", 0}; }

}  // namespace platform
