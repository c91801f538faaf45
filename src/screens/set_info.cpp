/*
 * Runs the popup in which the player enters a name and a country and sends them to the platform.
 * Names, flags and added dropdown options share the country table's order, so one index finds all
 * three, shifted by the designed options in the dropdown. Start fills the dropdown and connects
 * the controls; a search goes to ListCountries, which changes what is listed but not the options
 * themselves. Saving goes through Submit to the coroutine SendInfo, which updates the profile only
 * once the platform has accepted and then calls OpenPopUp to move on to the leaderboard.
 */
#include "screens/set_info.h"

#include <fstream>
#include <sstream>

#include "content/country_table.h"
#include "panels/panel_frame.h"
#include "panels/panel_helpers.h"
#include "platform/core/element.h"
#include "platform/core/resources.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/net/http_get.h"
#include "platform/text/texts.h"
#include "platform/util/json.h"
#include "profile/platform_account.h"
#include "profile/player.h"
#include "profile/util_helper.h"
#include "screens/audio_helper.h"
#include "screens/country_list.h"
#include "screens/leaderboard.h"

namespace game {

using namespace platform;

// Returns one entry per country in table order: a country without a code keeps an empty picture,
// and so do all of them when the file cannot be read.
std::vector<PictureRef> SetInfo::LoadFlags(const std::string& dataFile) {
  std::vector<PictureRef> flags(CountryTable().size());
  const std::filesystem::path path = Resources::Root() / dataFile;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  const std::optional<Json> doc = in ? ParseJson(text.str(), &error) : std::nullopt;
  if (!doc || !doc->is_object()) {
    log::Error("SetInfo: cannot read the flag table " + path.string() + " " + error);
    return flags;
  }
  const std::string folder = doc->value("folder", std::string());
  const Json pictures = doc->value("pictures", Json::object());
  const Json codes = doc->value("codes", Json::object());
  for (size_t i = 0; i < flags.size(); ++i) {
    const auto code = codes.find(CountryTable()[i]);
    if (code == codes.end() || !code->is_string()) continue;
    const std::string c = code->get<std::string>();
    const auto own = pictures.find(c);
    // A picture listed for the code wins; otherwise the path is built, so code `xx` in folder
    // `flags` gives `flags/xx.svg`.
    flags[i].path = own != pictures.end() && own->is_string()
                        ? own->get<std::string>()
                        : (std::filesystem::path(folder) / (c + ".svg")).string();
  }
  return flags;
}

void SetInfo::Awake() { LoadFlagsOnce(); }

void SetInfo::LoadFlagsOnce() {
  if (flagsLoaded_) return;
  // Set before reading, so a table that fails to load is not read again on each call.
  flagsLoaded_ = true;
  // Flags given by the design take precedence over the table.
  if (countries.empty() && !flagTable.empty()) countries = LoadFlags(flagTable);
}

void SetInfo::Start() {
  // A second run would add the options and listeners twice.
  if (setUp_) return;
  setUp_ = true;
  LoadFlagsOnce();
  UpdateCountryNames();
  if (Dropdown* d = country.Get()) {
    // Taken before the countries are appended: it is the offset between a dropdown value and a
    // country's index.
    designedOptions_ = static_cast<int>(d->options.size());
    // In table order, so that an option's place is its country's; the list shows them in the
    // language's order.
    const std::shared_ptr<const CountryList> list = CountryList::Get();
    const Language language = Texts::Current();
    std::vector<DropdownOption> options;
    for (size_t i = 0; i < countries.size() && i < countryNames.size(); ++i)
      options.push_back(
          {i < list->Size() ? list->Shown(i, language) : countryNames[i], countries[i]});
    d->AddOptions(options);
    d->onValueChanged.AddListener([self = Ref<SetInfo>(this)](int) {
      // Chosen: the search has done its work.
      if (SetInfo* s = self.Get(); s && s->search) s->search->SetText("");
    });
  }
  if (TextInput* field = search.Get()) {
    field->onValueChanged.AddListener([self = Ref<SetInfo>(this)](const std::string& query) {
      if (SetInfo* s = self.Get()) s->ListCountries(query);
    });
  }
  ListCountries(search ? search->Text() : std::string());
  if (Button* b = save.Get())
    b->AddListener([self = Ref<SetInfo>(this)] {
      if (SetInfo* s = self.Get()) s->Submit();
    });
}

void SetInfo::OpenPopUp() {
  // The name decides: without one the popup asks for it, with one it gives way to the leaderboard.
  // SendInfo relies on this after saving.
  if (Player::Instance().name.empty()) {
    PanelFrame::Show(GetElement());
    return;
  }
  PanelFrame::Hide(GetElement());
  if (Leaderboard* board = UtilHelper::FindObjectOfTypeAll<Leaderboard>()) {
    PanelFrame::Show(board->GetElement());
    board->UpdatePanel();
  }
}

void SetInfo::UpdateNoti() {
  if (Element* dot = noti.Get()) dot->SetActive(Player::Instance().name.empty());
}

void SetInfo::UpdateCountryNames() { countryNames = CountryTable(); }

PictureRef SetInfo::GetFlag(const std::string& c) {
  LoadFlagsOnce();  // also before the popup was ever shown
  UpdateCountryNames();
  // Only what follows the last bar is compared: `a|b` looks up `b`, and text without a bar is
  // taken whole.
  const size_t bar = c.rfind('|');
  const std::string name = bar == std::string::npos ? c : c.substr(bar + 1);
  for (size_t i = 0; i < countryNames.size(); ++i)
    if (countryNames[i] == name) return i < countries.size() ? countries[i] : PictureRef{};
  return {};
}

void SetInfo::ListCountries(const std::string& query) {
  Dropdown* d = country.Get();
  if (!d) return;
  const std::shared_ptr<const CountryList> list = CountryList::Get();
  const size_t listed = std::min(countries.size(), countryNames.size());
  std::vector<int> shown;
  // The designed choices ("no country") while nothing is searched for.
  if (query.empty())
    for (int i = 0; i < designedOptions_; ++i) shown.push_back(i);
  // The search yields table indexes; with one designed option, index 4 becomes option 5.
  for (size_t i : list->Search(query, Texts::Current()))
    if (i < listed) shown.push_back(designedOptions_ + static_cast<int>(i));
  if (Element* none = noMatch.Get()) none->SetActive(!query.empty() && shown.empty());
  d->ListOnly(shown);
  // An empty query does not open the list, so clearing the search leaves it as it is.
  if (!query.empty() && !d->IsExpanded()) d->Show();
}

std::string SetInfo::ChosenCountry() const {
  const Dropdown* d = country.Get();
  if (!d) return {};
  // With one designed option, value 0 gives -1 and so no country, and value 1 gives the table's
  // first.
  const int i = d->Value() - designedOptions_;
  return i >= 0 && static_cast<size_t>(i) < countryNames.size() &&
                 static_cast<size_t>(i) < countries.size()
             ? countryNames[static_cast<size_t>(i)]
             : std::string();
}

void SetInfo::Submit() {
  AudioHelper::Click();
  Label* message = warning.Get();
  const std::string typed = username ? username->Text() : std::string();
  if (typed.empty()) {
    if (message) {
      message->SetText(Tr(TEXT_EMPTY));
      message->GetElement()->SetActive(true);
    }
    return;
  }
  if (message) {
    message->SetText(Tr(TEXT_CONNECTING));
    message->GetElement()->SetActive(true);
  }
  // Stays off while the request runs, so a second press cannot send another; SendInfo turns it on
  // again after success and failure alike.
  if (Button* b = save.Get()) b->SetInteractable(false);
  StartTask(SendInfo(typed, ChosenCountry()));
}

// Takes its strings by value, since the coroutine outlives Submit's locals while it waits for the
// answer.
Task SetInfo::SendInfo(std::string name, std::string chosenCountry) {
  std::string problem;
  const auto request = PlatformAccount::SignedRequest(
      GetEngine().Store(), SET_INFO_PATH, {{"name", name}, {"country", chosenCountry}}, &problem);
  HttpClient* http = GetEngine().Http();
  if (!request || !http) {
    log::Error("SetInfo: the name cannot be sent: " + (http ? problem : "no HTTP client"));
    SubmitFailed(Tr(TEXT_FAILED));
    co_return;
  }
  // The address is not logged: it names the player and carries the request's sign.
  const HttpRequest named = *request;
  const HttpResponse response = co_await HttpGet(*http, named);
  const PlatformAnswer answer = PlatformAccount::Read(response);
  // A failure shows a general text and leaves the detail to the log, while a refusal below shows
  // the platform's own message.
  if (answer.outcome == PlatformAnswer::Outcome::Failed) {
    log::Error("SetInfo: " + answer.message);
    SubmitFailed(Tr(TEXT_FAILED));
    co_return;
  }
  if (answer.outcome == PlatformAnswer::Outcome::Refused) {
    log::Info("SetInfo: the platform refused the name: " + answer.message);
    SubmitFailed(answer.message);
    co_return;
  }
  log::Info("SetInfo: the platform keeps the name and the country");
  // UpdateNoti and OpenPopUp read the name from the profile, so it has to be set before they run.
  Player& player = Player::Instance();
  player.name = name;
  player.country = chosenCountry;
  Player::Save();
  if (Label* message = warning.Get()) message->GetElement()->SetActive(false);
  if (Button* b = save.Get()) b->SetInteractable(true);
  UpdateNoti();
  OpenPopUp();
}

void SetInfo::SubmitFailed(const std::string& message) {
  if (Label* line = warning.Get()) {
    line->SetText(message);
    line->GetElement()->SetActive(true);
  }
  if (Button* b = save.Get()) b->SetInteractable(true);
}

void SetInfo::Reflect(TypeBuilder<SetInfo>& t) {
  t.Field("username", &SetInfo::username)
      .Field("country", &SetInfo::country)
      .Field("save", &SetInfo::save)
      .Field("search", &SetInfo::search)
      .Field("noMatch", &SetInfo::noMatch)
      .Field("warning", &SetInfo::warning)
      .Field("noti", &SetInfo::noti)
      .Field("countries", &SetInfo::countries)
      .Field("flagTable", &SetInfo::flagTable)
      .Method("OpenPopUp", &SetInfo::OpenPopUp)
      .Method("UpdateNoti", &SetInfo::UpdateNoti);
}

}  // namespace game
