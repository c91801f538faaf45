// Preloaded (LD_PRELOAD) into a program to tell first_frame_bench when the program has shown
// its first frame: writes "first-frame" on stdout as soon as its first SDL_RenderPresent
// returns. The game and the bare SDL program are timed the same way, neither changed for it.

#include <dlfcn.h>
#include <unistd.h>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static bool shown = false;
  if (real) real(renderer);
  if (!shown) {
    shown = true;
    constexpr char MARKER[] = "first-frame\n";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, MARKER, sizeof MARKER - 1);
  }
}
