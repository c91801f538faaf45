// Preloaded (LD_PRELOAD) into a program to tell first_frame_bench (and bench/peer/compare) when
// the program shows its frames: writes "first-frame T" on stdout as soon as its first
// SDL_RenderPresent returns, or its first glXSwapBuffers for a program that calls GLX itself,
// and "frame-N T" after the N-th for each N of the environment's FRAME_MARKS ("1,60,290"), so
// that the time of a later frame (the last one, before the program exits) can be read too. T is
// CLOCK_MONOTONIC in nanoseconds, the clock the reader's own times are on, so that how soon the
// reader gets to read the line does not count. Every program is timed the same way, none
// changed for it.

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;

namespace {

void Write(const char* text, size_t size) {
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, text, size);
}

// Whether `n` is one of the numbers in FRAME_MARKS.
bool Marked(long n) {
  const char* marks = std::getenv("FRAME_MARKS");
  while (marks && *marks) {
    char* end = nullptr;
    const long mark = std::strtol(marks, &end, 10);
    if (end == marks) return false;
    if (mark == n) return true;
    marks = *end == ',' ? end + 1 : end;
  }
  return false;
}

void Mark() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long ns = static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
  static long shown = 0;
  char line[64];
  if (++shown == 1) {
    const int n = std::snprintf(line, sizeof line, "first-frame %lld\n", ns);
    if (n > 0) Write(line, static_cast<size_t>(n));
  }
  if (Marked(shown)) {
    const int n = std::snprintf(line, sizeof line, "frame-%ld %lld\n", shown, ns);
    if (n > 0) Write(line, static_cast<size_t>(n));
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
