/*
 * Simulates an ad SDK by turning each request into timed events. A request locks the mutex of the
 * shared `State`, records the call, settles its outcome and queues closures through `Schedule`.
 * `RunOneDue` takes the earliest due closure and runs it with the mutex released, driven either by
 * `WorkerLoop` on the SDK's own thread or by `Pump`. A shown ad goes from `Show` to `Present`,
 * across the frame queue to the presenter, and back through `Finish`, which queues the closing
 * notifications. `Script` changes the flags and outcomes these steps read, and `DeliverPending`
 * and `WaitIdle` let a test wait for the queue to drain.
 */
#include "platform/adsdk/simulated_ad_sdk.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/main_thread_queue.h"
#include "platform/log/log.h"
#include "platform/util/random.h"

namespace platform {

using Clock = std::chrono::steady_clock;

namespace {

/// The listener of each kind of ad: the two kinds share every step but their notifications.
template <AdFormat F>
using ListenerOf =
    std::conditional_t<F == AdFormat::Rewarded, RewardedVideoListener, InterstitialListener>;

constexpr const char* NameOf(AdFormat format) {
  return format == AdFormat::Rewarded ? "rewarded" : "interstitial";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared state of the SDK and its worker

struct SimulatedAdSdk::State {
  // One piece of work for the delivering thread. Events sit unsorted in `events`, and `RunOneDue`
  // picks by `due` and then by `seq`.
  struct Event {
    Clock::time_point due;
    // Breaks ties between equal due times, so events queued in one burst still run in the order
    // they were scheduled.
    uint64_t seq = 0;
    // A held event is skipped by `RunOneDue` and not counted by `Idle` until something clears this
    // flag.
    bool held = false;
    std::function<void()> run;
  };
  struct LoadOutcome {
    bool filled = false;
    std::string code;
    std::string message;
  };
  /// What the SDK keeps of one kind of ad.
  struct Kind {
    // A count may be 0, because `Show` creates the entry when it looks a placement up; a present
    // key does not mean an ad is ready.
    std::map<std::string, int> cache;  ///< loaded ads by placement
    std::deque<bool> script;           ///< outcomes of the next loads, set by a test
  };

  explicit State(SimulatedAdSettings s) : settings(s), random(s.seed) {}

  // Guards the members below. It is not recursive, so it must be released before calling a
  // listener or presenter, which may call straight back into the SDK.
  mutable std::mutex mutex;
  std::condition_variable wake;  // the worker waits on it
  std::condition_variable idle;  // DeliverPending and WaitIdle wait on it
  SimulatedAdSettings settings;
  Random random;
  std::vector<Event> events;
  uint64_t nextSeq = 0;
  bool stop = false;
  bool hold = false;
  // True while an event runs with the mutex released. That event has already left `events`, so
  // without this flag `Idle` would report an empty queue in the middle of a delivery.
  bool delivering = false;
  std::thread::id workerId;

  bool initialised = false;
  // One flag for both kinds of ad: set by `Show`, cleared by `Finish`. A rewarded video on screen
  // therefore blocks an interstitial too.
  bool showing = false;
  uint64_t adsServed = 0;
  // Indexed by the enumerator's value, so the size must grow along with `AdFormat`.
  std::array<Kind, 2> kinds;  // by AdFormat
  std::shared_ptr<RewardedVideoListener> rewarded;
  std::shared_ptr<InterstitialListener> interstitial;
  AdPresenter* presenter = nullptr;
  MainThreadQueue* frameQueue = nullptr;
  bool playbackFails = false;
  bool rewardTwice = false;
  bool withholdReward = false;
  Calls calls;

  // All of the following expect `mutex` to be held.

  Kind& Of(AdFormat format) { return kinds[static_cast<size_t>(format)]; }
  const Kind& Of(AdFormat format) const { return kinds[static_cast<size_t>(format)]; }
  KindCalls& CallsOf(AdFormat format) {
    return format == AdFormat::Rewarded ? calls.rewarded : calls.interstitial;
  }
  template <AdFormat F>
  std::shared_ptr<ListenerOf<F>>& Listener() {
    // Chosen at compile time because the two members have different types and only one of them
    // fits the return type.
    if constexpr (F == AdFormat::Rewarded)
      return rewarded;
    else
      return interstitial;
  }

  void Schedule(int delayMs, std::function<void()> run) {
    // What the SDK thread schedules while delivering is a consequence of a delivery the test
    // already released, so it is never held.
    const bool fromWorker = std::this_thread::get_id() == workerId;
    Event e;
    // Decided when the event is queued: turning `hold` on later leaves events already waiting as
    // they are.
    e.held = hold && !fromWorker;
    // While holding, the delay is dropped even for events that are not held themselves, such as a
    // countdown scheduled by the worker. With a delay of 500, the event is due half a second from
    // now when not holding, and at once when holding.
    e.due = hold ? Clock::now() : Clock::now() + std::chrono::milliseconds(delayMs);
    e.seq = nextSeq++;
    e.run = std::move(run);
    events.push_back(std::move(e));
    wake.notify_one();
  }

  // Events due in the future count as work, so waiting for idleness also waits out their delays.
  // An ad handed to the frame queue or the presenter is not an event, so the SDK can be idle while
  // such an ad is still on screen.
  bool Idle() const {
    if (delivering) return false;
    return std::none_of(events.begin(), events.end(), [](const Event& e) { return !e.held; });
  }

  void DebugLog(const std::string& text) const {
    if (calls.debugLogging) log::Info("AdSdk: " + text);
  }

  // Increments before formatting, so the first ad shown gets the id "test-ad-1". Refused showings
  // never get here and use up no number.
  AdInfo NextInfo(const std::string& placementId) {
    return AdInfo{"simulated", placementId, fmt::format("test-ad-{}", ++adsServed), 0};
  }

  LoadOutcome DecideLoad(std::deque<bool>& script) {
    // Checked before the script is touched, so a load made before initialisation finished fails
    // without using up a scripted outcome.
    if (!initialised) return {false, CODE_NOT_INITIALISED, "the SDK is not initialised"};
    bool filled;
    if (!script.empty()) {
      filled = script.front();
      script.pop_front();
    } else {
      // Turns the rate into a threshold on a scale of one million: a rate of 0.25 gives 250,000,
      // and a draw below that fills. Scripted outcomes skip the draw and so do not advance the
      // random sequence.
      filled = random.Range(0, 1'000'000) < static_cast<int>(settings.fillRate * 1'000'000);
    }
    if (filled) return {true, "", ""};
    return {false, CODE_NO_FILL, "no fill"};
  }

  /// Delivers `notify` to the listener of kind F (the one registered at delivery time).
  template <AdFormat F>
  void Notify(int delayMs, std::function<void(ListenerOf<F>&)> notify) {
    Schedule(delayMs, [this, notify = std::move(notify)] {
      // The listener is copied under the lock and called after it is released. The copy keeps it
      // alive if another thread replaces it meanwhile, and the released lock lets it make new
      // requests from inside the notification.
      std::shared_ptr<ListenerOf<F>> listener;
      {
        std::lock_guard lock(mutex);
        listener = Listener<F>();
      }
      if (listener) notify(*listener);
    });
  }

  template <AdFormat F>
  void Load(const std::string& placementId, const AdExtras& extras) {
    KindCalls& c = CallsOf(F);
    ++c.loads;
    c.lastPlacement = placementId;
    c.lastExtras = extras;
    // The outcome is fixed at request time, so scripted results are matched to loads in the order
    // they were requested, whatever happens before delivery.
    const LoadOutcome outcome = DecideLoad(Of(F).script);
    DebugLog(
        fmt::format("load {} {}: {}", NameOf(F), placementId, outcome.filled ? "fill" : "no fill"));
    Schedule(settings.loadDelayMs, [this, placementId, outcome] {
      std::shared_ptr<ListenerOf<F>> listener;
      {
        std::lock_guard inner(mutex);
        // The ad enters the cache only when the delay is over, and before the listener hears of
        // it, so a ready check inside `OnLoaded` already succeeds. This happens even with no
        // listener registered.
        if (outcome.filled) {
          int& cached = Of(F).cache[placementId];
          // Caps the stock per placement. With a cache size of 2 and two ads cached, a third fill
          // leaves the count at 2 but is still reported as loaded.
          cached = std::min(cached + 1, settings.cacheSize);
        }
        listener = Listener<F>();
      }
      if (!listener) return;
      if (outcome.filled)
        listener->OnLoaded(placementId);
      else
        listener->OnLoadFailed(placementId, outcome.code, outcome.message);
    });
  }

  bool IsReady(AdFormat format, const std::string& placementId) const {
    // Uses `find` because this method is const and a query should not add an entry for an unknown
    // placement.
    const auto& cache = Of(format).cache;
    auto it = cache.find(placementId);
    return it != cache.end() && it->second > 0;
  }

  /// Shows a loaded ad of kind F: uses one up and puts it on screen, or tells the listener
  /// why not (another ad is up, none is loaded, or a scripted playback failure).
  template <AdFormat F>
  void Show(const std::shared_ptr<State>& self, const std::string& placementId) {
    ++CallsOf(F).shows;
    struct Refusal {
      const char* code;
      const char* message;
    };
    std::optional<Refusal> refusal;
    int& cached = Of(F).cache[placementId];
    // The order of the checks matters: a request made while another ad is up is refused before the
    // count is touched, so it uses up no ad.
    if (showing) {
      refusal = Refusal{CODE_ALREADY_SHOWING, "another ad is showing"};
    } else if (cached <= 0) {
      refusal = Refusal{CODE_NOT_READY, "no ad is ready"};
    } else {
      // Taken before the playback check, so a scripted playback failure costs an ad. `showing`
      // stays false in that case, and the next show can go ahead.
      --cached;
      if (F == AdFormat::Rewarded && playbackFails)
        refusal = Refusal{CODE_PLAYBACK_FAILED, "playback failed"};
    }
    if (refusal) {
      DebugLog(fmt::format("show {} {}: {}", NameOf(F), placementId, refusal->message));
      if constexpr (F == AdFormat::Rewarded) {
        Notify<F>(0, [placementId, r = *refusal](RewardedVideoListener& l) {
          l.OnPlayFailed(placementId, r.code, r.message);
        });
      } else {
        Notify<F>(0, [placementId](InterstitialListener& l) { l.OnShowFailed(placementId); });
      }
      return;
    }
    // Set at request time, before anything is on screen, so a second show call made right after
    // this one is already refused.
    showing = true;
    const AdInfo info = NextInfo(placementId);
    DebugLog(fmt::format("show {} {}", NameOf(F), placementId));
    if constexpr (F == AdFormat::Rewarded) {
      Notify<F>(
          0, [placementId, info](RewardedVideoListener& l) { l.OnPlayStarted(placementId, info); });
    } else {
      Notify<F>(0, [placementId, info](InterstitialListener& l) { l.OnShown(placementId, info); });
      Notify<F>(
          0, [placementId, info](InterstitialListener& l) { l.OnVideoStarted(placementId, info); });
    }
    // Comes after the start notifications are queued: with the same zero delay, the later sequence
    // number keeps the ad from starting, and so from ending, before they are delivered.
    Present(self, F, placementId, info);
  }

  /// Puts the test ad on screen through the presenter on the frame thread, or, without one,
  /// lets it run for its countdown here.
  void Present(const std::shared_ptr<State>& self, AdFormat format, const std::string& placementId,
               AdInfo info) {
    const int countdownMs = format == AdFormat::Rewarded ? settings.rewardCountdownMs
                                                         : settings.interstitialCountdownMs;
    // Captures a weak pointer because `State` owns its events and a strong one would form a cycle.
    // The raw `this` is enough inside the event itself, which only runs while the SDK is alive;
    // closures that leave for the frame queue use the weak pointer.
    Schedule(0, [this, weak = std::weak_ptr<State>(self), format, placementId, info, countdownMs] {
      // Held across the `Post` below, so `SetPresenter` and the destructor, which take the same
      // mutex, cannot clear the queue pointer between the check and its use.
      std::unique_lock lock(mutex);
      if (!presenter || !frameQueue) {
        // The ad plays unseen: its whole showing is this one delayed event, and it always ends as
        // completed because nobody can close it.
        Schedule(countdownMs, [weak, format, placementId, info] {
          if (auto s = weak.lock()) s->Finish(format, placementId, info, AdOutcome::Completed);
        });
        return;
      }
      // The posted closure may run long after this event, even after the SDK is gone; the weak
      // pointer then fails to lock and the closure does nothing.
      frameQueue->Post([weak, format, placementId, info, countdownMs] {
        auto s = weak.lock();
        if (!s) return;
        AdPresenter* target;
        {
          std::lock_guard inner(s->mutex);
          // Read again here because the presenter may have been replaced or unset since the
          // closure was posted. If it is gone, the ad is reported completed below, so that
          // `showing` does not stay set forever.
          target = s->presenter;
        }
        // Shared through a pointer because `std::function` can be copied: all copies of `finished`
        // see the same flag, and only the first call reaches `Finish`. The flag is not
        // synchronised, which is why `finished` belongs to the frame thread.
        auto once = std::make_shared<bool>(false);
        AdPresentation p;
        p.format = format;
        p.placementId = placementId;
        p.countdownMs = countdownMs;
        p.finished = [weak, format, placementId, info, once](AdOutcome outcome) {
          if (*once) return;
          *once = true;
          if (auto state = weak.lock()) state->Finish(format, placementId, info, outcome);
        };
        // Called without the mutex, so a presenter may end the ad from inside `Present`;
        // `finished` leads to `Finish`, which takes the mutex.
        if (target)
          target->Present(std::move(p));
        else
          p.finished(AdOutcome::Completed);
      });
    });
  }

  /// The test ad went off screen: tell the listener how it ended.
  void Finish(AdFormat format, const std::string& placementId, const AdInfo& info,
              AdOutcome outcome) {
    // Unlike the helpers above, this method takes the mutex itself, so the caller must not hold
    // it.
    std::lock_guard lock(mutex);
    // Cleared before the closing notifications are queued, so a listener may show the next ad from
    // inside `OnClosed`.
    showing = false;
    const bool completed = outcome == AdOutcome::Completed;
    DebugLog(fmt::format("{} {} {}", NameOf(format), placementId,
                         completed ? "completed" : "closed early"));
    if (format == AdFormat::Interstitial) {
      constexpr AdFormat F = AdFormat::Interstitial;
      if (completed)
        Notify<F>(0, [=](InterstitialListener& l) { l.OnVideoEnded(placementId, info); });
      // Sent for both outcomes; a completed interstitial gets `OnVideoEnded` first, one closed
      // early gets only this.
      Notify<F>(0, [=](InterstitialListener& l) { l.OnClosed(placementId, info); });
      return;
    }
    constexpr AdFormat F = AdFormat::Rewarded;
    if (!completed) {
      Notify<F>(0, [=](RewardedVideoListener& l) { l.OnClosed(placementId, false, info); });
      return;
    }
    Notify<F>(0, [=](RewardedVideoListener& l) { l.OnPlayEnded(placementId, info); });
    // Withholding wins when both flags are on. The sequence for a completed ad is `OnPlayEnded`,
    // then 0, 1 or 2 `OnReward` calls, then `OnClosed` with its flag true even when the reward was
    // withheld.
    const int rewards = withholdReward ? 0 : rewardTwice ? 2 : 1;
    for (int i = 0; i < rewards; ++i)
      Notify<F>(0, [=](RewardedVideoListener& l) { l.OnReward(placementId, info); });
    Notify<F>(0, [=](RewardedVideoListener& l) { l.OnClosed(placementId, true, info); });
  }
};

namespace {

bool RunOneDue(SimulatedAdSdk::State& s, std::unique_lock<std::mutex>& lock,
               Clock::time_point& nextDue);
void WorkerLoop(SimulatedAdSdk::State& s);

}  // namespace

// ---------------------------------------------------------------------------------------------
// The SDK

SimulatedAdSdk::SimulatedAdSdk(SimulatedAdSettings settings, Delivery delivery) {
  settings.Clamp();
  state_ = std::make_shared<State>(settings);
  // Held until `workerId` is written. The new thread blocks on this mutex at the top of
  // `WorkerLoop`, so it cannot deliver anything before `Schedule` is able to recognise it.
  std::lock_guard lock(state_->mutex);
  if (delivery == Delivery::OwnThread) {
    worker_ = std::thread([s = state_.get()] { WorkerLoop(*s); });
    state_->workerId = worker_.get_id();
  } else {
    state_->workerId = std::this_thread::get_id();  // Pump delivers on the frame thread
  }
}

void SimulatedAdSdk::Pump() {
  // With its own worker the SDK has one delivering thread already; a second one would break the
  // ordering and the single `delivering` flag.
  if (worker_.joinable()) return;
  std::unique_lock lock(state_->mutex);
  Clock::time_point nextDue;
  // Keeps going until nothing is due, so zero-delay events queued by one delivery go out in the
  // same call. Later events wait for a later pump; `nextDue` is not needed here.
  while (!state_->stop && RunOneDue(*state_, lock, nextDue)) {
  }
}

// Events not yet delivered are dropped. Must not run on the SDK's own thread, for instance inside
// a listener, because a thread cannot join itself.
SimulatedAdSdk::~SimulatedAdSdk() {
  {
    std::lock_guard lock(state_->mutex);
    // Set under the mutex, so the worker either sees it before it waits or is already waiting when
    // the notification below arrives.
    state_->stop = true;
    state_->presenter = nullptr;
    state_->frameQueue = nullptr;
  }
  state_->wake.notify_all();
  if (worker_.joinable()) worker_.join();
}

namespace {

// Runs the earliest event that is due; false (with `next` set to when one will be, or max
// when none is scheduled) when none is due yet.
bool RunOneDue(SimulatedAdSdk::State& s, std::unique_lock<std::mutex>& lock,
               Clock::time_point& nextDue) {
  using Event = SimulatedAdSdk::State::Event;
  // A linear scan for the earliest event that is not held; insertion stays a plain append.
  auto next = s.events.end();
  for (auto it = s.events.begin(); it != s.events.end(); ++it) {
    if (it->held) continue;
    if (next == s.events.end() || it->due < next->due ||
        (it->due == next->due && it->seq < next->seq))
      next = it;
  }
  if (next == s.events.end()) {
    nextDue = Clock::time_point::max();
    return false;
  }
  if (next->due > Clock::now()) {
    nextDue = next->due;
    return false;
  }
  // Moved out and erased before unlocking, because other threads may append to `events` during the
  // run, which would invalidate the iterator.
  Event event = std::move(*next);
  s.events.erase(next);
  s.delivering = true;
  lock.unlock();
  // An exception leaving the worker thread would terminate the process, and one leaving `Pump`
  // would skip the relocking and leave `delivering` set. It is logged and delivery goes on with
  // the next event.
  try {
    event.run();
  } catch (const std::exception& e) {
    log::Error(std::string("AdSdk: a listener failed: ") + e.what());
  } catch (...) {
    log::Error("AdSdk: a listener failed");
  }
  // The caller's lock is taken again before returning, so callers can loop on shared state, but
  // anything they read before the call may have changed.
  lock.lock();
  s.delivering = false;
  s.idle.notify_all();
  return true;
}

void WorkerLoop(SimulatedAdSdk::State& s) {
  std::unique_lock lock(s.mutex);
  while (!s.stop) {
    Clock::time_point nextDue;
    // After each delivery it starts over, so `stop` is checked between events and newly queued
    // work is considered.
    if (RunOneDue(s, lock, nextDue)) continue;
    if (nextDue == Clock::time_point::max()) {
      // Nothing is left that may run, though held events may remain; waiters on `idle` check that
      // for themselves.
      s.idle.notify_all();
      s.wake.wait(lock);
    } else {
      // Also wakes early when `Schedule` signals, and the new scan then finds an event due sooner
      // than the one waited for.
      s.wake.wait_until(lock, nextDue);
    }
  }
}

}  // namespace

void SimulatedAdSdk::SetDebugLogging(bool on) {
  std::lock_guard lock(state_->mutex);
  state_->calls.debugLogging = on;
}

void SimulatedAdSdk::GetUserLocation(std::shared_ptr<AdLocationListener> listener) {
  std::lock_guard lock(state_->mutex);
  ++state_->calls.locationRequests;
  if (!listener) return;
  // The region is copied now, so a later `Script::Region` call does not change an answer already
  // on its way.
  state_->Schedule(state_->settings.initDelayMs, [listener, region = state_->settings.regionCode] {
    listener->OnGetUserLocation(region);
  });
}

int SimulatedAdSdk::ConsentLevel() const {
  std::lock_guard lock(state_->mutex);
  return state_->settings.consentLevel;
}

void SimulatedAdSdk::ShowConsentDialog() {
  std::lock_guard lock(state_->mutex);
  // Only counted: the consent level stays what the settings or `Script::Region` made it.
  ++state_->calls.consentDialogs;
  state_->DebugLog("consent dialog shown");
}

void SimulatedAdSdk::Init(const std::string& appId, const std::string& appKey,
                          std::shared_ptr<AdInitListener> listener) {
  std::lock_guard lock(state_->mutex);
  State& s = *state_;
  ++s.calls.inits;
  s.calls.appId = appId;
  s.calls.appKey = appKey;
  s.DebugLog("init " + appId);
  // Read at request time, so changing the script afterwards affects only later calls to `Init`.
  const bool fails = s.settings.initFails;
  s.Schedule(s.settings.initDelayMs, [&s, listener, fails] {
    {
      std::lock_guard inner(s.mutex);
      // Set before the listener is told, so loads made inside `OnSuccess` are accepted. A failing
      // repeat of `Init` sets it back to false.
      s.initialised = !fails;
    }
    if (!listener) return;
    if (fails)
      listener->OnError("simulated initialisation failure");
    else
      listener->OnSuccess();
  });
}

void SimulatedAdSdk::SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) {
  std::lock_guard lock(state_->mutex);
  ++state_->calls.rewarded.listenerSets;
  state_->rewarded = std::move(listener);
}

void SimulatedAdSdk::SetInterstitialListener(std::shared_ptr<InterstitialListener> listener) {
  std::lock_guard lock(state_->mutex);
  ++state_->calls.interstitial.listenerSets;
  state_->interstitial = std::move(listener);
}

void SimulatedAdSdk::LoadRewardedVideo(const std::string& placementId, const AdExtras& extras) {
  std::lock_guard lock(state_->mutex);
  state_->Load<AdFormat::Rewarded>(placementId, extras);
}

void SimulatedAdSdk::LoadInterstitial(const std::string& placementId, const AdExtras& extras) {
  std::lock_guard lock(state_->mutex);
  state_->Load<AdFormat::Interstitial>(placementId, extras);
}

bool SimulatedAdSdk::IsRewardedVideoReady(const std::string& placementId) const {
  std::lock_guard lock(state_->mutex);
  return state_->IsReady(AdFormat::Rewarded, placementId);
}

bool SimulatedAdSdk::IsInterstitialReady(const std::string& placementId) const {
  std::lock_guard lock(state_->mutex);
  return state_->IsReady(AdFormat::Interstitial, placementId);
}

void SimulatedAdSdk::ShowRewardedVideo(const std::string& placementId) {
  std::lock_guard lock(state_->mutex);
  state_->Show<AdFormat::Rewarded>(state_, placementId);
}

void SimulatedAdSdk::ShowInterstitial(const std::string& placementId) {
  std::lock_guard lock(state_->mutex);
  state_->Show<AdFormat::Interstitial>(state_, placementId);
}

void SimulatedAdSdk::SetPresenter(AdPresenter* presenter, MainThreadQueue* frameQueue) {
  std::lock_guard lock(state_->mutex);
  state_->presenter = presenter;
  state_->frameQueue = frameQueue;
}

// The returned object refers to `State` without owning it, so it must not be used after the SDK is
// destroyed.
SimulatedAdSdk::Script SimulatedAdSdk::Scripted() { return Script(*state_); }

SimulatedAdSdk::Calls SimulatedAdSdk::Counts() const {
  std::lock_guard lock(state_->mutex);
  return state_->calls;
}

void SimulatedAdSdk::InjectRewarded(std::function<void(RewardedVideoListener&)> notify) {
  std::lock_guard lock(state_->mutex);
  // Only the notification is simulated: the cache, `showing` and the call counts stay untouched,
  // and nothing happens if no listener is registered at delivery.
  state_->Notify<AdFormat::Rewarded>(0, std::move(notify));
}

void SimulatedAdSdk::InjectInterstitial(std::function<void(InterstitialListener&)> notify) {
  std::lock_guard lock(state_->mutex);
  state_->Notify<AdFormat::Interstitial>(0, std::move(notify));
}

bool SimulatedAdSdk::DeliverPending(std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mutex);
  const auto now = Clock::now();
  for (auto& e : state_->events) {
    if (!e.held) continue;
    e.held = false;
    // All released events get the same due time, so `seq` alone decides and they go out in the
    // order they were requested. `hold` stays on, so requests made afterwards from other threads
    // are held again.
    e.due = now;
  }
  state_->wake.notify_all();
  return state_->idle.wait_for(lock, timeout, [&] { return state_->Idle(); });
}

bool SimulatedAdSdk::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mutex);
  return state_->idle.wait_for(lock, timeout, [&] { return state_->Idle(); });
}

// Needs no lock: the value is written once, in the constructor, and not changed afterwards.
std::thread::id SimulatedAdSdk::ThreadId() const { return state_->workerId; }

// ---------------------------------------------------------------------------------------------
// Script

SimulatedAdSdk::Script& SimulatedAdSdk::Script::RewardedLoads(const std::vector<bool>& outcomes) {
  return Loads(AdFormat::Rewarded, outcomes);
}

SimulatedAdSdk::Script& SimulatedAdSdk::Script::InterstitialLoads(
    const std::vector<bool>& outcomes) {
  return Loads(AdFormat::Interstitial, outcomes);
}

SimulatedAdSdk::Script& SimulatedAdSdk::Script::Loads(AdFormat format,
                                                      const std::vector<bool>& outcomes) {
  std::lock_guard lock(state_.mutex);
  auto& script = state_.Of(format).script;
  // Appends, so calls add up: {true} followed by {false} makes the next load fill and the one
  // after it fail.
  script.insert(script.end(), outcomes.begin(), outcomes.end());
  return *this;
}

SimulatedAdSdk::Script& SimulatedAdSdk::Script::PlaybackFails(bool on) {
  std::lock_guard lock(state_.mutex);
  state_.playbackFails = on;
  return *this;
}

SimulatedAdSdk::Script& SimulatedAdSdk::Script::RewardTwice(bool on) {
  std::lock_guard lock(state_.mutex);
  state_.rewardTwice = on;
  return *this;
}

SimulatedAdSdk::Script& SimulatedAdSdk::Script::WithholdReward(bool on) {
  std::lock_guard lock(state_.mutex);
  state_.withholdReward = on;
  return *this;
}

SimulatedAdSdk::Script& SimulatedAdSdk::Script::InitFails(bool on) {
  std::lock_guard lock(state_.mutex);
  state_.settings.initFails = on;
  return *this;
}

SimulatedAdSdk::Script& SimulatedAdSdk::Script::Region(int regionCode, int consentLevel) {
  std::lock_guard lock(state_.mutex);
  state_.settings.regionCode = regionCode;
  state_.settings.consentLevel = consentLevel;
  return *this;
}

SimulatedAdSdk::Script& SimulatedAdSdk::Script::HoldNotifications(bool on) {
  std::lock_guard lock(state_.mutex);
  state_.hold = on;
  if (!on) {
    // The due time was set to the moment of scheduling, which has passed, so released events run
    // at once and in their original order.
    for (auto& e : state_.events) e.held = false;
    state_.wake.notify_all();
  }
  return *this;
}

}  // namespace platform
