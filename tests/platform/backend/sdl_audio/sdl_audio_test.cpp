#include "platform/backend/sdl_audio/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/log/log.h"

namespace platform {
namespace {

// Real clips of the game, played into SDL's silent dummy driver (no sound card needed).
const std::string MUSIC = "audio/music_home.wav";
const std::string CLICK = "audio/click.wav";

class SdlAudioTest : public ::testing::Test {
 protected:
  SdlAudio audio{FLOORBOUND_ASSETS_DIR, /*silent=*/true};
};

TEST_F(SdlAudioTest, SourcePlaysPausesResumesAndStops) {
  ASSERT_TRUE(audio.IsOpen());
  EXPECT_EQ(audio.Driver(), "dummy");
  const auto source = audio.CreateSource();
  EXPECT_FALSE(audio.IsPlaying(source));
  audio.Play(source, MUSIC, /*loop=*/true, 0.5f);
  EXPECT_TRUE(audio.IsPlaying(source));
  audio.Pause(source);
  EXPECT_FALSE(audio.IsPlaying(source)) << "a paused source does not count as playing";
  audio.Resume(source);
  EXPECT_TRUE(audio.IsPlaying(source));
  audio.Stop(source);
  EXPECT_FALSE(audio.IsPlaying(source));
  audio.DestroySource(source);
  EXPECT_FALSE(audio.IsPlaying(source));
}

TEST_F(SdlAudioTest, OneShotsNeverTakeOverASourcesChannel) {
  const auto music = audio.CreateSource();
  const auto effects = audio.CreateSource();
  audio.Play(music, MUSIC, true, 1);
  // Far more one-shots than there are free channels: the extra ones are dropped.
  for (int i = 0; i < 100; ++i) audio.PlayOneShot(effects, CLICK, 1);
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_FALSE(audio.IsPlaying(effects)) << "a one-shot does not make its source play";
}

TEST_F(SdlAudioTest, ManySourcesEachKeepTheirOwnChannel) {
  std::vector<AudioBackend::SourceId> sources;
  for (int i = 0; i < 40; ++i) {
    sources.push_back(audio.CreateSource());
    audio.Play(sources.back(), MUSIC, true, 1);
  }
  for (auto s : sources) EXPECT_TRUE(audio.IsPlaying(s)) << "source " << s;
  audio.Stop(sources.front());
  EXPECT_FALSE(audio.IsPlaying(sources.front()));
  EXPECT_TRUE(audio.IsPlaying(sources.back()));
}

TEST_F(SdlAudioTest, MissingClipIsReportedOnceAndPlaysNothing) {
  log::LogCapture capture;
  const auto source = audio.CreateSource();
  for (int i = 0; i < 3; ++i) audio.Play(source, "audio/nothing_here.wav", false, 1);
  audio.PlayOneShot(source, "audio/nothing_here.wav", 1);
  EXPECT_FALSE(audio.IsPlaying(source));
  int errors = 0;
  for (const auto& line : capture.Lines())
    if (line.level == log::Level::Error && line.text.find("nothing_here") != std::string::npos)
      ++errors;
  EXPECT_EQ(errors, 1);
}

// The window opens its device in the background: what sources are told meanwhile is kept and
// carried out once the device is there; one-shots from before are dropped.
TEST(SdlAudioBackgroundTest, PlaysWhatItWasToldOnceTheDeviceIsOpen) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // the opening thread finds the dummy driver
  SdlAudio audio{FLOORBOUND_ASSETS_DIR, /*silent=*/false, SdlAudio::Opening::Background};
  const auto music = audio.CreateSource();
  const auto paused = audio.CreateSource();
  const auto stopped = audio.CreateSource();
  const auto gone = audio.CreateSource();
  audio.Play(music, MUSIC, /*loop=*/true, 0.5f);
  audio.Play(paused, MUSIC, true, 1);
  audio.Pause(paused);
  audio.Play(stopped, MUSIC, true, 1);
  audio.Stop(stopped);
  audio.Play(gone, MUSIC, true, 1);
  audio.DestroySource(gone);
  audio.PlayOneShot(music, CLICK, 1);
  EXPECT_TRUE(audio.IsPlaying(music)) << "music asked for counts as playing meanwhile";
  EXPECT_FALSE(audio.IsPlaying(paused));

  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (audio.StillOpening() && std::chrono::steady_clock::now() < limit) {
    audio.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_FALSE(audio.StillOpening());
  ASSERT_TRUE(audio.IsOpen());
  EXPECT_EQ(audio.Driver(), "dummy");
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_FALSE(audio.IsPlaying(paused));
  audio.Resume(paused);
  EXPECT_TRUE(audio.IsPlaying(paused)) << "the paused source kept its clip";
  EXPECT_FALSE(audio.IsPlaying(stopped));
  EXPECT_FALSE(audio.IsPlaying(gone));
  // Sources made now get channels of their own beside the earlier ones.
  const auto later = audio.CreateSource();
  audio.Play(later, MUSIC, true, 1);
  EXPECT_TRUE(audio.IsPlaying(later));
  EXPECT_TRUE(audio.IsPlaying(music));
}

}  // namespace
}  // namespace platform
