#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace platform {

/// Sound through SDL_mixer. Each source owns a mixer channel reserved for it (its clip loops
/// or plays once there, pauses and resumes); one-shots take any free unreserved channel.
/// Clips are decoded once and kept. Without a sound card it falls back to SDL's silent
/// dummy driver, so the game runs the same.
class SdlAudio : public AudioBackend {
 public:
  /// `assetsRoot` empty: the engine's. `silent`: use the dummy driver from the start.
  SdlAudio(std::filesystem::path assetsRoot, bool silent);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  /// Whether the mixer is open (on a real or the dummy driver).
  bool IsOpen() const { return open_; }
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
  bool OpenMixer();
  Mix_Chunk* Clip(const std::string& path);
  int Channel(SourceId source) const;
  int FreeChannel();
  void Reserve(int count);

  std::filesystem::path assetsRoot_;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> clips_;  // null: failed to load, reported once
  std::map<SourceId, int> channels_;
  std::vector<bool> taken_;  // reserved channels given to sources
  int total_ = 0;
  SourceId next_ = 1;
};

}  // namespace platform
