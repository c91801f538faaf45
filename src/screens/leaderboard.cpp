/*
 * Shows one page of a ranking fetched from the account platform. The tab and page handlers change
 * isLocal and page, then call UpdatePanel, which cancels the request under way and starts the
 * Fetch coroutine. Fetch signs and sends the request, checks the whole answer before using it, and
 * then fills the rows, the player's own line and the page buttons. The last known total in total_
 * links the answers to paging: it decides whether there is a next page, and is unknown after a
 * change of tab.
 */
#include "screens/leaderboard.h"

#include <optional>

#include <fmt/format.h>

#include "panels/panel_helpers.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/scheduler.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/net/http_get.h"
#include "platform/text/texts.h"
#include "profile/platform_account.h"
#include "profile/player.h"
#include "profile/util_helper.h"
#include "screens/audio_helper.h"
#include "screens/set_info.h"

namespace game {

using namespace platform;

namespace {

// One page of a ranking as the platform answers it.
struct RankPage {
  int64_t total = 0;
  std::vector<RankRow> rows;
  // Zero or less is shown as "-" instead of a number.
  int64_t selfRank = 0;
  std::string selfName;
};

// Gives nullopt both for an absent key and for a value of another kind: 3.5 or "3" is not taken as
// an integer.
std::optional<int64_t> IntegerOf(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int64_t>();
}

// An empty string counts as present, which lets a page arrive without a name for the player.
std::optional<std::string> TextOf(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// nullopt when any part is missing or of the wrong kind: a half-read page is not shown.
std::optional<RankPage> ReadRankPage(const Json& data) {
  RankPage page;
  const auto total = IntegerOf(data, "total");
  const auto rows = data.find("rows");
  const auto self = data.find("self");
  if (!total || rows == data.end() || !rows->is_array() || self == data.end() || !self->is_object())
    return std::nullopt;
  page.total = *total;
  // One malformed row rejects the whole page, not just that row.
  for (const Json& row : *rows) {
    if (!row.is_object()) return std::nullopt;
    const auto rankValue = IntegerOf(row, "rank");
    const auto level = IntegerOf(row, "level");
    auto name = TextOf(row, "name");
    auto country = TextOf(row, "country");
    if (!rankValue || !level || !name || !country) return std::nullopt;
    // The order follows RankRow's members: rank, name, country, score. The level is what the panel
    // shows as the score.
    page.rows.push_back({static_cast<int32_t>(*rankValue), std::move(*name), std::move(*country),
                         static_cast<int32_t>(*level)});
  }
  const auto selfRank = IntegerOf(*self, "rank");
  auto selfName = TextOf(*self, "name");
  if (!selfRank || !selfName) return std::nullopt;
  page.selfRank = *selfRank;
  page.selfName = std::move(*selfName);
  return page;
}

}  // namespace

// Ties the two tabs and two page buttons to their handlers. A tab is held as an Image, so its
// Button is looked up on the same element; a control that is absent or has no Button is passed
// over. The handlers hold a Ref and do nothing but click once the board is gone.
void Leaderboard::Start() {
  Ref<Leaderboard> self(this);
  auto bind = [&](Element* e, void (Leaderboard::*handler)()) {
    if (Button* b = e ? e->GetComponent<Button>() : nullptr)
      panel::Rebind(b, [self, handler] {
        AudioHelper::Click();
        if (Leaderboard* board = self.Get()) (board->*handler)();
      });
  };
  bind(tabWorld ? tabWorld->GetElement() : nullptr, &Leaderboard::ShowWorldTab);
  bind(tabLocal ? tabLocal->GetElement() : nullptr, &Leaderboard::ShowLocalTab);
  bind(left ? left->GetElement() : nullptr, &Leaderboard::PreviousPage);
  bind(right ? right->GetElement() : nullptr, &Leaderboard::NextPage);
  ShowOwnRow();
}

void Leaderboard::ShowTab(bool local) {
  isLocal = local;
  page = 0;
  // The old total belongs to the other tab; -1 keeps NextPage from judging by it.
  total_ = -1;
  UpdatePanel();
}

void Leaderboard::PreviousPage() {
  if (page <= 0) return;
  --page;
  UpdatePanel();
}

void Leaderboard::NextPage() {
  const auto rows = static_cast<int64_t>(presets.size());
  // Pages count from zero. With 10 rows and 25 players, page 1 may go on since 20 < 25, but page 2
  // is the last since 30 >= 25. An unknown total does not block the step. Widening before the
  // addition keeps the sum from overflowing.
  if (total_ >= 0 && (int64_t{page} + 1) * rows >= total_) return;
  ++page;
  UpdatePanel();
}

void Leaderboard::UpdatePanel() {
  // page is also a design field, so its starting value need not come from the page buttons.
  if (page < 0) page = 0;
  ShowTabs();
  ShowMessage("");
  if (Element* e = loading.Get()) e->SetActive(true);
  // Only the latest page counts: a tap on a tab while another page is on its way drops it.
  if (fetch_ != 0) GetEngine().Tasks().Cancel(fetch_);
  fetch_ = GetEngine().Tasks().Start(Id(), Fetch(isLocal, page));
}

// Takes the tab and page by value, so the request and its log lines keep describing what was asked
// for even if the members change during the wait. Every co_return goes through fail and the normal
// end through done, so each of these ways out hides the loading indicator and refreshes the page
// buttons.
Task Leaderboard::Fetch(bool local, int32_t wantedPage) {
  auto done = [this] {
    if (Element* e = loading.Get()) e->SetActive(false);
    SetPageButtons();
  };
  // Hides the rows of the previous page, so the message does not stand beside entries of another
  // page or tab. total_ is left as it was: after a tab change it is still -1, which disables the
  // next button.
  auto fail = [&](const std::string& line) {
    ShowRows({});
    ShowMessage(line);
    done();
  };
  std::string problem;
  // The page size is the number of row elements on the panel, the same number the paging
  // arithmetic uses.
  const auto request = PlatformAccount::SignedRequest(GetEngine().Store(), LIST_PATH,
                                                      {{"scope", local ? "local" : "world"},
                                                       {"page", std::to_string(wantedPage)},
                                                       {"size", std::to_string(presets.size())}},
                                                      &problem);
  HttpClient* http = GetEngine().Http();
  if (!request || !http) {
    log::Info("Leaderboard: no ranking: " + (http ? problem : std::string("no HTTP client")));
    co_return fail(Tr(TEXT_FAILED));
  }
  const HttpRequest asked = *request;
  const HttpResponse response = co_await HttpGet(*http, asked);
  const PlatformAnswer answer = PlatformAccount::Read(response);
  const char* tab = local ? "local" : "world";
  if (answer.outcome == PlatformAnswer::Outcome::Failed) {
    log::Info(fmt::format("Leaderboard: the {} page {} did not come: {}", tab, wantedPage + 1,
                          answer.message));
    co_return fail(Tr(TEXT_FAILED));
  }
  // A refusal shows the platform's own message, while a failed or unreadable answer shows the
  // panel's general text.
  if (answer.outcome == PlatformAnswer::Outcome::Refused) {
    log::Info(fmt::format("Leaderboard: the platform refused the {} page {}: {}", tab,
                          wantedPage + 1, answer.message));
    co_return fail(answer.message);
  }
  const std::optional<RankPage> read = ReadRankPage(answer.data);
  if (!read) {
    log::Info(fmt::format("Leaderboard: the {} page {} cannot be read", tab, wantedPage + 1));
    co_return fail(Tr(TEXT_FAILED));
  }
  // Set only after the page was read in full, so a rejected answer cannot disturb paging.
  total_ = read->total;
  ShowRows(read->rows);
  Player& player = Player::Instance();
  // The platform's name wins over the profile's; when both are empty the label keeps its present
  // text.
  if (Label* own = username.Get(); own && !(read->selfName.empty() && player.name.empty()))
    own->text = read->selfName.empty() ? player.name : read->selfName;
  if (Label* own = rank.Get())
    own->text = read->selfRank > 0 ? std::to_string(read->selfRank) : "-";
  ShowOwnRow();
  // An empty local ranking has its own text when the profile holds no country, since that explains
  // the missing rows.
  if (read->rows.empty())
    ShowMessage(Tr(local && player.country.empty() ? TEXT_NO_COUNTRY : TEXT_EMPTY));
  log::Info(fmt::format("Leaderboard: {} page {} of {} players: {} rows, own rank {}", tab,
                        wantedPage + 1, read->total, read->rows.size(), read->selfRank));
  done();
}

void Leaderboard::ShowOwnRow() {
  const Player& player = Player::Instance();
  if (Label* level = ownLevel.Get()) level->text = std::to_string(player.CurLevelIndex());
  // Without a name popup or a matching picture the image is switched off, so no blank flag is
  // drawn.
  if (Image* flag = ownFlag.Get()) {
    SetInfo* info = UtilHelper::FindObjectOfTypeAll<SetInfo>();
    flag->picture = info ? info->GetFlag(player.country) : PictureRef{};
    flag->SetEnabled(!flag->picture.Empty());
  }
}

void Leaderboard::ShowMessage(const std::string& text) {
  if (Label* line = message.Get()) {
    line->text = text;
    line->GetElement()->SetActive(!text.empty());
  }
}

void Leaderboard::ShowTabs() {
  if (Image* world = tabWorld.Get()) world->picture = isLocal ? unSelected : selected;
  if (Image* local = tabLocal.Get()) local->picture = isLocal ? selected : unSelected;
}

// Matches the limits in PreviousPage and NextPage, except that an unknown total disables the right
// button: -1 is never above the rows shown. With 10 rows and 20 players, page 1 is the last, since
// 20 > 20 is false. Shading replaces the colour channels but keeps the image's alpha.
void Leaderboard::SetPageButtons() {
  const auto rows = static_cast<int64_t>(presets.size());
  auto set = [](Button* b, bool usable) {
    if (!b) return;
    b->SetInteractable(usable);
    // A page button that leads nowhere looks so.
    if (auto* image = b->GetElement()->GetComponent<Image>()) {
      const float shade = usable ? 1.0f : 0.6f;
      image->color = Color{shade, shade, shade, image->color.a};
    }
  };
  set(left.Get(), page > 0);
  set(right.Get(), total_ > (int64_t{page} + 1) * rows);
}

// Rows are matched to elements by index, and entries beyond the last element are dropped. An unset
// element is skipped without shifting the rows after it.
void Leaderboard::ShowRows(const std::vector<RankRow>& rows) {
  SetInfo* info = UtilHelper::FindObjectOfTypeAll<SetInfo>();
  for (size_t i = 0; i < presets.size(); ++i) {
    Element* row = presets[i].Get();
    if (!row) continue;
    row->SetActive(i < rows.size());
    if (i >= rows.size()) continue;
    const RankRow& r = rows[i];
    panel::SetText(row, "Rank", std::to_string(r.rank));
    panel::SetText(row, "Name", r.name);
    panel::SetText(row, "Score", std::to_string(r.score));
    if (Image* flag = panel::ImageAt(row, "Flag")) {
      flag->picture = info ? info->GetFlag(r.country) : PictureRef{};
      flag->SetEnabled(!flag->picture.Empty());
    }
  }
}

void Leaderboard::Reflect(TypeBuilder<Leaderboard>& t) {
  t.Field("selected", &Leaderboard::selected)
      .Field("unSelected", &Leaderboard::unSelected)
      .Field("tabWorld", &Leaderboard::tabWorld)
      .Field("tabLocal", &Leaderboard::tabLocal)
      .Field("username", &Leaderboard::username)
      .Field("rank", &Leaderboard::rank)
      .Field("ownLevel", &Leaderboard::ownLevel)
      .Field("ownFlag", &Leaderboard::ownFlag)
      .Field("presets", &Leaderboard::presets)
      .Field("left", &Leaderboard::left)
      .Field("right", &Leaderboard::right)
      .Field("page", &Leaderboard::page)
      .Field("isLocal", &Leaderboard::isLocal)
      .Field("loading", &Leaderboard::loading)
      .Field("message", &Leaderboard::message)
      .Method("UpdatePanel", &Leaderboard::UpdatePanel);
}

}  // namespace game
