/*
 * Keeps a process-wide list of keyed messages and draws it into one banner among the engine's
 * persistent elements. The list is changed first and the banner is then refreshed from it, so the
 * list is the source and the banner only a rendering. Without an engine the list still works, and
 * the banner made later starts with whatever it holds. Timed entries get their deadline in the
 * banner's Update, not when they are shown.
 */
#include "profile/notice_helper.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/log/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {

namespace {

struct Notice {
  std::string key;
  std::string text;
  double seconds = 0;
  int64_t expiresUs = -1;  // engine time; -1 until the banner first shows it
};

std::vector<Notice>& Notices() {
  static std::vector<Notice> notices;
  return notices;
}

// Above every screen's own canvases.
constexpr int SORT_ORDER = 1000;

// Get() on this reference may give null, which Ensure takes as the sign to build a banner and the
// clearing methods as nothing to redraw.
platform::Ref<NoticeBanner>& Banner() {
  static platform::Ref<NoticeBanner> banner;
  return banner;
}

}  // namespace

void NoticeHelper::Show(std::string_view key, std::string text, double seconds) {
  auto& notices = Notices();
  auto it =
      std::find_if(notices.begin(), notices.end(), [&](const Notice& n) { return n.key == key; });
  // Logged too: a headless run or a bug report shows what the player was told.
  if (it == notices.end() || it->text != text) platform::log::Info("Notice to the player: " + text);
  if (it == notices.end()) {
    notices.push_back({std::string(key), std::move(text), seconds, -1});
  } else {
    it->text = std::move(text);
    it->seconds = seconds;
    // Showing a key again restarts its time: the next Update sets a fresh deadline. The entry
    // keeps its place in the list.
    it->expiresUs = -1;
  }
  // Ensure gives null while no engine runs; the notice then waits in the list.
  if (NoticeBanner* banner = NoticeBanner::Ensure()) banner->Refresh();
}

void NoticeHelper::Clear(std::string_view key) {
  auto& notices = Notices();
  notices.erase(
      std::remove_if(notices.begin(), notices.end(), [&](const Notice& n) { return n.key == key; }),
      notices.end());
  // Looks the banner up without making one, since removing a notice is no reason to build the
  // strip.
  if (NoticeBanner* banner = Banner().Get()) banner->Refresh();
}

void NoticeHelper::ClearAll() {
  Notices().clear();
  if (NoticeBanner* banner = Banner().Get()) banner->Refresh();
}

std::vector<std::string> NoticeHelper::Texts() {
  std::vector<std::string> texts;
  for (const Notice& n : Notices()) texts.push_back(n.text);
  return texts;
}

bool NoticeHelper::Showing(std::string_view key) {
  const auto& notices = Notices();
  return std::any_of(notices.begin(), notices.end(), [&](const Notice& n) { return n.key == key; });
}

NoticeBanner* NoticeBanner::Ensure() {
  platform::Engine* engine = platform::Engine::CurrentOrNull();
  if (!engine) return nullptr;
  if (NoticeBanner* banner = Banner().Get()) return banner;

  auto root = std::make_unique<platform::Element>("Notices");
  auto* canvas = root->AddComponent<platform::Canvas>();
  canvas->sortOrder = SORT_ORDER;
  // Below the top bar of the screens (title, coin balance, the tutorial line), across the width.
  auto panel = std::make_unique<platform::Element>("Panel");
  platform::RectTransform& r = panel->Rect();
  // Anchor and pivot both sit at the top centre, so the upper edge stays put and the panel grows
  // downwards when Refresh changes its height.
  r.anchorMin = r.anchorMax = {0.5f, 1.0f};
  r.pivot = {0.5f, 1.0f};
  r.anchoredPosition = {0, -640};
  r.sizeDelta = {1000, 150};
  auto* back = panel->AddComponent<platform::Image>();
  back->color = {0.12f, 0.1f, 0.1f, 0.85f};
  back->raycastTarget = false;
  auto text = std::make_unique<platform::Element>("Text");
  platform::RectTransform& t = text->Rect();
  t.anchorMin = {0, 0};
  t.anchorMax = {1, 1};
  t.sizeDelta = {-40, -20};
  auto* label = text->AddComponent<platform::Label>();
  label->fontSize = 44;
  label->color = {1, 0.95f, 0.85f, 1};
  label->raycastTarget = false;
  panel->AddChild(std::move(text));
  // Ownership moves up the tree, text into panel, panel into root, root into the persistent
  // screen, so plain pointers are kept for wiring the banner afterwards.
  platform::Element* panelElement = root->AddChild(std::move(panel));
  auto* banner = root->AddComponent<NoticeBanner>();
  banner->panel_ = panelElement;
  banner->text_ = label;
  engine->Screens().Persistent().AddRoot(std::move(root));
  Banner() = banner;
  // Comes after panel_ and text_ are set, because Refresh skips a part whose reference is empty.
  banner->Refresh();
  return banner;
}

void NoticeBanner::Update() {
  const int64_t now = GetEngine().TimeUs();
  auto& notices = Notices();
  bool changed = false;
  // A timed notice starts counting at the first Update after it was shown: 8 seconds at time
  // 2,000,000 gives a deadline of 10,000,000. With seconds at 0 or below the deadline stays -1,
  // which the removal below passes over.
  for (Notice& n : notices)
    if (n.seconds > 0 && n.expiresUs < 0) n.expiresUs = now + static_cast<int64_t>(n.seconds * 1e6);
  const auto gone = std::remove_if(notices.begin(), notices.end(), [&](const Notice& n) {
    return n.expiresUs >= 0 && now >= n.expiresUs;
  });
  if (gone != notices.end()) {
    notices.erase(gone, notices.end());
    changed = true;
  }
  if (changed) Refresh();
}

void NoticeBanner::Refresh() {
  const std::string text = fmt::format("{}", fmt::join(NoticeHelper::Texts(), "\n"));
  if (platform::Label* label = text_.Get()) label->text = text;
  if (platform::Element* panel = panel_.Get()) {
    const size_t lines = Notices().size();
    // One notice gives 150, the height the panel is created with, two give 230 and three 310. An
    // empty list is sized as one.
    panel->Rect().sizeDelta.y = 70.0f + 80.0f * static_cast<float>(std::max<size_t>(lines, 1));
    // Only the panel is switched off. The banner component sits on the root element, which stays
    // as it is.
    panel->SetActive(!text.empty());
  }
  shown_ = text;
}

}  // namespace game
