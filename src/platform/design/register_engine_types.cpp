#include "platform/audio/audio_source.h"
#include "platform/design/design_loader.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace platform::design {

void RegisterEngineTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterComponent<Image>("Image");
  RegisterComponent<Label>("Label");
  RegisterComponent<Button>("Button");
  RegisterComponent<Canvas>("Canvas");
  RegisterComponent<CanvasGroup>("CanvasGroup");
  RegisterComponent<Camera>("Camera");
  RegisterComponent<AudioSource>("AudioSource");
  RegisterComponent<SkeletonGraphic>("SkeletonGraphic");
  RegisterComponent<ParticleSystem>("ParticleSystem");
}

}  // namespace platform::design
