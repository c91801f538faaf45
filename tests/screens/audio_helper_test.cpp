#include "screens/audio_helper.h"

#include <gtest/gtest.h>

#include "platform/core/screen_manager.h"
#include "profile/game_test_fixture.h"
#include "support/scratch_dir.h"

namespace game {
namespace {

using platform::Json;

constexpr const char* HOME_TRACK = "audio/music_home.wav";
constexpr const char* LEVEL_TRACK = "audio/music_level.wav";
constexpr const char* CLICK = "audio/click.wav";
constexpr const char* SUCCESS = "audio/success.wav";
constexpr const char* DEFEAT = "audio/defeat.wav";

// The audio element as a screen designer sets it up. `startsItself`: the background source is
// marked to play on its own, which the audio component must not let happen.
Json AudioElement(const char* bgmType, bool startsItself) {
  return {{"name", "Audio"},
          {"components",
           {{{"type", "AudioHelper"},
             {"bgm", "Audio/Bgm"},
             {"sfx", "Audio/Sfx"},
             {"bgmClip", {HOME_TRACK, "audio/music_castle.wav", LEVEL_TRACK}},
             {"sfxClip", CLICK},
             {"sucClip", SUCCESS},
             {"defClip", DEFEAT},
             {"bgmType", bgmType}}}},
          {"children",
           {{{"name", "Bgm"},
             {"components",
              {{{"type", "AudioSource"},
                {"loop", true},
                {"playOnAwake", startsItself},
                {"clip", LEVEL_TRACK}}}}},
            {{"name", "Sfx"}, {"components", {{{"type", "AudioSource"}}}}}}}};
}

// Screen 0 is a home screen with the audio element and a settings panel; screen 1 a level
// screen with an audio element of its own and a coin label. The audio elements come first, so
// the roots after them show whether they still wake up.
harness::Options TwoScreens(const harness::ScratchDir& dir) {
  Json home = test::CanvasScreen({test::SettingsPanel("Settings", true)});
  home["roots"].insert(home["roots"].begin(), AudioElement("Home", false));
  Json level = test::CanvasScreen({test::CoinLabel("Coins", true)});
  level["roots"].insert(level["roots"].begin(), AudioElement("Game", true));
  return harness::Options().Screens({dir.Write("home.json", home.dump(2)).string(),
                                     dir.Write("level.json", level.dump(2)).string()});
}

// The screens' folder is a base listed first, so that it exists before the game is built.
struct ScreensFolder {
  harness::ScratchDir screensDir{"audio-helper"};
};

class AudioHelperTest : private ScreensFolder, public test::GameTest {
 protected:
  AudioHelperTest() : GameTest(TwoScreens(screensDir)) {}

  platform::RecordingAudio& audio() { return h.backend.audio; }
  /// The clips of every source that is playing.
  std::vector<std::string> Playing() {
    std::vector<std::string> out;
    for (const auto& [id, s] : audio().sources)
      if (s.playing) out.push_back(s.clip);
    return out;
  }
  /// The one-shot clips played since the last call.
  std::vector<std::string> OneShots() {
    std::vector<std::string> out;
    for (size_t i = seen_; i < audio().events.size(); ++i)
      if (audio().events[i].what == "oneshot") out.push_back(audio().events[i].clip);
    seen_ = audio().events.size();
    return out;
  }
  void LoadAndFrame(int screen) {
    h.engine().Screens().Load(screen);
    h.Frames(2);
  }

 private:
  size_t seen_ = 0;
};

TEST_F(AudioHelperTest, OneComponentPlaysOneTrackAcrossScreenLoads) {
  h.LoadScreen(0);
  h.Frames(1);
  AudioHelper* first = AudioHelper::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Playing(), std::vector<std::string>{HOME_TRACK});
  EXPECT_TRUE(audio().sources.begin()->second.loop);

  // The level screen's own audio element removes itself; its source never plays.
  LoadAndFrame(1);
  EXPECT_EQ(AudioHelper::Instance(), first);
  EXPECT_TRUE(h.engine().Screens().FindAll<AudioHelper>().empty()) << "the duplicate is gone";
  EXPECT_EQ(Playing(), std::vector<std::string>{HOME_TRACK}) << "not doubled";
  EXPECT_EQ(h.LabelText("Canvas/Coins"), "500") << "the rest of that screen still wakes up";
  first->SwapBgmType(AudioHelper::BgmType::Game);
  EXPECT_EQ(Playing(), std::vector<std::string>{LEVEL_TRACK});

  LoadAndFrame(0);
  EXPECT_EQ(AudioHelper::Instance(), first);
  first->SwapBgmType(AudioHelper::BgmType::Home);
  EXPECT_EQ(Playing(), std::vector<std::string>{HOME_TRACK});
  // Asking again for the track that plays keeps it going rather than starting it over.
  const int plays = audio().sources.begin()->second.plays;
  first->SwapBgmType(AudioHelper::BgmType::Home);
  EXPECT_EQ(audio().sources.begin()->second.plays, plays);
  EXPECT_EQ(Playing(), std::vector<std::string>{HOME_TRACK});
}

TEST_F(AudioHelperTest, MusicToggleClicksAndPausesOrPlaysTheTrack) {
  h.LoadScreen(0);
  OneShots();
  h.Click("Canvas/Settings/Music");
  EXPECT_TRUE(Playing().empty()) << "music off pauses at once";
  EXPECT_EQ(OneShots(), std::vector<std::string>{CLICK});
  EXPECT_FALSE(StoredProfile()["preferences"]["music"].get<bool>());
  h.Click("Canvas/Settings/Music");
  EXPECT_EQ(Playing(), std::vector<std::string>{HOME_TRACK});
  EXPECT_EQ(OneShots(), std::vector<std::string>{CLICK});
  EXPECT_EQ(audio().events.back().what, "resume") << "the paused track continues";
}

TEST_F(AudioHelperTest, SoundEffectsOffSilencesOneShotsWhileMusicGoesOn) {
  h.LoadScreen(0);
  AudioHelper* a = AudioHelper::Instance();
  OneShots();
  a->PlaySuc();
  a->PlayDef();
  EXPECT_EQ(OneShots(), (std::vector<std::string>{SUCCESS, DEFEAT}));

  h.Click("Canvas/Settings/SoundFx");
  EXPECT_TRUE(OneShots().empty()) << "the toggle comes before the click";
  a->PlaySfx();
  a->PlaySuc();
  a->PlayDef();
  EXPECT_TRUE(OneShots().empty());
  EXPECT_EQ(Playing(), std::vector<std::string>{HOME_TRACK});

  h.Click("Canvas/Settings/SoundFx");
  EXPECT_EQ(OneShots(), std::vector<std::string>{CLICK});
  EXPECT_EQ(Playing(), std::vector<std::string>{HOME_TRACK}) << "a one-shot keeps the clip";
}

TEST_F(AudioHelperTest, WithMusicOffTheTrackIsOnlySelected) {
  Player::Instance().preferences.music = false;
  Player::Save();
  h.LoadScreen(0);
  AudioHelper* a = AudioHelper::Instance();
  EXPECT_TRUE(Playing().empty());
  a->SwapBgmType(AudioHelper::BgmType::Game);
  EXPECT_TRUE(Playing().empty());
  EXPECT_EQ(a->bgm->Clip().path, LEVEL_TRACK);
  a->ToggleBgm();
  EXPECT_TRUE(Playing().empty()) << "a stopped track stays silent while music is off";
}

// The background source plays after ToggleBgm exactly when the music preference is on,
// whatever state the source was in.
TEST_F(AudioHelperTest, ToggleLeavesTheTrackPlayingOnlyWhileMusicIsOn) {
  enum class Source { Stopped, Paused, Playing };
  struct Case {
    const char* name;
    Source source;
    bool music;
    bool playsAfter;
    const char* lastEvent;  // what the toggle did to the source; "" for nothing
  };
  const Case cases[] = {
      {"stopped, music off", Source::Stopped, false, false, ""},
      {"paused, music off", Source::Paused, false, false, ""},
      {"playing, music off", Source::Playing, false, false, "pause"},
      {"stopped, music on", Source::Stopped, true, true, "play"},
      {"paused, music on", Source::Paused, true, true, "resume"},
      {"playing, music on", Source::Playing, true, true, ""},
  };
  h.LoadScreen(0);
  AudioHelper* a = AudioHelper::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player::Instance().preferences.music = true;
    a->SwapBgmType(AudioHelper::BgmType::Home);
    if (c.source == Source::Stopped) a->bgm->Stop();
    if (c.source == Source::Paused) {
      Player::Instance().preferences.music = false;
      a->ToggleBgm();
    }
    Player::Instance().preferences.music = c.music;
    const size_t before = audio().events.size();
    a->ToggleBgm();
    EXPECT_EQ(!Playing().empty(), c.playsAfter);
    const std::string did = audio().events.size() > before ? audio().events.back().what : "";
    EXPECT_EQ(did, c.lastEvent);
  }
}

TEST_F(AudioHelperTest, InstanceEndsWithItsComponent) {
  h.LoadScreen(0);
  ASSERT_NE(AudioHelper::Instance(), nullptr);
  AudioHelper::Instance()->GetElement()->Destroy();
  h.Frames(1);
  EXPECT_EQ(AudioHelper::Instance(), nullptr);
  // A later screen's audio element becomes the instance.
  LoadAndFrame(1);
  ASSERT_NE(AudioHelper::Instance(), nullptr);
  EXPECT_EQ(AudioHelper::Instance()->bgmType, AudioHelper::BgmType::Game);
  EXPECT_EQ(Playing(), std::vector<std::string>{LEVEL_TRACK});
  EXPECT_EQ(h.LabelText("Canvas/Coins"), "500") << "the roots after the audio element wake up";
}

}  // namespace
}  // namespace game
