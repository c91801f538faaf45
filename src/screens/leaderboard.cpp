#include "screens/leaderboard.h"

#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "profile/util_helper.h"
#include "screens/panel_helpers.h"
#include "screens/set_info.h"

namespace game {

using namespace platform;

void Leaderboard::UpdatePanel() {}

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
      .Field("presets", &Leaderboard::presets)
      .Field("left", &Leaderboard::left)
      .Field("right", &Leaderboard::right)
      .Field("page", &Leaderboard::page)
      .Field("isLocal", &Leaderboard::isLocal)
      .Field("loading", &Leaderboard::loading)
      .Method("UpdatePanel", &Leaderboard::UpdatePanel);
}

}  // namespace game
