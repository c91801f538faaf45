/*
 * Simulates and draws a list of short-lived sprites. Play and Step both create them through Emit,
 * Step alone ages, moves and removes them, and Draw derives size and colour from each one's age
 * without changing any. Enabling the component enrols it with the engine's particle phase, which
 * then drives Step.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_system.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"

namespace platform {

float ParticleSystem::Rand(float a, float b) {
  const int r = random_.Range(0, 1 << 20);
  return a + (b - a) * (static_cast<float>(r) / static_cast<float>(1 << 20));
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { GetEngine().Particles().Enrol(this); }

// Restarts the clock and the fractional carry, but leaves living particles in place, so a second
// Play adds its burst to them.
void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0;
  carry_ = 0;
  Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  constexpr float kDegToRad = 3.14159265358979f / 180.0f;
  // The cap is tested for each particle, so whatever exceeds maxParticles is dropped, not queued
  // for a later step.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    const float angle = (direction + Rand(-spread / 2, spread / 2)) * kDegToRad;
    const float v = Rand(speed.x, speed.y);
    p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
    // The floor keeps life above zero, since Draw divides age by it.
    p.life = std::max(0.01f, Rand(lifetime.x, lifetime.y));
    p.rotation = Rand(0, 360);
    if (inParentSpace) p.position = GetElement()->LocalPosition().XY();
    particles_.push_back(p);
  }
}

void ParticleSystem::Step(float dt) {
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so gravity acts within the same step: from rest, gravity
    // -600 and dt 0.1 give velocity -60 and a move of -6.
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.rotation += spin * dt;
  }
  // The dead go before anything is emitted, which frees room under the cap. This also runs ahead
  // of the playing_ test, so particles finish their lives after Stop.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
  if (!playing_) return;
  time_ += dt;
  // The fraction is kept between steps so that low rates still emit: rate 25 at dt 0.1 makes 2.5,
  // emitting 2 and carrying 0.5, and the next step emits 3.
  carry_ += rate * dt;
  const int n = static_cast<int>(carry_);
  carry_ -= static_cast<float>(n);
  Emit(n);
  if (time_ >= duration) {
    // A loop repeats the burst and, unlike Play, keeps the carry.
    if (loop) {
      time_ = 0;
      Emit(burst);
    } else {
      playing_ = false;
    }
  }
}

// ctx.toScreen already contains the element's own matrix, so multiplying by that matrix's inverse
// leaves just the parent's part.
void ParticleSystem::Draw(DrawContext& ctx) {
  // Particles kept in the parent's space are drawn through the parent's transform.
  const Affine2 base =
      inParentSpace ? ctx.toScreen * GetElement()->LocalMatrix().Inverse() : ctx.toScreen;
  for (const auto& p : particles_) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const float s = Lerp(size.x, size.y, t);
    ImageDraw d;
    d.picture = picture.path;
    d.transform = base * Affine2::TRS(p.position, p.rotation, {s, s});
    // A unit square centred on the origin, so the particle turns about its middle and `s` is its
    // edge length.
    d.rect = {-0.5f, -0.5f, 1, 1};
    d.color = color * Lerp(startColor, endColor, t);
    d.color.a *= ctx.alpha;
    if (d.color.a > 0) ctx.backend.DrawImage(d);
  }
}

void ParticleSystem::DrawAhead(DrawContext& ctx) {
  if (picture.Empty()) return;
  const Affine2 base =
      inParentSpace ? ctx.toScreen * GetElement()->LocalMatrix().Inverse() : ctx.toScreen;
  const float s = std::max(size.x, size.y);
  ImageDraw d;
  d.picture = picture.path;
  // Turned, as every particle starts at an angle of its own.
  d.transform = base * Affine2::TRS({0, 0}, 45, {s, s});
  d.rect = {-0.5f, -0.5f, 1, 1};
  d.color = color;
  ctx.backend.DrawImage(d);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  ReflectGraphic(t);
  t.Field("picture", &ParticleSystem::picture)
      .Field("burst", &ParticleSystem::burst)
      .Field("rate", &ParticleSystem::rate)
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("speed", &ParticleSystem::speed)
      .Field("direction", &ParticleSystem::direction)
      .Field("spread", &ParticleSystem::spread)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("size", &ParticleSystem::size)
      .Field("spin", &ParticleSystem::spin)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("inParentSpace", &ParticleSystem::inParentSpace);
}

}  // namespace platform
