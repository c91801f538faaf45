/*
 * Checks how a vertical stack places children of different heights and sizes its own element to
 * fit them. Each test changes the tower or its floors first and then calls Layout, since the
 * positions are read straight afterwards and no frame runs here.
 */
#include "platform/ui/vertical_stack.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/element.h"

namespace platform {
namespace {

// A tower standing on its bottom edge, with floors of different heights.
class VerticalStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the pivot on the bottom edge, a change of height moves the top and leaves the ground
    // where it is.
    tower.Rect().pivot = {0.5f, 0};
    tower.Rect().sizeDelta = {300, 50};
    stack = tower.AddComponent<VerticalStack>();
    for (float height : {100.0f, 200.0f, 50.0f}) {
      Element* floor = tower.CreateChild("Floor");
      floor->Rect().sizeDelta = {300, height};
      floors.push_back(floor);
    }
  }

  // The bottom edge of a child, in the tower's space measured from the tower's bottom.
  static float Bottom(const Element& e) {
    // The local position is that of the pivot, so the part of the scaled height below it is taken
    // off. A floor 100 high with its pivot at 0.5 and y 50 has its bottom at 0.
    return e.LocalPosition().y - e.Rect().pivot.y * e.Size().y * e.Rect().scale.y;
  }

  Element tower{"Tower"};
  VerticalStack* stack = nullptr;
  std::vector<Element*> floors;
};

TEST_F(VerticalStackTest, FirstChildAtTheBottomAndTheHeightFollows) {
  stack->Layout();
  EXPECT_FLOAT_EQ(tower.Size().y, 350);
  EXPECT_FLOAT_EQ(Bottom(*floors[0]), 0);
  EXPECT_FLOAT_EQ(Bottom(*floors[1]), 100);
  EXPECT_FLOAT_EQ(Bottom(*floors[2]), 300);
  EXPECT_FLOAT_EQ(floors[1]->LocalPosition().x, 0);
}

TEST_F(VerticalStackTest, FromTopPutsTheLastChildOnTheGround) {
  // The order is reversed: the 50 floor stands at 0, the 200 floor at 50 and the 100 floor at 50 +
  // 200 = 250.
  stack->fromTop = true;
  stack->Layout();
  EXPECT_FLOAT_EQ(Bottom(*floors[2]), 0);
  EXPECT_FLOAT_EQ(Bottom(*floors[1]), 50);
  EXPECT_FLOAT_EQ(Bottom(*floors[0]), 250);
}

TEST_F(VerticalStackTest, HiddenAndFlatChildrenTakeNoRoomAndStayPut) {
  floors[0]->SetActive(false);
  Element* effect = tower.CreateChild("Effect");
  effect->Rect().sizeDelta = {0, 0};
  effect->Rect().anchoredPosition = {7, 9};
  stack->Layout();
  // The hidden floor of 100 is left out, so 200 + 50 remain, and the effect of zero size adds
  // nothing.
  EXPECT_FLOAT_EQ(tower.Size().y, 250);
  EXPECT_FLOAT_EQ(Bottom(*floors[1]), 0);
  EXPECT_EQ(effect->Rect().anchoredPosition, (Vec2{7, 9}));
}

TEST_F(VerticalStackTest, AGrowingChildPushesTheNextOnesUp) {
  // The scaled height counts: 100 * 0.5 = 50, so the next floor starts at 50 and the total is 50 +
  // 200 + 50 = 300.
  floors[0]->Rect().scale = {0.5f, 0.5f, 1};
  stack->Layout();
  EXPECT_FLOAT_EQ(tower.Size().y, 300);
  EXPECT_FLOAT_EQ(Bottom(*floors[0]), 0);
  EXPECT_FLOAT_EQ(Bottom(*floors[1]), 50);
}

}  // namespace
}  // namespace platform
