#include "screens/audio_helper.h"

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "profile/player.h"

namespace game {

namespace {
platform::Ref<AudioHelper> instance;
}

AudioHelper* AudioHelper::Instance() { return instance.Get(); }

void AudioHelper::Awake() {
  HoldBackBgm();
  if (instance) {
    // Only this component goes, not its element, which may carry other services; its own
    // background source has been held back, so the music is never doubled.
    GetElement()->RemoveComponent(this);
    return;
  }
  instance = this;
  SwapBgmType(bgmType);
}

void AudioHelper::HoldBackBgm() {
  platform::AudioSource* source = bgm.Get();
  if (!source) return;
  source->playOnAwake = false;
  // A source that woke before this component may have started on its own already.
  if (source->IsPlaying()) source->Stop();
}

void AudioHelper::Start() {
  // Kept alive here rather than in Awake: Awake runs while the screen's roots are being woken
  // one by one, and moving this element out of the screen then would make the root after it
  // miss its wake-up. Start runs once the whole screen is awake, before any screen change.
  GetEngine().Screens().KeepAlive(GetElement());
}

void AudioHelper::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void AudioHelper::SwapBgmType(BgmType t) {
  bgmType = t;
  platform::AudioSource* source = bgm.Get();
  if (!source) return;
  const auto index = static_cast<size_t>(t);
  if (index >= bgmClip.size()) {
    platform::log::ErrorF("AudioHelper: no background track for number {}", index);
    return;
  }
  if (source->Clip() != bgmClip[index]) {
    source->SetClip(bgmClip[index]);
    bgmPaused_ = false;
    if (source->IsPlaying()) source->Stop();
  }
  if (Player::Instance().Preferences().Music()) PlayBgm();
}

void AudioHelper::ToggleBgm() {
  platform::AudioSource* source = bgm.Get();
  if (!source) return;
  // The background plays exactly while music is on: a stopped or paused track must not start
  // when the player has just turned music off.
  if (Player::Instance().Preferences().Music()) {
    PlayBgm();
  } else if (source->IsPlaying()) {
    source->Pause();
    bgmPaused_ = true;
  }
}

void AudioHelper::PlayBgm() {
  platform::AudioSource* source = bgm.Get();
  if (!source || source->IsPlaying()) return;
  if (bgmPaused_) {
    source->UnPause();
  } else {
    source->Play();
  }
  bgmPaused_ = false;
}

void AudioHelper::PlaySfx() {
  if (!Player::Instance().Preferences().SoundEffect()) return;
  if (platform::AudioSource* source = sfx.Get()) source->PlayOneShot(sfxClip);
}

void AudioHelper::Click() {
  if (AudioHelper* audio = Instance()) audio->PlaySfx();
}

void AudioHelper::PlaySuc() {
  if (!Player::Instance().Preferences().SoundEffect()) return;
  if (platform::AudioSource* source = bgm.Get()) source->PlayOneShot(sucClip);
}

void AudioHelper::PlayDef() {
  if (!Player::Instance().Preferences().SoundEffect()) return;
  if (platform::AudioSource* source = bgm.Get()) source->PlayOneShot(defClip);
}

void AudioHelper::PlayOneShot(const platform::SoundRef& clip) {
  if (clip.Empty() || !Player::Instance().Preferences().SoundEffect()) return;
  if (platform::AudioSource* source = sfx.Get()) source->PlayOneShot(clip);
}

void AudioHelper::Reflect(platform::TypeBuilder<AudioHelper>& t) {
  t.Field("bgm", &AudioHelper::bgm)
      .Field("sfx", &AudioHelper::sfx)
      .Field("bgmClip", &AudioHelper::bgmClip)
      .Field("sfxClip", &AudioHelper::sfxClip)
      .Field("sucClip", &AudioHelper::sucClip)
      .Field("defClip", &AudioHelper::defClip)
      .Field("bgmType", &AudioHelper::bgmType)
      .Method("ToggleBgm", &AudioHelper::ToggleBgm)
      .Method("PlaySfx", &AudioHelper::PlaySfx)
      .Method("PlaySuc", &AudioHelper::PlaySuc)
      .Method("PlayDef", &AudioHelper::PlayDef);
}

}  // namespace game
