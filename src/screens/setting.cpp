#include "screens/setting.h"

#include <algorithm>
#include <memory>

#include "panels/panel_frame.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/design/type_registry.h"
#include "platform/text/texts.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "profile/language_helper.h"
#include "profile/player.h"
#include "profile/util_helper.h"
#include "screens/audio_helper.h"

namespace game {

namespace {

// How far the knob stands from the switch's middle, in the switch's widths, and how long it
// takes to slide across.
constexpr float KNOB_OFFSET = 0.23f;
constexpr float KNOB_SLIDE_S = 0.18f;

void FindPair(const platform::ElementRef& row, platform::ElementRef& on, platform::ElementRef& off,
              platform::ElementRef& knob) {
  if (!row) return;
  for (platform::Image* image : row->GetComponentsInChildren<platform::Image>(true)) {
    platform::Element* e = image->GetElement();
    if (!on && e->Name() == "On") on = e;
    if (!off && e->Name() == "Off") off = e;
    if (!knob && e->Name() == "Knob") knob = e;
  }
}

}  // namespace

void Setting::Awake() { SetUp(); }

void Setting::Start() { UpdateUI(); }

void Setting::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  FindPair(vibrateGO, vOn, vOff, vKnob);
  FindPair(musicGO, mOn, mOff, mKnob);
  FindPair(soundFxGO, sOn, sOff, sKnob);
  // The handlers hold a checked reference: the buttons may outlive this panel.
  const platform::Ref<Setting> self(this);
  if (v)
    v->AddListener([self] {
      if (!self) return;
      self->Toggle("v");
      AudioHelper::Click();
    });
  if (m)
    m->AddListener([self] {
      if (!self) return;
      self->Toggle("m");
      AudioHelper::Click();
      if (AudioHelper* audio = AudioHelper::Instance()) audio->ToggleBgm();
    });
  if (s)
    s->AddListener([self] {
      if (!self) return;
      self->Toggle("s");
      AudioHelper::Click();
    });
  if (language)
    language->AddListener([self] {
      if (!self) return;
      AudioHelper::Click();
      self->SwitchLanguage();
    });
}

void Setting::SwitchLanguage() {
  const auto& all = platform::LANGUAGES;
  const auto at = std::find(all.begin(), all.end(), platform::Texts::Current());
  const platform::Language next = all[static_cast<size_t>(at - all.begin() + 1) % all.size()];
  LanguageHelper::Pick(next);
  // Every text of the screen was set in the old language: the screen is built again, and this
  // panel opened in it once it is there.
  platform::Engine& engine = GetEngine();
  engine.Screens().Load(engine.Screens().ActiveIndex());
  auto hook = std::make_shared<int>(0);
  *hook = engine.AddPhaseHook(platform::FramePhase::ScreenChange, [&engine, hook](float) {
    if (Setting* panel = UtilHelper::FindObjectOfTypeAll<Setting>())
      PanelFrame::Show(panel->GetElement());
    engine.RemovePhaseHook(*hook);
  });
}

void Setting::Toggle(const std::string& x) {
  game::Preferences& prefs = Player::Instance().Preferences();
  if (x == "v") {
    prefs.SetVibrate(!prefs.Vibrate());
  } else if (x == "m") {
    prefs.SetMusic(!prefs.Music());
  } else if (x == "s") {
    prefs.SetSoundEffect(!prefs.SoundEffect());
  }
}

void Setting::UpdateUI() {
  const game::Preferences& prefs = Player::Instance().Preferences();
  UpdateVibrate(prefs.Vibrate());
  UpdateMusic(prefs.Music());
  UpdateSoundFx(prefs.SoundEffect());
  if (platform::Label* name = languageText.Get())
    name->SetText(platform::Tr("language." + std::string(LanguageTag(platform::Texts::Current()))));
}

void Setting::Show(platform::ElementRef& on, platform::ElementRef& off, platform::ElementRef& knob,
                   bool e) {
  // A panel updated before it was ever shown has not been set up yet.
  if (!on || !off) SetUp();
  const bool changed = on && on->ActiveSelf() != e;
  if (on) on->SetActive(e);
  if (off) off->SetActive(!e);
  platform::Element* k = knob.Get();
  if (!k || !on) return;
  // The knob stands over the track's lit end; a change slides it there, a redraw does not.
  const platform::Vec3 track = on->LocalPosition();
  const platform::Vec3 to{track.x + (e ? 1 : -1) * KNOB_OFFSET * on->Size().x, track.y, track.z};
  platform::tween::KillAll(k);
  if (changed && GetElement()->ActiveInHierarchy())
    platform::tween::LocalMove(k, to, KNOB_SLIDE_S).SetEase(platform::ease::OutBack);
  else
    k->SetLocalPosition(to);
}

void Setting::UpdateVibrate(bool e) { Show(vOn, vOff, vKnob, e); }

void Setting::UpdateMusic(bool e) { Show(mOn, mOff, mKnob, e); }

void Setting::UpdateSoundFx(bool e) { Show(sOn, sOff, sKnob, e); }

void Setting::Reflect(platform::TypeBuilder<Setting>& t) {
  t.Field("vibrateGO", &Setting::vibrateGO)
      .Field("musicGO", &Setting::musicGO)
      .Field("soundFxGO", &Setting::soundFxGO)
      .Field("v", &Setting::v)
      .Field("m", &Setting::m)
      .Field("s", &Setting::s)
      .Field("language", &Setting::language)
      .Field("languageText", &Setting::languageText)
      .Method("Toggle", &Setting::Toggle)
      .Method("UpdateUI", &Setting::UpdateUI)
      .Method("SwitchLanguage", &Setting::SwitchLanguage);
}

}  // namespace game
