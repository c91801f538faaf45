// Text from the page's hidden field (what a phone's keyboard types while a text field of the
// game is active), handed to SDL as the events a desktop keyboard gives.
#include <SDL.h>
#include <emscripten.h>

#include <cstring>
#include <string_view>

extern "C" {

/// Types `text` (UTF-8) into the game, in pieces that fit SDL's text events.
EMSCRIPTEN_KEEPALIVE void floorbound_type_text(const char* text) {
  std::string_view rest(text);
  while (!rest.empty()) {
    // Up to 31 bytes, never splitting a character.
    size_t size = std::min<size_t>(rest.size(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    while (size < rest.size() && size > 0 &&
           (static_cast<unsigned char>(rest[size]) & 0xC0) == 0x80)
      --size;
    if (size == 0) break;
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    std::memcpy(event.text.text, rest.data(), size);
    event.text.text[size] = '\0';
    SDL_PushEvent(&event);
    rest.remove_prefix(size);
  }
}

/// Presses and releases `key` (an SDL key code: 8 backspace, 13 return).
EMSCRIPTEN_KEEPALIVE void floorbound_type_key(int key) {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.key.type = type;
    event.key.timestamp = SDL_GetTicks();
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
  }
}
}
