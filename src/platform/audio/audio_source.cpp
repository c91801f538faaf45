/*
 * Plays a component's clip through the engine's audio backend. The backend source is created by
 * the first Play or PlayOneShot; until then source_ is negative and the other controls do nothing.
 */
#include "platform/audio/audio_source.h"

#include "platform/core/engine.h"
#include "platform/design/type_registry.h"

namespace platform {

AudioSource::~AudioSource() {
  // The engine may already be gone when the component is destroyed, so it is looked up without
  // being required.
  if (source_ >= 0)
    if (Engine* e = Engine::CurrentOrNull()) e->GetBackend().Audio().DestroySource(source_);
}

int AudioSource::Source() {
  if (source_ < 0) source_ = GetEngine().GetBackend().Audio().CreateSource();
  return source_;
}

void AudioSource::Awake() {
  if (playOnAwake && !clip.Empty()) Play();
}

void AudioSource::Play() {
  if (clip.Empty()) return;
  // Source() creates the backend source if there is none yet.
  GetEngine().GetBackend().Audio().Play(Source(), clip.path, loop, volume);
}

void AudioSource::Pause() {
  if (source_ >= 0) GetEngine().GetBackend().Audio().Pause(source_);
}

void AudioSource::UnPause() {
  if (source_ >= 0) GetEngine().GetBackend().Audio().Resume(source_);
}

void AudioSource::Stop() {
  if (source_ >= 0) GetEngine().GetBackend().Audio().Stop(source_);
}

bool AudioSource::IsPlaying() const {
  if (source_ < 0) return false;
  Engine* e = Engine::CurrentOrNull();
  return e && e->GetBackend().Audio().IsPlaying(source_);
}

void AudioSource::PlayOneShot(const SoundRef& shot, float volumeScale) {
  if (shot.Empty()) return;
  // The scale multiplies the component's volume: 0.5 at a scale of 0.5 plays at 0.25.
  GetEngine().GetBackend().Audio().PlayOneShot(Source(), shot.path, volume * volumeScale);
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("volume", &AudioSource::volume);
}

}  // namespace platform
