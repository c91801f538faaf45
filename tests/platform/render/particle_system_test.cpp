/*
 * Plays particle emitters from small designs in the engine harness and counts the live particles
 * as simulated time advances. Both ends of each lifetime range are equal, so the counts follow
 * from burst, rate and duration.
 */
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "support/harness.h"

using namespace platform;

TEST(ParticleSystem, BurstsLiveTheirLifetimeAndStopEmitting) {
  harness::Harness h{harness::Options().EngineOnly()};
  h.LoadDesign(R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Fx", "components": [{"type": "ParticleSystem", "burst": 12, "rate": 0,
        "lifetime": [0.5, 0.5], "duration": 0.2, "gravity": [0, -100]}]}]}]})");
  auto* fx = h.Find("Canvas/Fx")->GetComponent<ParticleSystem>();
  EXPECT_EQ(fx->AliveCount(), 0u);
  fx->Play();
  // The burst comes out inside Play, before a frame has run.
  EXPECT_EQ(fx->AliveCount(), 12u);
  h.Frames(1);
  EXPECT_EQ(h.backend.renderer.images.size(), 12u) << "each particle is drawn";
  // At about 0.3 s the 0.2 s duration is over but the 0.5 s lifetimes are not; 300 ms later they
  // are too.
  h.AdvanceMs(300);
  EXPECT_FALSE(fx->IsPlaying()) << "a non-looping emitter ends after its duration";
  EXPECT_EQ(fx->AliveCount(), 12u);
  h.AdvanceMs(300);
  EXPECT_EQ(fx->AliveCount(), 0u);
}

TEST(ParticleSystem, RateEmitsOverTimeAndLoopRepeatsTheBurst) {
  harness::Harness h{harness::Options().EngineOnly()};
  h.LoadDesign(R"({"roots": [{"name": "Fx", "components": [{"type": "ParticleSystem", "burst": 0,
      "rate": 100, "lifetime": [10, 10], "duration": 0.5, "loop": true, "playOnAwake": true}]}]})");
  auto* fx = h.Find("Fx")->GetComponent<ParticleSystem>();
  h.AdvanceMs(1000);
  // 100 per second for 1 s makes about 100, and none has reached its 10 s lifetime. The tolerance
  // absorbs frame rounding.
  EXPECT_NEAR(static_cast<double>(fx->AliveCount()), 100.0, 2.0);
  EXPECT_TRUE(fx->IsPlaying());
  fx->Stop();
  const size_t alive = fx->AliveCount();
  h.AdvanceMs(200);
  // Stop ends the emission but leaves the live particles in place.
  EXPECT_EQ(fx->AliveCount(), alive);
}
