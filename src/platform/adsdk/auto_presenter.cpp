/*
 * Plays ads without drawing them: each presentation is kept with its start time, and a hook in the
 * engine's Update phase ends it by the clock, as completed or closed early.
 */
#include "platform/adsdk/auto_presenter.h"

#include "platform/core/engine.h"

namespace platform {

AutoPresenter::AutoPresenter(Engine& engine)
    : engine_(engine),
      engineSerial_(engine.Serial()),
      hook_(engine.AddPhaseHook(FramePhase::Update, [this](float) { Step(); })) {}

AutoPresenter::~AutoPresenter() {
  // The hook goes with the engine if the engine went first.
  Engine* current = Engine::CurrentOrNull();
  // A later engine could occupy the same address, so the serial must match too.
  if (current == &engine_ && current->Serial() == engineSerial_) engine_.RemovePhaseHook(hook_);
}

void AutoPresenter::Present(AdPresentation presentation) {
  ++presented_;
  AdPresentation record = presentation;
  // The history keeps no callback, and so nothing that it captured.
  record.finished = nullptr;
  history_.push_back(std::move(record));
  showing_.push_back(Shown{std::move(presentation), engine_.TimeUs(), closeNextAfterMs_});
  closeNextAfterMs_.reset();
}

void AutoPresenter::Step() {
  const int64_t now = engine_.TimeUs();
  std::vector<std::pair<AdPresentation, AdOutcome>> ended;
  for (auto it = showing_.begin(); it != showing_.end();) {
    const int64_t elapsedMs = (now - it->startUs) / 1000;
    std::optional<AdOutcome> outcome;
    // Completion wins when both limits have passed: countdown 5000, close after 3000, first step
    // at 5200 gives Completed.
    if (elapsedMs >= it->presentation.countdownMs)
      outcome = AdOutcome::Completed;
    else if (it->closeAfterMs && elapsedMs >= *it->closeAfterMs)
      outcome = AdOutcome::ClosedEarly;
    if (!outcome) {
      ++it;
      continue;
    }
    ended.emplace_back(std::move(it->presentation), *outcome);
    it = showing_.erase(it);
  }
  // Called after the loop, because a callback may call Present and change showing_ during the
  // iteration.
  for (auto& [presentation, outcome] : ended)
    if (presentation.finished) presentation.finished(outcome);
}

}  // namespace platform
