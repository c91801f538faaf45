#include "platform/core/screen_manager.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/design/design_loader.h"
#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "platform/util/json.h"

namespace platform {

struct ScreenDocumentRead {
  std::future<Json> thread;  ///< the reader thread's result, when loads use a thread
  std::optional<Json> read;  ///< the document, once read
};

namespace {

std::unique_ptr<Scene> Build(const std::string& name, int index, const Json& document) {
  auto scene = std::make_unique<Scene>(name, index);
  for (auto& root : design::BuildScreen(document, name)) scene->AddRoot(std::move(root));
  return scene;
}

}  // namespace

ScreenManager::ScreenManager(Engine& engine, std::vector<std::string> screens)
    : engine_(engine),
      screens_(std::move(screens)),
      persistent_(std::make_unique<Scene>("KeptAlive", -1)) {
  persistent_->Activate();
}

ScreenManager::~ScreenManager() { Shutdown(); }

const std::string& ScreenManager::ScreenDocument(int index) const {
  if (index < 0 || index >= static_cast<int>(screens_.size()))
    throw std::out_of_range("no screen number " + std::to_string(index));
  return screens_[static_cast<size_t>(index)];
}

void ScreenManager::Load(int index) {
  ScreenDocument(index);  // an unknown number fails now, where the caller can see it
  pending_ = index;
}

void ScreenManager::Replace(std::unique_ptr<Scene> next) {
  std::unique_ptr<Scene> old = std::move(active_);
  active_ = std::move(next);
  if (old) {
    // The old screen's elements go in this frame's destroy phase; until then nothing finds
    // them, since the searches only look at the active screen.
    for (auto& root : old->ReleaseRoots()) engine_.QueueDestroyOwned(std::move(root));
  }
  active_->Activate();
  engine_.FlushStarts();
  // Drives of the built game wait for this line rather than for a guessed time.
  log::InfoF("Screen loaded: {}", active_->Name());
}

void ScreenManager::LoadNow(int index) {
  Json doc = design::ReadDocument(engine_.AssetPath(ScreenDocument(index)), ScreenDocument(index));
  Replace(Build(ScreenDocument(index), index, doc));
}

void ScreenManager::SetActive(std::unique_ptr<Scene> scene) { Replace(std::move(scene)); }

std::shared_ptr<AsyncScreenLoad> ScreenManager::LoadAsync(int index) {
  auto op = std::make_shared<AsyncScreenLoad>();
  op->index_ = index;
  op->document_ = std::make_shared<ScreenDocumentRead>();
  if (engine_.ThreadedLoads()) {
    const std::string name = ScreenDocument(index);
    const auto path = engine_.AssetPath(name);
    op->document_->thread =
        std::async(std::launch::async, [path, name] { return design::ReadDocument(path, name); });
  } else {
    ScreenDocument(index);  // an unknown number fails now, as with a thread
  }
  async_.push_back(op);
  return op;
}

void ScreenManager::Failed(int index, const std::exception& e) {
  log::Error(std::string("Screen load failed: ") + e.what());
  engine_.Fail(std::string("cannot load screen ") + std::to_string(index) + ": " + e.what());
}

void ScreenManager::KeepAlive(Element* element) {
  if (!element) return;
  if (element->GetScene() == persistent_.get()) return;
  std::unique_ptr<Element> owned;
  if (element->Parent()) {
    const Vec3 world = element->WorldPosition();
    owned = element->Detach();
    owned->SetLocalPosition(world);
  } else if (Scene* s = element->GetScene()) {
    owned = s->TakeRoot(element);
  }
  if (owned) persistent_->AddRoot(std::move(owned));
}

void ScreenManager::ApplyPending() {
  RenderBackend& drawing = engine_.GetBackend().Renderer();
  for (size_t i = 0; i < async_.size();) {
    auto& op = async_[i];
    ScreenDocumentRead& document = *op->document_;
    try {
      if (document.thread.valid()) {
        if (document.thread.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
          document.read = document.thread.get();  // rethrows what the reader threw
      } else if (!document.read && !op->built_) {
        // One step of this frame, counted in frames rather than in how fast the disk is.
        const std::string& name = ScreenDocument(op->index_);
        document.read = design::ReadDocument(engine_.AssetPath(name), name);
      }
      if (document.read && !op->built_) {
        // Built now but held back; what it draws is rasterised ahead while the loading
        // screen goes on.
        op->built_ = Build(ScreenDocument(op->index_), op->index_, *document.read);
        document.read.reset();
        engine_.GetRenderer().PrepareScene(*op->built_, drawing, engine_.GetBackend().ScreenSize());
        op->preparing_ = std::max(1, drawing.PreparationsPending());
      }
      if (op->built_) {
        const float left =
            static_cast<float>(std::min(op->preparing_, drawing.PreparationsPending())) /
            static_cast<float>(op->preparing_);
        op->progress_ = left <= 0 ? 0.9f : 0.45f + 0.45f * (1 - left);
      }
      if (op->built_ && op->progress_ >= 0.9f && op->allowActivation_) {
        Replace(std::move(op->built_));
        op->progress_ = 1;
        op->done_ = true;
      }
    } catch (const std::exception& e) {
      op->failed_ = true;
      op->error_ = e.what();
      Failed(op->index_, e);
    }
    if (op->done_ || op->failed_)
      async_.erase(async_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  if (pending_ >= 0) {
    const int index = pending_;
    pending_ = -1;
    try {
      LoadNow(index);
    } catch (const std::exception& e) {
      Failed(index, e);
    }
  }
}

void ScreenManager::Shutdown() {
  async_.clear();
  active_.reset();
  persistent_ = std::make_unique<Scene>("KeptAlive", -1);
  persistent_->Activate();
}

}  // namespace platform
