/*
 * Runs three on/off rows, each with a button and a pair of images of which one shows at a time. A
 * press goes through Toggle, which only writes the preference; the images follow when UpdateUI
 * reads the profile again. Set-up happens in Awake or on the first draw, whichever comes first.
 */
#include "screens/setting.h"

#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "platform/ui/image.h"
#include "profile/player.h"
#include "screens/audio_helper.h"

namespace game {

namespace {

// Takes the first image of each name and keeps a reference that is already filled. A name that is
// not found leaves its reference empty, and Show then skips that half of the pair.
void FindPair(const platform::ElementRef& row, platform::ElementRef& on,
              platform::ElementRef& off) {
  if (!row) return;
  for (platform::Image* image : row->GetComponentsInChildren<platform::Image>(true)) {
    platform::Element* e = image->GetElement();
    if (!on && e->Name() == "On") on = e;
    if (!off && e->Name() == "Off") off = e;
  }
}

void PlayClick() {
  if (AudioHelper* audio = AudioHelper::Instance()) audio->PlaySfx();
}

}  // namespace

void Setting::Awake() { SetUp(); }

void Setting::Start() { UpdateUI(); }

void Setting::SetUp() {
  if (setUp_) return;
  // SetUp is reached from both Awake and Show. Without this guard the handlers would be added
  // twice, and one press would flip a preference there and back.
  setUp_ = true;
  FindPair(vibrateGO, vOn, vOff);
  FindPair(musicGO, mOn, mOff);
  FindPair(soundFxGO, sOn, sOff);
  // The handlers hold a checked reference: the buttons may outlive this panel.
  const platform::Ref<Setting> self(this);
  if (v)
    v->AddListener([self] {
      if (!self) return;
      self->Toggle("v");
      PlayClick();
    });
  if (m)
    m->AddListener([self] {
      if (!self) return;
      // The preference is flipped before ToggleBgm is called, so whatever reads it from there on
      // sees the new value.
      self->Toggle("m");
      PlayClick();
      if (AudioHelper* audio = AudioHelper::Instance()) audio->ToggleBgm();
    });
  if (s)
    s->AddListener([self] {
      if (!self) return;
      self->Toggle("s");
      PlayClick();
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
}

// The callers pass the member references themselves, so SetUp fills the very pair being drawn.
// When an image is really absent, the repeated SetUp calls return at once.
void Setting::Show(platform::ElementRef& on, platform::ElementRef& off, bool e) {
  // A panel updated before it was ever shown has not been set up yet.
  if (!on || !off) SetUp();
  if (on) on->SetActive(e);
  if (off) off->SetActive(!e);
}

void Setting::UpdateVibrate(bool e) { Show(vOn, vOff, e); }

void Setting::UpdateMusic(bool e) { Show(mOn, mOff, e); }

void Setting::UpdateSoundFx(bool e) { Show(sOn, sOff, e); }

void Setting::Reflect(platform::TypeBuilder<Setting>& t) {
  t.Field("vibrateGO", &Setting::vibrateGO)
      .Field("musicGO", &Setting::musicGO)
      .Field("soundFxGO", &Setting::soundFxGO)
      .Field("v", &Setting::v)
      .Field("m", &Setting::m)
      .Field("s", &Setting::s)
      .Method("Toggle", &Setting::Toggle)
      .Method("UpdateUI", &Setting::UpdateUI);
}

}  // namespace game
