// SDL's emscripten audio calls two of emscripten's JavaScript helpers without asking for
// them (emscripten's own SDL port asks on its behalf): this asks for them.
mergeInto(LibraryManager.library, {
  floorbound_sdl_needs__deps: ["$autoResumeAudioContext", "$dynCall"],
  floorbound_sdl_needs: function () {},
});
