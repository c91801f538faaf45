#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handles.h"
#include "platform/design/assets.h"
#include "platform/design/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/label.h"
#include "platform/ui/text_input.h"

namespace game {

/// The name and country popup of the home screen: a name field, a drop-down of countries
/// with their flags and a save button. While the profile has no name a dot marks the button
/// that opens it; once it has one, that button opens the leaderboard instead.
///
/// The countries show in the player's language and its order (pinyin for Chinese), and the
/// search field above the drop-down narrows its list as the player types: a name in either
/// language, its pinyin or the pinyin's initials ("zg" finds 中国). Whatever the language,
/// the profile keeps, and the platform receives, the table's English name.
class SetInfo : public platform::Component {
 public:
  platform::Ref<platform::TextInput> username;
  platform::Ref<platform::Dropdown> country;
  platform::Ref<platform::Button> save;
  /// Narrows the drop-down's list to the countries it finds.
  platform::Ref<platform::TextInput> search;
  /// Shown while the search finds nothing.
  platform::ElementRef noMatch;
  /// The message line, hidden until the first submit.
  platform::Ref<platform::Label> warning;
  /// The notification dot on the home screen.
  platform::ElementRef noti;
  /// The flags, one per entry of the country table, in table order. When the design gives
  /// none they are read from `flagTable`.
  std::vector<platform::PictureRef> countries;
  /// The country table; rebuilt from the built-in one on every use.
  std::vector<std::string> countryNames;
  /// The data file that gives each table name its flag (an asset path).
  std::string flagTable;

  void Awake() override;
  /// The popup's set-up, when it first becomes active: the countries go into the drop-down
  /// and the save button gets its handler.
  void Start() override;

  /// Shows this popup while the profile has no name, and the leaderboard once it has one.
  void OpenPopUp();
  /// Shows the dot exactly while the profile has no name.
  void UpdateNoti();
  /// The flag of the country named by the part of `c` after its last "|" (all of `c`
  /// without one): exact, case-sensitive. No picture for a name not in the table.
  platform::PictureRef GetFlag(const std::string& c);
  /// Rebuilds countryNames from the built-in table.
  void UpdateCountryNames();
  /// The save button's handler: after "Connecting..." the name and the chosen country go to
  /// the account platform; once it has them the profile keeps them and the leaderboard opens.
  /// Should the platform refuse them or not answer, the warning line says so and save can be
  /// pressed again.
  void Submit();

  static constexpr const char* SET_INFO_PATH = "/v1/user/setinfo";
  // Keys of the popup's messages.
  static constexpr const char* TEXT_EMPTY = "set_info.name_empty";
  static constexpr const char* TEXT_CONNECTING = "set_info.connecting";
  /// When the platform could not be reached or its answer could not be read.
  static constexpr const char* TEXT_FAILED = "set_info.failed";

  /// One picture per table entry from a flag data file: the file's own picture for a code
  /// that has one, else the code's file in its folder; no picture for a name it lacks.
  static std::vector<platform::PictureRef> LoadFlags(const std::string& dataFile);

  static void Reflect(platform::TypeBuilder<SetInfo>& t);

 private:
  /// The table name of the chosen option, empty when a designed option is chosen.
  std::string ChosenCountry() const;
  /// Reads the flags from flagTable unless the design gave them; once.
  void LoadFlagsOnce();
  /// Lists the countries that `query` finds (all of them, in the language's order, for none).
  void ListCountries(const std::string& query);
  /// Sends the name and the country to the platform and keeps them once it has them.
  platform::Task SendInfo(std::string name, std::string chosenCountry);
  /// Ends a submit that did not go through: `message` on the warning line, save usable.
  void SubmitFailed(const std::string& message);

  bool setUp_ = false;
  bool flagsLoaded_ = false;
  int designedOptions_ = 0;
};

}  // namespace game
