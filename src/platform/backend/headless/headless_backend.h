#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/input/input.h"

namespace platform {

/// Draws nothing but counts and keeps the last frame's draws, so tests can look at them.
class RecordingRenderer : public RenderBackend {
 public:
  void BeginFrame(Vec2 screenSize, int64_t timeUs) override;
  void DrawImage(const ImageDraw& d) override { images.push_back(d); }
  void DrawText(const TextDraw& d) override { texts.push_back(d); }
  void EndFrame() override { ++frames; }

  std::vector<ImageDraw> images;
  std::vector<TextDraw> texts;
  Vec2 screen;
  size_t frames = 0;
};

/// Silent sound output that remembers what it was asked to play.
class RecordingAudio : public AudioBackend {
 public:
  struct SourceState {
    std::string clip;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    int plays = 0;
  };
  struct Event {
    std::string what;  // "play", "pause", "resume", "stop", "oneshot"
    SourceId source;
    std::string clip;
  };

  SourceId CreateSource() override;
  void DestroySource(SourceId source) override { sources.erase(source); }
  void Play(SourceId source, const std::string& clip, bool loop, float volume) override;
  void Pause(SourceId source) override;
  void Resume(SourceId source) override;
  void Stop(SourceId source) override;
  bool IsPlaying(SourceId source) const override;
  void PlayOneShot(SourceId source, const std::string& clip, float volume) override;

  std::map<SourceId, SourceState> sources;
  std::vector<Event> events;

 private:
  SourceId next_ = 1;
};

/// No window: a fixed screen, scripted input, recorded drawing, silent sound, a counted
/// motor. The same game code runs on it deterministically.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Vec2 screen = {1080, 1920}) : screen_(screen) {}

  Vec2 ScreenSize() const override { return screen_; }
  void SetScreenSize(Vec2 s) { screen_ = s; }
  void PollEvents(Input& input) override;
  RenderBackend& Renderer() override { return renderer; }
  AudioBackend& Audio() override { return audio; }
  void Vibrate() override { ++vibrations; }
  void SetTextInput(bool on) override { textInput = on; }
  bool OpenUrl(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }

  /// Queues input for the next frame.
  void QueuePointer(PointerInput e) { pointer_.push_back(e); }
  void QueueKey(int key) { keys_.push_back(key); }
  /// Typed text; like a real platform's, it reaches the game only while text entry is on.
  void QueueText(std::string text) { text_.push_back(std::move(text)); }

  RecordingRenderer renderer;
  RecordingAudio audio;
  int vibrations = 0;
  bool textInput = false;
  std::vector<std::string> openedUrls;  ///< what a browser would have been asked to open

 private:
  Vec2 screen_;
  std::deque<PointerInput> pointer_;
  std::vector<int> keys_;
  std::vector<std::string> text_;
};

}  // namespace platform
