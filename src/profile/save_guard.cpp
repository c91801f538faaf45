/*
 * Keeps one shared record of whether the profile has reached the store, and drives the repeated
 * tries while it has not. Write results come in through Saved, which sets or clears the unsaved
 * mark and, on a failure, arms a hook in the running engine. That hook calls Retry, which goes
 * through Player::Save, so both the retries and the loop in SaveBeforeExit depend on that save
 * reporting back to Saved. Block stops this cycle until Reset puts the starting state back.
 */
#include "profile/save_guard.h"

#include <chrono>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/log/log.h"
#include "platform/text/texts.h"
#include "profile/notice_helper.h"
#include "profile/player.h"

namespace game {

namespace {

struct State {
  bool unsaved = false;
  bool blocked = false;
  platform::StoreFailure failure = platform::StoreFailure::None;
  // Which engine the retries are armed in, and what they last saw there.
  uint64_t watchedEngine = 0;
  const void* lastScreen = nullptr;
  int64_t lastTryUs = 0;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

bool SaveGuard::Unsaved() { return S().unsaved; }

platform::StoreFailure SaveGuard::Failure() { return S().failure; }

bool SaveGuard::Blocked() { return S().blocked; }

std::string SaveGuard::Message(platform::StoreFailure why) {
  switch (why) {
    case platform::StoreFailure::Full:
      return platform::Tr("notice.save.disk_full");
    case platform::StoreFailure::ReadOnly:
      return platform::Tr("notice.save.read_only");
    case platform::StoreFailure::Damaged:
      return platform::Tr("notice.save.damaged");
    case platform::StoreFailure::Busy:
      return platform::Tr("notice.save.busy");
    default:
      return platform::Tr("notice.save.device");
  }
}

std::string SaveGuard::BlockedMessage(platform::StoreFailure why) {
  if (why == platform::StoreFailure::Busy) return platform::Tr("notice.save_blocked.busy");
  return platform::Tr("notice.save_blocked");
}

void SaveGuard::Saved(bool stored, platform::StoreFailure why) {
  State& s = S();
  if (stored) {
    if (s.unsaved) {
      platform::log::Info("The player profile is saved again");
      NoticeHelper::Clear(NOTICE_KEY);
    }
    s.unsaved = false;
    s.failure = platform::StoreFailure::None;
    return;
  }
  // A failure without a reason becomes Io, so Failure() is not None while the profile is unsaved,
  // and SaveBeforeExit counts it as one that may pass.
  if (why == platform::StoreFailure::None) why = platform::StoreFailure::Io;
  // Must be worked out before the fields below are overwritten. Busy, Busy, Full logs and shows a
  // notice twice: at the first Busy and at Full.
  const bool news = !s.unsaved || why != s.failure;
  s.unsaved = true;
  s.failure = why;
  if (news) {
    platform::log::ErrorF(
        "The player profile cannot be saved ({}); it stays unsaved and is saved again at the next "
        "change, at a screen change and every {} s",
        platform::Describe(why), RETRY_SECONDS);
    NoticeHelper::Show(NOTICE_KEY, Message(why));
  }
  // Called on each failure, because the engine may have changed since the last one; with the same
  // engine it returns at once.
  WatchQuietMoments();
}

void SaveGuard::Block(platform::StoreFailure why) {
  State& s = S();
  s.blocked = true;
  // Also marked unsaved, so that SaveBeforeExit returns false instead of reporting that nothing is
  // left to save.
  s.unsaved = true;
  s.failure = why;
  NoticeHelper::Show(NOTICE_KEY, BlockedMessage(why));
}

void SaveGuard::Retry() {
  State& s = S();
  if (!s.unsaved || s.blocked || !Player::IsLoaded()) return;
  // Stamped before the save and whatever its outcome, so a failed try waits the full interval
  // again instead of repeating on the next frame.
  if (platform::Engine* engine = platform::Engine::CurrentOrNull()) s.lastTryUs = engine->TimeUs();
  Player::Save();
}

bool SaveGuard::SaveBeforeExit(int64_t limitMs) {
  State& s = S();
  if (!s.unsaved) return true;
  if (s.blocked || !Player::IsLoaded()) return false;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    Player::Save();
    if (!s.unsaved) return true;
    const bool passes =
        s.failure == platform::StoreFailure::Busy || s.failure == platform::StoreFailure::Io;
    // Gives up if the pause would end past the deadline, so it never sleeps beyond the limit. The
    // first save is made even with a limit of 0.
    if (!passes || Clock::now() + std::chrono::milliseconds(LAST_SAVE_PAUSE_MS) > until)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(LAST_SAVE_PAUSE_MS));
  }
}

void SaveGuard::Reset() {
  State& s = S();
  // Has to come before the state is replaced, which would lose the unsaved mark it tests.
  if (s.unsaved) NoticeHelper::Clear(NOTICE_KEY);
  s = State{};
}

void SaveGuard::WatchQuietMoments() {
  platform::Engine* engine = platform::Engine::CurrentOrNull();
  State& s = S();
  if (!engine || s.watchedEngine == engine->Serial()) return;
  s.watchedEngine = engine->Serial();
  // The present screen and time are the baseline: the first retry waits for a screen change or 5 s
  // (5,000,000 µs) from here.
  s.lastScreen = engine->Screens().Active();
  s.lastTryUs = engine->TimeUs();
  // After the screen-change phase: a new screen has just replaced the old one there.
  engine->AddPhaseHook(platform::FramePhase::ScreenChange, [engine](float) {
    State& st = S();
    // The serial test idles a hook whose engine is no longer the watched one.
    if (!st.unsaved || st.blocked || st.watchedEngine != engine->Serial()) return;
    const void* screen = engine->Screens().Active();
    const bool screenChanged = screen != st.lastScreen;
    st.lastScreen = screen;
    if (screenChanged ||
        engine->TimeUs() - st.lastTryUs >= static_cast<int64_t>(RETRY_SECONDS * 1e6))
      Retry();
  });
}

}  // namespace game
