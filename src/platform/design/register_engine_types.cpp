/*
 * Fills the TypeRegistry with the engine's built-in components, under the names that designs write
 * in "type". Each RegisterComponent call stores a factory and a lookup for the type, then runs its
 * Reflect function to add fields and methods. It has to run before a document using these names is
 * built.
 */
#include "platform/audio/audio_source.h"
#include "platform/design/design_loader.h"
#include "platform/design/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_input.h"
#include "platform/ui/vertical_stack.h"

namespace platform::design {

void RegisterEngineTypes() {
  // Registering a name again would replace its TypeInfo and destroy the old one, leaving pointers
  // returned earlier by Find dangling; later calls therefore return at once.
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
  RegisterComponent<TextInput>("TextInput");
  RegisterComponent<Dropdown>("Dropdown");
  RegisterComponent<ScrollView>("ScrollView");
  RegisterComponent<VerticalStack>("VerticalStack");
}

}  // namespace platform::design
