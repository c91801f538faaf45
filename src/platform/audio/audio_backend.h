#pragma once

#include <string>

namespace platform {

/// Sound output. A source plays one clip at a time (looping or once) and can lay short clips
/// over itself. Clips are asset paths.
class AudioBackend {
 public:
  using SourceId = int;
  virtual ~AudioBackend() = default;
  virtual SourceId CreateSource() = 0;
  virtual void DestroySource(SourceId source) = 0;
  /// Plays `clip` from its start on the source, replacing what it played.
  virtual void Play(SourceId source, const std::string& clip, bool loop, float volume) = 0;
  virtual void Pause(SourceId source) = 0;
  virtual void Resume(SourceId source) = 0;
  virtual void Stop(SourceId source) = 0;
  virtual bool IsPlaying(SourceId source) const = 0;
  /// Plays `clip` once over the source without changing what the source plays.
  virtual void PlayOneShot(SourceId source, const std::string& clip, float volume) = 0;
};

}  // namespace platform
