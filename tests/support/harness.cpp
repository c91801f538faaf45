/*
 * Runs the engine without a window for tests, with its own input, store and HTTP client. A test
 * loads a screen by number or from JSON, then queues input and runs frames; queued input waits
 * until a frame runs. The lookups report a missing element as a test failure and return null or a
 * neutral value, so the test itself goes on.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/screen_manager.h"
#include "platform/design/design_loader.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/text/texts.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace harness {

using namespace platform;

Harness::Harness(Options options) : options_(std::move(options)) {
  // The language is set before the engine exists, so what it builds finds the right texts. The
  // engine gets plain pointers to this object's members, which therefore have to outlive it.
  Texts::SetLanguage(options_.language);
  backend.SetScreenSize(options_.screen);
  EngineOptions eo;
  eo.backend = &backend;
  eo.store = &store;
  eo.http = &http;
  eo.assetsRoot = options_.assetsRoot;
  eo.screens = options_.screens;
  engine_ = MakeEngine(std::move(eo), options_.gameTypes);
}

Harness::~Harness() {
  // The engine goes first, while the test's language is still set. The language is shared by the
  // whole process, so it is put back for the next test.
  engine_.reset();
  Texts::SetLanguage(DEFAULT_LANGUAGE);
}

game::ScreenId Harness::ActiveScreen() const {
  return static_cast<game::ScreenId>(engine_->Screens().ActiveIndex());
}

void Harness::LoadScreen(int n) {
  engine_->Screens().LoadNow(n);
  // Draws directly instead of running a frame, so loading adds no frame time of its own.
  engine_->GetRenderer().Render(*engine_, backend.Renderer(), backend.ScreenSize());
}

void Harness::LoadDesignJson(const Json& document, const std::string& name) {
  auto scene = std::make_unique<Scene>(name, 0);
  for (auto& root : design::BuildScreen(document, name)) scene->AddRoot(std::move(root));
  engine_->Screens().SetActive(std::move(scene));
  engine_->GetRenderer().Render(*engine_, backend.Renderer(), backend.ScreenSize());
}

void Harness::LoadDesign(std::string_view jsonText, const std::string& name) {
  LoadDesignJson(Json::parse(jsonText), name);
}

void Harness::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->RunFrame(options_.frameUs);
}

void Harness::AdvanceMs(int64_t ms) {
  const int64_t end = engine_->TimeUs() + ms * 1000;
  while (engine_->TimeUs() < end) {
    // The last frame is cut to fit: 25 ms at 10 ms a frame runs 10, 10 and 5. Zero or less runs
    // none.
    const int64_t step = std::min(options_.frameUs, end - engine_->TimeUs());
    engine_->RunFrame(step);
  }
}

Vec2 Harness::ScreenCenter(const Element& e) { return platform::ScreenCenter(e); }

void Harness::Drag(Vec2 from, Vec2 to, int steps) {
  backend.QueuePointer({PointerInput::Down, 0, from});
  // With 8 steps the moves stop at 1/8, 2/8 and so on up to the target. Press, moves and release
  // make 10 events, matched by steps + 2 frames.
  for (int i = 1; i <= steps; ++i)
    backend.QueuePointer({PointerInput::Move, 0, Lerp(from, to, static_cast<float>(i) / steps)});
  backend.QueuePointer({PointerInput::Up, 0, to});
  Frames(steps + 2);
}

void Harness::Drag(const std::string& from, const std::string& to, int steps) {
  Drag(ScreenCenter(*Find(from)), ScreenCenter(*Find(to)), steps);
}

void Harness::Click(const std::string& path) {
  Element* e = Find(path);
  const Vec2 at = ScreenCenter(*e);
  Element* hit = engine_->GetRenderer().Raycast(at);
  // A child such as the button's label may take the hit. A miss is recorded, but the click is
  // still sent.
  EXPECT_TRUE(hit && hit->IsDescendantOf(e))
      << "a click on " << path << " would land on " << (hit ? hit->Name() : "nothing");
  backend.QueuePointer({PointerInput::Down, 0, at});
  backend.QueuePointer({PointerInput::Up, 0, at});
  Frames(2);
}

void Harness::ClickAt(Vec2 at) {
  backend.QueuePointer({PointerInput::Down, 0, at});
  backend.QueuePointer({PointerInput::Up, 0, at});
  Frames(2);
}

void Harness::PressKey(int key) {
  backend.QueueKey(key);
  Frames(1);
}

Element* Harness::TryFind(const std::string& path) {
  // The active screen comes first, so it wins when a kept-alive element has the same path.
  if (Element* e = engine_->Screens().Find(path)) return e;
  return engine_->Screens().Persistent().Find(path);
}

Element* Harness::Find(const std::string& path) {
  Element* e = TryFind(path);
  if (!e) ADD_FAILURE() << "no element at " << path;
  return e;
}

std::string Harness::LabelText(const std::string& path) {
  Element* e = Find(path);
  Label* label = e ? e->GetComponentInChildren<Label>(true) : nullptr;
  // A missing element is reported twice, by Find and here; the empty text lets the caller
  // continue.
  if (!label) {
    ADD_FAILURE() << "no label at " << path;
    return {};
  }
  return label->text;
}

bool Harness::Visible(const std::string& path) {
  Element* e = Find(path);
  // An active element under an inactive parent doesn't count as visible.
  return e && e->ActiveInHierarchy();
}

float Harness::Fill(const std::string& path) {
  Element* e = Find(path);
  Image* image = e ? e->GetComponent<Image>() : nullptr;
  if (!image) {
    ADD_FAILURE() << "no image at " << path;
    // A negative fill can't be mistaken for an empty bar, which is 0.
    return -1;
  }
  return image->fillAmount;
}

}  // namespace harness
