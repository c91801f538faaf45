#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;
struct SDL_Thread;

namespace platform {

/// Sound through SDL_mixer. Each source owns a mixer channel reserved for it (its clip loops
/// or plays once there, pauses and resumes); one-shots take any free unreserved channel.
/// Clips are decoded once and kept. Without a sound card it falls back to SDL's silent
/// dummy driver, so the game runs the same.
///
/// Opening a real device can take long (SDL probes the drivers, and giving up on ALSA
/// without a sound card waits for SDL's probe thread), so a window opens it on a thread of
/// its own: until it is open, sources remember what they were told to play and start it once
/// the device is there (`Update`, called every frame), and one-shots are dropped.
class SdlAudio : public AudioBackend {
 public:
  enum class Opening {
    Now,         ///< open before the constructor returns
    Background,  ///< open on a thread; `Update` takes the result on the frame thread
  };
  /// `assetsRoot` empty: the build's assets folder. `silent`: use the dummy driver from the start.
  SdlAudio(std::filesystem::path assetsRoot, bool silent, Opening opening = Opening::Now);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  /// Takes over the device once the background opening has finished, and starts what the
  /// sources were told to play meanwhile. Cheap; call it every frame.
  void Update();
  /// Whether the mixer is open (on a real or the dummy driver) and in use.
  bool IsOpen() const { return open_; }
  /// Whether the device is still being opened in the background.
  bool StillOpening() const { return !settled_; }
  /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...), empty when closed.
  std::string Driver() const;

  SourceId CreateSource() override;
  void DestroySource(SourceId source) override;
  void Play(SourceId source, const std::string& clip, bool loop, float volume) override;
  void Pause(SourceId source) override;
  void Resume(SourceId source) override;
  void Stop(SourceId source) override;
  bool IsPlaying(SourceId source) const override;
  void PlayOneShot(SourceId source, const std::string& clip, float volume) override;

 private:
  /// What a source was told while the device was not open yet.
  struct Waiting {
    std::string clip;  ///< empty: nothing to play
    bool loop = false;
    float volume = 1;
    bool paused = false;
  };
  bool OpenMixer();
  /// Opens a real device, else the dummy driver; runs on the opening thread in the background.
  bool OpenWithFallback();
  void Settle();
  /// Gives source `id` a reserved channel of its own.
  void Take(SourceId id);
  std::filesystem::path ClipFile(const std::string& path) const;
  Mix_Chunk* Clip(const std::string& path);
  int Channel(SourceId source) const;
  int FreeChannel();
  void Reserve(int count);

  std::filesystem::path assetsRoot_;
  bool open_ = false;
  bool settled_ = true;  // false while the background opening has not been taken over
  // An SDL thread rather than a std::thread: SDL frees what it keeps per thread (its error
  // text) only for threads of its own.
  SDL_Thread* opener_ = nullptr;
  std::atomic<bool> openerDone_{false};
  bool openerResult_ = false;                // written by the opener before openerDone_
  std::string openerMessage_;                // likewise
  std::map<SourceId, Waiting> waiting_;      // sources made before the device was taken over
  std::map<std::string, Mix_Chunk*> clips_;  // null: failed to load, reported once
  std::map<SourceId, int> channels_;
  std::vector<bool> taken_;  // reserved channels given to sources
  int total_ = 0;
  SourceId next_ = 1;
};

}  // namespace platform
