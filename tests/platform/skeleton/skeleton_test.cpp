/*
 * Tests skeletal animation from parsing to drawing. SkeletonData is the parsed description that
 * several users can share, Skeleton is one posed instance of it, AnimationState plays tracks and
 * writes their values into a Skeleton, and SkeletonCache loads data from files. A pose comes about
 * in a fixed order: SetAnimation, Update to move time, Apply to set the bones and slots,
 * UpdateWorldTransforms, then CollectDraws. All tests but the last work from one JSON text,
 * changed where needed; the last one loads the shipped skeletons and checks that their pictures
 * exist.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_cache.h"
#include "platform/skeleton/skeleton_data.h"
#include "support/scratch_dir.h"

namespace platform {
namespace {

using nlohmann::json;

// Three bones in a chain, a hat slot that skins dress, and animations that key every kind of
// timeline with round numbers so midway values are easy to state.
const char* FIXTURE = R"({
  "width": 200, "height": 300,
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 100},
    {"name": "arm", "parent": "body", "x": 50}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "hat", "bone": "body", "attachment": "hat"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "#ff0000ff"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"picture": "art/body.svg", "y": 30, "width": 40, "height": 60}},
      "hat": {"hat": {"picture": "art/hat_plain.svg", "width": 20, "height": 10}},
      "arm": {"arm": {"picture": "art/arm.svg", "width": 10, "height": 30}}
    },
    "red": {"hat": {"hat": {"picture": "art/hat_red.svg", "width": 20, "height": 10}}}
  },
  "animations": {
    "wave": {
      "bones": {
        "arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
        "body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 10, "y": 20}],
                 "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 3}]}
      },
      "slots": {
        "arm": {"color": [{"time": 0, "color": "#ff0000ff"}, {"time": 1, "color": "#0000ff00"}]},
        "hat": {"attachment": [{"time": 0.5, "name": null}, {"time": 0.75, "name": "hat"}]}
      }
    },
    "point": {"bones": {"arm": {"rotate": [{"time": 0, "value": -30}]}}},
    "jump": {"bones": {"root": {"translate": [{"time": 0, "y": 0}, {"time": 2, "y": 50}]}}}
  }
})";

// Parses the text anew on each call, so tests do not share an object. A failure is recorded here
// with its message and null is returned, which is why callers assert the result before using it.
std::shared_ptr<const SkeletonData> Fixture() {
  std::string error;
  auto data = SkeletonData::Parse(json::parse(FIXTURE), "fixture.json", &error);
  EXPECT_TRUE(data) << error;
  return data;
}

// Brings the world transforms up to date before collecting, as the draws are placed with them. The
// result is in slot order, and a slot without an attachment adds nothing, so the list may be
// shorter than the slot list.
std::vector<std::string> Pictures(Skeleton& skeleton) {
  skeleton.UpdateWorldTransforms();
  std::vector<AttachmentDraw> draws;
  skeleton.CollectDraws(draws);
  std::vector<std::string> pictures;
  for (const auto& d : draws) pictures.push_back(d.picture);
  return pictures;
}

// Rotations go through floating-point sine and cosine, so results are compared with a small
// tolerance.
void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(SkeletonDataTest, FindsAnimationsAndSkinsByName) {
  auto data = Fixture();
  ASSERT_TRUE(data);
  // The names come back sorted, although the fixture lists wave, point, jump; nlohmann's default
  // object type orders its keys.
  EXPECT_EQ(data->AnimationNames(), (std::vector<std::string>{"jump", "point", "wave"}));
  EXPECT_EQ(data->SkinNames(), (std::vector<std::string>{"default", "red"}));
  EXPECT_TRUE(data->HasAnimation("wave"));
  EXPECT_FALSE(data->HasAnimation("Wave"));
  ASSERT_TRUE(data->FindAnimation("jump"));
  // The fixture states no duration: 2 is the time of jump's last key.
  EXPECT_FLOAT_EQ(data->FindAnimation("jump")->duration, 2.0f);
  EXPECT_EQ(data->FindSkin("blue"), nullptr);
  // Bones are known by their position in the file: root 0, body 1, arm 2. The arm's parent is
  // therefore 1.
  EXPECT_EQ(data->FindBone("arm"), 2);
  EXPECT_EQ(data->Bones()[2].parent, 1);
}

TEST(SkeletonDataTest, ParseErrorsNameTheSourceAndPath) {
  struct Case {
    std::function<void(json&)> change;
    std::string message;
  };
  // Each change makes one mistake, and the message must give its place as a JSON pointer. Numbers
  // in it are array positions, so /bones/2 is the arm, and a slash inside a name is written ~1,
  // which turns "a/b" into a~1b. Naming the arm as the body's parent is refused although that bone
  // exists, because it is listed later. "cape" and "a/b" are new entries, which assigning through
  // operator[] creates.
  const Case cases[] = {
      {[](json& j) { j["bones"][2]["parent"] = "x"; },
       R"(fixture.json: /bones/2/parent: unknown bone "x")"},
      {[](json& j) { j["bones"][1]["parent"] = "arm"; },
       R"(fixture.json: /bones/1/parent: bone "arm" must be listed before its children)"},
      {[](json& j) { j["bones"][2]["name"] = "body"; },
       R"(fixture.json: /bones/2/name: duplicate bone "body")"},
      {[](json& j) { j["bones"][1]["y"] = "high"; }, "fixture.json: /bones/1/y: expected a number"},
      {[](json& j) { j["slots"][1]["bone"] = "neck"; },
       R"(fixture.json: /slots/1/bone: unknown bone "neck")"},
      {[](json& j) { j["slots"][2]["color"] = "#red"; },
       R"(fixture.json: /slots/2/color: invalid colour "#red")"},
      {[](json& j) { j["skins"]["red"]["cape"] = json::object(); },
       R"(fixture.json: /skins/red/cape: unknown slot "cape")"},
      {[](json& j) { j["skins"]["red"]["hat"]["hat"].erase("width"); },
       "fixture.json: /skins/red/hat/hat/width: missing number"},
      {[](json& j) { j["animations"]["a/b"]["bones"]["tail"] = json::object(); },
       R"(fixture.json: /animations/a~1b/bones/tail: unknown bone "tail")"},
      {[](json& j) { j["animations"]["wave"]["bones"]["arm"]["rotation"] = json::array(); },
       R"(fixture.json: /animations/wave/bones/arm/rotation: unknown timeline "rotation")"},
      {[](json& j) { j["animations"]["wave"]["bones"]["arm"]["rotate"][1]["time"] = -1; },
       "fixture.json: /animations/wave/bones/arm/rotate/1/time: keys must be in time order from 0"},
      {[](json& j) { j["animations"]["wave"]["slots"]["hat"]["attachment"][0].erase("name"); },
       "fixture.json: /animations/wave/slots/hat/attachment/0/name: missing string or null"},
      {[](json& j) { j = json::array(); }, "fixture.json: /: expected an object"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so the damage done by one does not reach the next.
    json j = json::parse(FIXTURE);
    c.change(j);
    std::string error;
    EXPECT_EQ(SkeletonData::Parse(j, "fixture.json", &error), nullptr) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

TEST(SkeletonTest, RotatedParentMovesChildAndItsAttachment) {
  auto data = Fixture();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  // Rotation is in degrees and turns counter-clockwise. The arm's offset (50, 0) becomes (0, 50),
  // and the body's position (0, 100) brings it to (0, 150).
  skeleton.Bone(data->FindBone("body")).rotation = 90;
  skeleton.UpdateWorldTransforms();
  // The arm sits 50 px along the body's x axis, which now points up.
  ExpectNear(skeleton.FindBone("arm")->world.Apply({0, 0}), {0, 150});

  std::vector<AttachmentDraw> draws;
  skeleton.CollectDraws(draws);
  // Draws follow slot order: 0 is the body, 1 the hat, 2 the arm.
  ASSERT_EQ(draws.size(), 3u);
  // The body picture's centre is 30 px up its bone, now to the left; its 60 px height lies
  // along the world x axis.
  ExpectNear(draws[0].transform.Apply({0, 0}), {-30, 100});
  // Attachment space runs from -0.5 to 0.5, so (0, 0.5) is the middle of the picture's top edge.
  // It lies 30 + 60 / 2 = 60 px along the body's y axis, which now points left.
  ExpectNear(draws[0].transform.Apply({0, 0.5f}), {-60, 100});
  // The arm's top-right corner: (5, 15) in the arm bone, rotated with the body.
  ExpectNear(draws[2].transform.Apply({0.5f, 0.5f}), {-15, 155});
  // The slot's "#ff0000ff" reaches the draw as channels from 0 to 1.
  EXPECT_EQ(draws[2].color, (Color{1, 0, 0, 1}));
}

TEST(SkeletonTest, SkinsChangeAttachmentsAndFallBackToDefault) {
  auto data = Fixture();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  // Without a skin the name is empty and the parts of "default" are drawn.
  EXPECT_EQ(skeleton.SkinName(), "");
  EXPECT_EQ(Pictures(skeleton),
            (std::vector<std::string>{"art/body.svg", "art/hat_plain.svg", "art/arm.svg"}));

  // "red" has an entry for the hat slot alone, so the body and the arm still come from "default".
  ASSERT_TRUE(skeleton.SetSkin("red"));
  EXPECT_EQ(skeleton.SkinName(), "red");
  EXPECT_EQ(Pictures(skeleton),
            (std::vector<std::string>{"art/body.svg", "art/hat_red.svg", "art/arm.svg"}));

  // An unknown name is refused and the current skin stays on.
  EXPECT_FALSE(skeleton.SetSkin("blue"));
  EXPECT_EQ(skeleton.SkinName(), "red");
  EXPECT_EQ(Pictures(skeleton)[1], "art/hat_red.svg");

  // An empty name is valid and goes back to the default parts.
  ASSERT_TRUE(skeleton.SetSkin(""));
  EXPECT_EQ(Pictures(skeleton)[1], "art/hat_plain.svg");
}

TEST(AnimationStateTest, InterpolatesEveryTimelineMidway) {
  auto data = Fixture();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  AnimationState state(data);
  ASSERT_TRUE(state.SetAnimation(0, "wave", true));
  // Update moves the track's clock and Apply writes the values for that time into the skeleton, so
  // the two go in pairs. This first stop at 0.25 s lies before the hat's first key at 0.5.
  state.Update(0.25f);
  state.Apply(skeleton);
  // Before its first attachment key the hat keeps its setup attachment.
  EXPECT_EQ(skeleton.FindSlot("hat")->attachment, "hat");
  state.Update(0.25f);
  state.Apply(skeleton);

  EXPECT_EQ(state.Current(0), "wave");
  EXPECT_FLOAT_EQ(state.TrackTime(0), 0.5f);
  const BonePose& body = *skeleton.FindBone("body");
  // Translate keys are added to the setup position: halfway to (10, 20) is (5, 10), on top of (0,
  // 100).
  ExpectNear(body.position, {5, 110});
  // Halfway between the keys (1, 1) and (2, 3).
  ExpectNear(body.scale, {1.5f, 2});
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 45, 1e-4f);
  // The channels are blended one by one, alpha included. From "#ff0000ff" to "#0000ff00" red
  // falls, blue rises and alpha falls, so all three stand at 0.5 midway.
  const Color arm = skeleton.FindSlot("arm")->color;
  EXPECT_NEAR(arm.r, 0.5f, 1e-4f);
  EXPECT_NEAR(arm.b, 0.5f, 1e-4f);
  EXPECT_NEAR(arm.a, 0.5f, 1e-4f);
  // The hat's attachment key at 0.5 s hides it; the draws skip it.
  EXPECT_EQ(skeleton.FindSlot("hat")->attachment, "");
  EXPECT_EQ(Pictures(skeleton), (std::vector<std::string>{"art/body.svg", "art/arm.svg"}));

  // At 0.8 s the key at 0.75 has brought the hat back. Attachment keys switch at their time and do
  // not blend.
  state.Update(0.3f);
  state.Apply(skeleton);
  EXPECT_EQ(skeleton.FindSlot("hat")->attachment, "hat");
}

TEST(AnimationStateTest, LoopingWrapsAndOthersHoldTheLastFrame) {
  struct Case {
    bool loop;
    float elapsed;
    float time;
    float armRotation;
    bool complete;
  };
  // "wave" lasts 1 s and turns the arm by 90 degrees. Looping for 3.5 s wraps to 0.5 s and 45
  // degrees; without looping, 7 s is held at 1 s and 90 degrees. A looping track does not become
  // complete by passing its end.
  const Case cases[] = {
      {true, 1.25f, 0.25f, 22.5f, false},
      {true, 3.5f, 0.5f, 45, false},
      {false, 0.75f, 0.75f, 67.5f, false},
      {false, 1.25f, 1, 90, true},
      {false, 7, 1, 90, true},
  };
  auto data = Fixture();
  ASSERT_TRUE(data);
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("loop {} after {} s", c.loop, c.elapsed));
    Skeleton skeleton(data);
    AnimationState state(data);
    ASSERT_TRUE(state.SetAnimation(0, "wave", c.loop));
    // Quarter seconds are exact in binary, so no error builds up over the steps: 1.25 s takes five
    // of them. The small margin keeps the comparison from adding one more.
    for (float t = 0; t < c.elapsed - 1e-4f; t += 0.25f) state.Update(0.25f);
    state.Apply(skeleton);
    EXPECT_NEAR(state.TrackTime(0), c.time, 1e-4f);
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, c.armRotation, 1e-3f);
    EXPECT_EQ(state.IsComplete(0), c.complete);
    // A finished animation stays on its track until it is replaced or cleared.
    EXPECT_EQ(state.Current(0), "wave");
  }
}

TEST(AnimationStateTest, MissingAnimationLeavesTheTrackAsItWas) {
  auto data = Fixture();
  ASSERT_TRUE(data);
  AnimationState state(data);
  ASSERT_TRUE(state.SetAnimation(0, "wave", true));
  state.Update(0.3f);
  EXPECT_FALSE(state.SetAnimation(0, "dance", false));
  // Track numbers run from 0 to MAX_TRACKS - 1; one outside that range is refused just like an
  // unknown name.
  EXPECT_FALSE(state.SetAnimation(-1, "wave", false));
  EXPECT_FALSE(state.SetAnimation(AnimationState::MAX_TRACKS, "wave", false));
  EXPECT_EQ(state.Current(0), "wave");
  EXPECT_TRUE(state.IsLooping(0));
  EXPECT_FLOAT_EQ(state.TrackTime(0), 0.3f);

  // A failed call on an empty track leaves it empty.
  EXPECT_FALSE(state.SetAnimation(1, "dance", false));
  EXPECT_EQ(state.Current(1), "");
  state.ClearTrack(0);
  EXPECT_EQ(state.Current(0), "");
  // A cleared track does not count as complete, since nothing has played to its end there.
  EXPECT_FALSE(state.IsComplete(0));
}

TEST(AnimationStateTest, HigherTracksOverrideOnlyWhatTheyKey) {
  auto data = Fixture();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  AnimationState state(data);
  ASSERT_TRUE(state.SetAnimation(0, "wave", true));
  ASSERT_TRUE(state.SetAnimation(1, "point", false));
  state.Update(0.5f);
  state.Apply(skeleton);
  // At 0.5 s "wave" alone would put the arm at 45. Track 1 comes after track 0 and replaces that
  // value, it does not add to it. "point" has a single key, which holds from then on, and does not
  // touch the body.
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, -30, 1e-4f);
  ExpectNear(skeleton.FindBone("body")->position, {5, 110});

  // Switching track 0 to an animation that keys neither leaves no trace of "wave".
  ASSERT_TRUE(state.SetAnimation(0, "jump", true));
  // A newly set animation starts at time 0, so 1 s is half of jump's 2 s and the root stands at 25
  // of 50. Had the old 0.5 s been kept, it would be at 37.5.
  state.Update(1);
  // No SetToSetupPose is called here: applying has to bring back by itself what the current
  // animations do not key.
  state.Apply(skeleton);
  ExpectNear(skeleton.FindBone("body")->position, {0, 100});
  ExpectNear(skeleton.FindBone("root")->position, {0, 25});
  EXPECT_EQ(skeleton.FindSlot("arm")->color, (Color{1, 0, 0, 1}));
}

TEST(AnimationStateTest, SetupPoseRestoresBonesAndSlots) {
  auto data = Fixture();
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  AnimationState state(data);
  ASSERT_TRUE(state.SetAnimation(0, "wave", false));
  state.Update(0.6f);
  state.Apply(skeleton);
  skeleton.UpdateWorldTransforms();
  // Makes sure that the animation did move something, or the reset below would prove nothing.
  ASSERT_NE(skeleton.FindBone("arm")->rotation, 0);

  // Resets the local values; the call after it carries them over to the world transforms, which
  // one of the checks below reads.
  skeleton.SetToSetupPose();
  skeleton.UpdateWorldTransforms();
  const BonePose& body = *skeleton.FindBone("body");
  ExpectNear(body.position, {0, 100});
  ExpectNear(body.scale, {1, 1});
  EXPECT_EQ(skeleton.FindBone("arm")->rotation, 0);
  // Body (0, 100) plus the arm's setup offset (50, 0).
  ExpectNear(skeleton.FindBone("arm")->world.Apply({0, 0}), {50, 100});
  EXPECT_EQ(skeleton.FindSlot("hat")->attachment, "hat");
  EXPECT_EQ(skeleton.FindSlot("arm")->color, (Color{1, 0, 0, 1}));
}

// Gives each test a folder of its own for the skeleton files it writes and breaks while running.
class SkeletonCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(root / "skeletons"); }

  // The width serves as a mark that tells which version of the file an object was read from.
  void Write(float width) {
    json j = json::parse(FIXTURE);
    j["width"] = width;
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before a Get reads it.
    std::ofstream(root / "skeletons/a.json") << j.dump();
  }

  const harness::ScratchDir dir{"skeletons"};
  // Declared after dir, because members are initialised in that order and this one is taken from
  // it.
  const std::filesystem::path root = dir.Path();
};

TEST_F(SkeletonCacheTest, DropAndReloadReadTheFileAgain) {
  SkeletonCache cache(root);
  Write(100);
  std::string error;
  auto first = cache.Get("skeletons/a.json", &error);
  ASSERT_TRUE(first) << error;
  EXPECT_FLOAT_EQ(first->Width(), 100);

  Write(200);
  // The file says 200 by now, but the cached object is returned. The path with "./" finds the same
  // entry, so differently written paths do not lead to separate copies.
  EXPECT_EQ(cache.Get("skeletons/./a.json"), first);
  cache.Drop("skeletons/a.json");
  EXPECT_FALSE(cache.IsCached("skeletons/a.json"));
  auto second = cache.Get("skeletons/a.json");
  ASSERT_TRUE(second);
  EXPECT_FLOAT_EQ(second->Width(), 200);

  Write(300);
  // Reload reads the file at once, without a Drop, and puts the new object in the cache for later
  // Gets.
  auto third = cache.Reload("skeletons/a.json");
  ASSERT_TRUE(third);
  EXPECT_FLOAT_EQ(third->Width(), 300);
  EXPECT_EQ(cache.Get("skeletons/a.json"), third);
  // Skeletons built earlier keep the data they were made from.
  EXPECT_FLOAT_EQ(first->Width(), 100);

  std::ofstream(root / "skeletons/a.json") << "{ broken";
  // A reload that fails reports null and a message but keeps the last good entry, so a half-edited
  // file does not take the skeleton away.
  EXPECT_EQ(cache.Reload("skeletons/a.json", &error), nullptr);
  EXPECT_NE(error.find("skeletons/a.json: invalid JSON"), std::string::npos) << error;
  EXPECT_EQ(cache.Get("skeletons/a.json"), third);
}

TEST_F(SkeletonCacheTest, FailuresAreReportedAndNotCached) {
  SkeletonCache cache(root);
  std::string error;
  // Nothing has been written yet, so the file is missing; the next step fails on its content
  // instead.
  EXPECT_EQ(cache.Get("skeletons/a.json", &error), nullptr);
  EXPECT_NE(error.find("skeletons/a.json: cannot open"), std::string::npos) << error;

  std::ofstream(root / "skeletons/a.json") << R"({"width": 1, "height": 1, "bones": []})";
  EXPECT_EQ(cache.Get("skeletons/a.json", &error), nullptr);
  EXPECT_EQ(error, "skeletons/a.json: /bones: expected a non-empty array");

  Write(100);
  // No Drop is needed once the file is right; a remembered failure would still give null here.
  EXPECT_TRUE(cache.Get("skeletons/a.json"));
}

TEST(ShippedSkeletonsTest, LoadWithTheirSkinsAnimationsAndPictures) {
  const std::filesystem::path assets = FLOORBOUND_ASSETS_DIR;
  SkeletonCache cache(assets);
  std::string error;
  auto hero = cache.Get("skeletons/hero.json", &error);
  ASSERT_TRUE(hero) << error;
  for (const char* name : {"idle", "walking", "attack", "attack1", "die"}) {
    EXPECT_TRUE(hero->HasAnimation(name)) << name;
  }
  for (int i = 1; i <= 10; ++i) {
    const std::string name = fmt::format("captain{}", i);
    const Skin* skin = hero->FindSkin(name);
    ASSERT_TRUE(skin) << name;
    // Gathers the pictures that the skin itself names, over all its slots. Parts filled in from
    // the default skin are not added.
    std::set<std::string> own;
    for (const auto& slot : skin->attachments) {
      for (const auto& [attachment, att] : slot) own.insert(att.picture);
    }
    // Every captain shows something of its own in the setup pose, over the default parts.
    Skeleton skeleton(hero);
    ASSERT_TRUE(skeleton.SetSkin(name));
    const auto pictures = Pictures(skeleton);
    // One match is enough. A skin that is accepted by name but changes no visible slot would show
    // nothing but default pictures and fail here.
    EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [&](const std::string& p) {
      return own.contains(p);
    })) << name;
  }

  // Dying ends fully faded.
  {
    Skeleton skeleton(hero);
    AnimationState state(hero);
    ASSERT_TRUE(state.SetAnimation(0, "die", false));
    // The animation does not loop, so a time far past its end holds the last frame, where the fade
    // is checked.
    state.Update(100);
    state.Apply(skeleton);
    EXPECT_TRUE(state.IsComplete(0));
    skeleton.UpdateWorldTransforms();
    std::vector<AttachmentDraw> draws;
    skeleton.CollectDraws(draws);
    // Faded parts are still listed, with an alpha of 0. Without this check an empty list would
    // pass the loop below.
    EXPECT_FALSE(draws.empty());
    for (const AttachmentDraw& d : draws) EXPECT_NEAR(d.color.a, 0, 1e-3f) << d.picture;
  }

  auto slime = cache.Get("skeletons/monster_slime.json", &error);
  ASSERT_TRUE(slime) << error;
  // Names are case-sensitive and the two files differ: the hero has "attack" and "die", the slime
  // "Attack" and "Die".
  for (const char* name : {"idle", "Attack", "Die"}) EXPECT_TRUE(slime->HasAnimation(name)) << name;

  // Goes through the attachments of all skins, shown in the setup pose or not, so a missing
  // picture is found even if no other check draws it. Picture paths are relative to the assets
  // folder.
  for (const auto& data : {hero, slime}) {
    for (const Skin& skin : data->Skins()) {
      for (const auto& slot : skin.attachments) {
        for (const auto& [name, att] : slot) {
          EXPECT_TRUE(std::filesystem::is_regular_file(assets / att.picture))
              << skin.name << "/" << name << ": " << att.picture;
        }
      }
    }
  }
}

}  // namespace
}  // namespace platform
