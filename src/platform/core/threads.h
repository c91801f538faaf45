#pragma once

namespace platform {

/// Whether this build can start threads of its own. A browser build without shared memory
/// (a page that is not cross-origin isolated cannot have it) cannot: every piece that would
/// hand work to a thread does it on the frame thread there, between frames.
inline constexpr bool HAS_THREADS =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    false;
#else
    true;
#endif

}  // namespace platform
