#include "platform/backend/sdl_audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/log/log.h"

namespace platform {

namespace {
constexpr int RESERVE_STEP = 16;
constexpr int ONE_SHOT_CHANNELS = 16;
constexpr int MAX_CHANNELS = 256;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

// Whether no driver SDL would try can have a device: no sound card node, no sound server's
// socket and no ALSA configuration that could send sound elsewhere. Then the real drivers
// can only fail, and giving up on ALSA costs SDL a wait for its probe thread.
bool NoSoundOutput() {
#ifdef __EMSCRIPTEN__
  return false;  // the browser's Web Audio is always there
#endif
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("AUDIODEV") || std::getenv("PULSE_SERVER"))
    return false;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
    if (entry.path().filename().string().rfind("pcm", 0) == 0) return false;
  if (Exists("/dev/dsp") || Exists("/etc/asound.conf")) return false;
  if (const char* home = std::getenv("HOME");
      home && Exists(std::filesystem::path(home) / ".asoundrc"))
    return false;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
    const std::filesystem::path dir(run);
    if (Exists(dir / "pulse" / "native") || Exists(dir / "pipewire-0")) return false;
  }
  return !Exists("/run/pulse/native");
}

}  // namespace

SdlAudio::SdlAudio(std::filesystem::path assetsRoot, bool silent, SdlAudio::Opening opening)
    : assetsRoot_(std::move(assetsRoot)) {
  if (silent) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    open_ = OpenMixer();
    if (!open_) log::ErrorF("Cannot open the mixer: {}", Mix_GetError());
    if (open_) Reserve(RESERVE_STEP);
    return;
  }
  if (opening == Opening::Now) {
    openerResult_ = OpenWithFallback();
    openerDone_ = true;
    settled_ = false;
    Settle();
    return;
  }
  settled_ = false;
  opener_ = SDL_CreateThread(
      [](void* self) {
        auto* audio = static_cast<SdlAudio*>(self);
        audio->openerResult_ = audio->OpenWithFallback();
        audio->openerDone_.store(true, std::memory_order_release);
        return 0;
      },
      "audio-open", this);
  if (!opener_) {  // no thread to be had: open here after all
    openerResult_ = OpenWithFallback();
    openerDone_ = true;
  }
}

bool SdlAudio::OpenWithFallback() {
  if (NoSoundOutput()) {
    openerMessage_ = "no sound card or sound server";
  } else {
    if (OpenMixer()) return true;
    openerMessage_ = SDL_GetError();
  }
  // No sound card (a server, a container): the dummy driver plays into the void, and
  // everything that asks whether a sound plays still gets sensible answers.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  return OpenMixer();
}

void SdlAudio::Update() {
  if (!settled_ && openerDone_.load(std::memory_order_acquire)) Settle();
}

void SdlAudio::Settle() {
  if (opener_) SDL_WaitThread(opener_, nullptr);
  opener_ = nullptr;
  settled_ = true;
  open_ = openerResult_;
  if (!openerMessage_.empty()) log::InfoF("No sound output ({}); playing silently", openerMessage_);
  if (!open_) {
    log::ErrorF("Cannot open the mixer: {}", Mix_GetError());
    waiting_.clear();
    return;
  }
  Reserve(RESERVE_STEP);
  // The sources made meanwhile get their channels in the order they were made, and what they
  // were told to play starts now: the music comes in as soon as there is a device.
  std::map<SourceId, Waiting> waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& [id, w] : waiting) {
    Take(id);
    if (w.clip.empty()) continue;
    Play(id, w.clip, w.loop, w.volume);
    if (w.paused) Pause(id);
  }
}

SdlAudio::~SdlAudio() {
  if (opener_) SDL_WaitThread(opener_, nullptr);
  opener_ = nullptr;
  if (!settled_) {
    open_ = openerResult_;
    settled_ = true;
  }
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : clips_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

std::string SdlAudio::Driver() const {
  const char* d = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
  return d ? d : "";
}

void SdlAudio::Reserve(int count) {
  const int reserved = static_cast<int>(taken_.size()) + count;
  total_ = Mix_AllocateChannels(reserved + ONE_SHOT_CHANNELS);
  Mix_ReserveChannels(reserved);
  taken_.resize(static_cast<size_t>(reserved), false);
}

std::filesystem::path SdlAudio::ClipFile(const std::string& path) const {
  if (assetsRoot_.empty()) return std::filesystem::path(FLOORBOUND_ASSETS_DIR) / path;
  return assetsRoot_ / path;
}

Mix_Chunk* SdlAudio::Clip(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  const std::filesystem::path file = ClipFile(path);
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) log::ErrorF("Cannot load sound {} ({}: {})", path, file.string(), Mix_GetError());
  clips_[path] = chunk;
  return chunk;
}

int SdlAudio::Channel(SourceId source) const {
  auto it = channels_.find(source);
  return it == channels_.end() ? -1 : it->second;
}

AudioBackend::SourceId SdlAudio::CreateSource() {
  const SourceId id = next_++;
  if (!settled_) {
    waiting_[id];
    return id;
  }
  Take(id);
  return id;
}

void SdlAudio::Take(SourceId id) {
  if (!open_) return;
  auto slot = std::find(taken_.begin(), taken_.end(), false);
  if (slot == taken_.end()) {
    if (static_cast<int>(taken_.size()) + RESERVE_STEP + ONE_SHOT_CHANNELS > MAX_CHANNELS) {
      log::Error("Too many sound sources; this one stays silent");
      return;
    }
    const size_t index = taken_.size();
    Reserve(RESERVE_STEP);
    slot = taken_.begin() + static_cast<std::ptrdiff_t>(index);
  }
  *slot = true;
  const int channel = static_cast<int>(slot - taken_.begin());
  Mix_HaltChannel(channel);  // a one-shot may still be on a channel reserved just now
  channels_[id] = channel;
}

void SdlAudio::DestroySource(SourceId source) {
  if (!settled_) {
    waiting_.erase(source);
    return;
  }
  const int channel = Channel(source);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  taken_[static_cast<size_t>(channel)] = false;
  channels_.erase(source);
}

void SdlAudio::Play(SourceId source, const std::string& clip, bool loop, float volume) {
  if (!settled_) {
    if (auto it = waiting_.find(source); it != waiting_.end()) it->second = {clip, loop, volume};
    return;
  }
  const int channel = Channel(source);
  if (channel < 0) return;
  Mix_Chunk* chunk = Clip(clip);
  if (!chunk) return;
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
    log::ErrorF("Cannot play {}: {}", clip, Mix_GetError());
}

void SdlAudio::Pause(SourceId source) {
  if (!settled_) {
    if (auto it = waiting_.find(source); it != waiting_.end()) it->second.paused = true;
    return;
  }
  if (const int channel = Channel(source); channel >= 0) Mix_Pause(channel);
}

void SdlAudio::Resume(SourceId source) {
  if (!settled_) {
    if (auto it = waiting_.find(source); it != waiting_.end()) it->second.paused = false;
    return;
  }
  if (const int channel = Channel(source); channel >= 0) Mix_Resume(channel);
}

void SdlAudio::Stop(SourceId source) {
  if (!settled_) {
    if (auto it = waiting_.find(source); it != waiting_.end()) it->second.clip.clear();
    return;
  }
  if (const int channel = Channel(source); channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudio::IsPlaying(SourceId source) const {
  if (!settled_) {
    // What will play once the device is open counts as playing already, so that nothing
    // asks for it a second time meanwhile.
    auto it = waiting_.find(source);
    return it != waiting_.end() && !it->second.clip.empty() && !it->second.paused;
  }
  const int channel = Channel(source);
  return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
}

int SdlAudio::FreeChannel() {
  for (int c = static_cast<int>(taken_.size()); c < total_; ++c)
    if (!Mix_Playing(c)) return c;
  return -1;
}

void SdlAudio::PlayOneShot(SourceId, const std::string& clip, float volume) {
  if (!settled_ || !open_) return;  // a click from before the device was there is stale by then
  Mix_Chunk* chunk = Clip(clip);
  if (!chunk) return;
  // Picking the channel ourselves lets its volume be set before the first sample plays.
  const int channel = FreeChannel();
  if (channel < 0) return;  // every one-shot channel is busy: drop this one
  Mix_Volume(channel, MixVolume(volume));
  Mix_PlayChannel(channel, chunk, 0);
}

}  // namespace platform
