#pragma once

#include <vector>

#include "content/introductions.h"
#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/design/reflect.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {

/// The cards that introduce the pieces a level brings for the first time, one after the other
/// when the level opens: each shows the piece, its name and its rule, and stays until it is
/// tapped. While one is up it covers the level, so the hero cannot be dragged yet; a card once
/// closed is never shown again (SeenPieces), and the library marks its piece as new.
class PieceIntroduction : public platform::Component {
 public:
  /// Set in the screen design: the cover over the level (a panel whose window is the card), the
  /// card's pictures (one per kind it presents: a key with its lock is two) and its words.
  platform::ElementRef cover;
  std::vector<platform::ElementRef> pictures;
  platform::Ref<platform::Label> titleText;
  platform::Ref<platform::Label> nameText;
  platform::Ref<platform::Label> ruleText;
  platform::Ref<platform::Label> buttonText;

  void Start() override;
  /// Closes the card on the screen and shows the next, if any.
  void Next();
  /// Whether a card is up.
  bool Showing() const { return shown_ < queue_.size(); }

  static void Reflect(platform::TypeBuilder<PieceIntroduction>& t);

 private:
  void Show();
  std::vector<const Introduction*> queue_;
  size_t shown_ = 0;
};

}  // namespace game
