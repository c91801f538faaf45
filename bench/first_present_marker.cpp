// Preloaded (LD_PRELOAD) into a program to tell first_frame_bench (and bench/peer/compare) when
// the program has shown its first frame: writes "first-frame" on stdout as soon as its first
// SDL_RenderPresent returns, or its first glXSwapBuffers for a program that calls GLX itself
// (the Godot peer). Every program is timed the same way, none changed for it.

#include <dlfcn.h>
#include <unistd.h>

struct SDL_Renderer;

namespace {
void Mark() {
  static bool shown = false;
  if (!shown) {
    shown = true;
    constexpr char MARKER[] = "first-frame\n";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, MARKER, sizeof MARKER - 1);
  }
}
}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (real) real(renderer);
  Mark();
}

extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
  using Swap = void (*)(void*, unsigned long);
  static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
  if (real) real(display, drawable);
  Mark();
}
