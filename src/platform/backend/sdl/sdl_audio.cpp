/*
 * Plays clips through SDL_mixer, with the channels split in two: the low numbers are reserved for
 * sources, the 16 above them serve one-shots. The size of taken_ marks that border, and Reserve
 * moves it up when sources run out. A source is an id that channels_ maps to its channel; an id
 * without one is valid but silent, so callers need no check when the mixer is closed or full. Clip
 * loads each file on first use and keeps it until the destructor.
 */
#include "platform/backend/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace platform {

namespace {
constexpr int RESERVE_STEP = 16;
constexpr int ONE_SHOT_CHANNELS = 16;
constexpr int MAX_CHANNELS = 256;

int MixVolume(float volume) {
  // Values outside 0 to 1 are clamped; 0.5 becomes 64 of SDL_mixer's 128.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::SdlAudio(std::filesystem::path assetsRoot, bool silent)
    : assetsRoot_(std::move(assetsRoot)) {
  if (silent) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  open_ = OpenMixer();
  if (!open_ && !silent) {
    // No sound card (a server, a container): the dummy driver plays into the void, and
    // everything that asks whether a sound plays still gets sensible answers.
    log::InfoF("No sound output ({}); playing silently", SDL_GetError());
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    open_ = OpenMixer();
  }
  if (!open_) {
    log::ErrorF("Cannot open the mixer: {}", Mix_GetError());
    return;
  }
  Reserve(RESERVE_STEP);
}

SdlAudio::~SdlAudio() {
  if (open_) {
    // Channels stop before the chunks are freed, since a playing channel reads its chunk's
    // samples, and the mixer closes last.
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
    // Undoes the init above, so that a second try starts the subsystem afresh and picks up the
    // driver hint set in between.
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
  // The first call gives 16 reserved channels of 32 in total, the second 32 of 48. The old
  // one-shot channels become reserved and new ones are added above them.
  const int reserved = static_cast<int>(taken_.size()) + count;
  total_ = Mix_AllocateChannels(reserved + ONE_SHOT_CHANNELS);
  Mix_ReserveChannels(reserved);
  taken_.resize(static_cast<size_t>(reserved), false);
}

Mix_Chunk* SdlAudio::Clip(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::filesystem::path file = assetsRoot_;
  // The engine's folder is looked up at load time, so the engine may be created after this object.
  if (file.empty()) {
    Engine* e = Engine::CurrentOrNull();
    file = e ? e->AssetsRoot() : std::filesystem::path(FLOORBOUND_ASSETS_DIR);
  }
  file /= path;
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) log::ErrorF("Cannot load sound {} ({}: {})", path, file.string(), Mix_GetError());
  // A failed load is stored as null too, so it is neither retried nor logged again.
  clips_[path] = chunk;
  return chunk;
}

int SdlAudio::Channel(SourceId source) const {
  auto it = channels_.find(source);
  return it == channels_.end() ? -1 : it->second;
}

AudioBackend::SourceId SdlAudio::CreateSource() {
  const SourceId id = next_++;
  if (!open_) return id;
  auto slot = std::find(taken_.begin(), taken_.end(), false);
  if (slot == taken_.end()) {
    // At 224 reserved channels one more step just fits (224 + 16 + 16 = 256); at 240 it does not,
    // so at most 240 sources have a channel at once.
    if (static_cast<int>(taken_.size()) + RESERVE_STEP + ONE_SHOT_CHANNELS > MAX_CHANNELS) {
      log::Error("Too many sound sources; this one stays silent");
      return id;
    }
    // Resizing taken_ invalidates its iterators, so the first new slot is found again by its
    // index, the old size.
    const size_t index = taken_.size();
    Reserve(RESERVE_STEP);
    slot = taken_.begin() + static_cast<std::ptrdiff_t>(index);
  }
  *slot = true;
  const int channel = static_cast<int>(slot - taken_.begin());
  Mix_HaltChannel(channel);  // a one-shot may still be on a channel reserved just now
  channels_[id] = channel;
  return id;
}

void SdlAudio::DestroySource(SourceId source) {
  const int channel = Channel(source);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  // The channel may go to the next source created; the id itself is not used again.
  taken_[static_cast<size_t>(channel)] = false;
  channels_.erase(source);
}

void SdlAudio::Play(SourceId source, const std::string& clip, bool loop, float volume) {
  const int channel = Channel(source);
  if (channel < 0) return;
  Mix_Chunk* chunk = Clip(clip);
  if (!chunk) return;
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
    log::ErrorF("Cannot play {}: {}", clip, Mix_GetError());
}

void SdlAudio::Pause(SourceId source) {
  if (const int channel = Channel(source); channel >= 0) Mix_Pause(channel);
}

void SdlAudio::Resume(SourceId source) {
  if (const int channel = Channel(source); channel >= 0) Mix_Resume(channel);
}

void SdlAudio::Stop(SourceId source) {
  if (const int channel = Channel(source); channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudio::IsPlaying(SourceId source) const {
  const int channel = Channel(source);
  // SDL_mixer counts a paused channel as playing, hence the second test.
  return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
}

int SdlAudio::FreeChannel() {
  for (int c = static_cast<int>(taken_.size()); c < total_; ++c)
    if (!Mix_Playing(c)) return c;
  return -1;
}

// The source is ignored: a one-shot plays on when its source is stopped or destroyed.
void SdlAudio::PlayOneShot(SourceId, const std::string& clip, float volume) {
  if (!open_) return;
  Mix_Chunk* chunk = Clip(clip);
  if (!chunk) return;
  // Picking the channel ourselves lets its volume be set before the first sample plays.
  const int channel = FreeChannel();
  if (channel < 0) return;  // every one-shot channel is busy: drop this one
  Mix_Volume(channel, MixVolume(volume));
  Mix_PlayChannel(channel, chunk, 0);
}

}  // namespace platform
