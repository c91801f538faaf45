#pragma once

#include "platform/core/component.h"
#include "platform/design/assets.h"
#include "platform/design/reflect.h"

namespace platform {

/// Plays a clip through the backend's sound output, looping or once, and lays short clips
/// over itself.
class AudioSource : public Component {
 public:
  SoundRef clip;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1;

  ~AudioSource() override;
  void Awake() override;

  void SetClip(SoundRef c) { clip = std::move(c); }
  const SoundRef& Clip() const { return clip; }
  /// Plays the clip from its start (continues nothing).
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool IsPlaying() const;
  void PlayOneShot(const SoundRef& shot, float volumeScale = 1);

  static void Reflect(TypeBuilder<AudioSource>& t);

 private:
  int Source();
  int source_ = -1;
};

}  // namespace platform
