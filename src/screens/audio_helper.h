#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handles.h"
#include "platform/design/assets.h"
#include "platform/design/reflect.h"

namespace game {

/// The game's single audio component: one background track at a time and the click, success
/// and defeat sounds, obeying the music and sound-effect preferences. The first one created
/// becomes Instance() and its element survives every screen load (from its first frame on).
/// One created later (by a screen that also holds one) removes itself and keeps its own
/// background source silent, so the music never plays twice.
class AudioHelper : public platform::Component {
 public:
  /// The background tracks, indexing bgmClip.
  enum class BgmType : int32_t { Home = 0, Castle = 1, Game = 2 };

  /// Plays the track, and also the success and defeat sounds.
  platform::Ref<platform::AudioSource> bgm;
  /// Plays the click sound.
  platform::Ref<platform::AudioSource> sfx;
  /// One track per BgmType.
  std::vector<platform::SoundRef> bgmClip;
  platform::SoundRef sfxClip;
  platform::SoundRef sucClip;
  platform::SoundRef defClip;
  /// The current track; the design's value is played when the component is created.
  BgmType bgmType = BgmType::Home;

  /// The live audio component, or null before the first one is created.
  static AudioHelper* Instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Makes `t` the current track and plays it when music is on (also when it already was the
  /// track); with music off it only sets the clip.
  void SwapBgmType(BgmType t);
  /// Brings the track in line with the music preference: with music on it plays (a paused
  /// track goes on), with music off a playing track pauses and a silent one stays silent.
  void ToggleBgm();
  /// The click, over the effects source, when sound effects are on.
  void PlaySfx();
  /// The click of every button of every screen: PlaySfx of the live audio component, and
  /// nothing before one exists.
  static void Click();
  /// The success sound, over the background source, when sound effects are on.
  void PlaySuc();
  /// The defeat sound, over the background source, when sound effects are on.
  void PlayDef();
  /// Any other sound effect (a hit, a pick-up), over the effects source, when they are on.
  void PlayOneShot(const platform::SoundRef& clip);

  static void Reflect(platform::TypeBuilder<AudioHelper>& t);

 private:
  /// Plays the background source: a paused track continues, a playing one goes on, a new clip
  /// starts from its beginning.
  void PlayBgm();
  /// Keeps the background source from starting by itself.
  void HoldBackBgm();

  bool bgmPaused_ = false;
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::AudioHelper::BgmType> {
  static constexpr bool defined = true;
  static constexpr std::array<std::string_view, 3> names{"Home", "Castle", "Game"};
};
}  // namespace platform
