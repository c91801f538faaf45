/*
 * Stands in for screen, sound and input by recording output and replaying queued input. Draws last
 * until the next BeginFrame, so a test can read them after EndFrame. Sound calls change a
 * per-source state and, except for creating and destroying sources, append to one event list that
 * keeps their order.
 */
#include "platform/backend/headless/headless_backend.h"

namespace platform {

void RecordingRenderer::BeginFrame(Vec2 screenSize, int64_t) {
  screen = screenSize;
  images.clear();
  texts.clear();
}

RecordingAudio::SourceId RecordingAudio::CreateSource() {
  const SourceId id = next_++;
  sources[id] = {};
  return id;
}

void RecordingAudio::Play(SourceId source, const std::string& clip, bool loop, float) {
  auto& s = sources[source];
  s.clip = clip;
  s.loop = loop;
  // Nothing ends a clip by itself: even one that does not loop counts as playing until Pause, Stop
  // or DestroySource.
  s.playing = true;
  s.paused = false;
  ++s.plays;
  events.push_back({"play", source, clip});
}

void RecordingAudio::Pause(SourceId source) {
  auto& s = sources[source];
  // Only a playing source becomes paused, so Resume cannot start a stopped one. A second Pause
  // keeps the mark.
  if (s.playing) s.paused = true;
  s.playing = false;
  events.push_back({"pause", source, s.clip});
}

void RecordingAudio::Resume(SourceId source) {
  auto& s = sources[source];
  if (s.paused) {
    s.paused = false;
    s.playing = true;
  }
  events.push_back({"resume", source, s.clip});
}

void RecordingAudio::Stop(SourceId source) {
  auto& s = sources[source];
  s.playing = s.paused = false;
  events.push_back({"stop", source, s.clip});
}

bool RecordingAudio::IsPlaying(SourceId source) const {
  auto it = sources.find(source);
  return it != sources.end() && it->second.playing;
}

void RecordingAudio::PlayOneShot(SourceId source, const std::string& clip, float) {
  events.push_back({"oneshot", source, clip});
}

void HeadlessBackend::PollEvents(Input& input) {
  // One pointer event per frame, as a real device would deliver a gesture over frames.
  if (!pointer_.empty()) {
    input.PushPointer(pointer_.front());
    pointer_.pop_front();
  }
  for (int k : keys_) input.PushKeyDown(k);
  keys_.clear();
  if (textInput)
    for (auto& t : text_) input.PushText(t);
  // Text queued while entry is off is dropped, not kept for later.
  text_.clear();
}

}  // namespace platform
