#pragma once

#include <vector>

#include "platform/design/assets.h"
#include "platform/render/graphic.h"
#include "platform/util/random.h"

namespace platform {

/// A small particle emitter in its element's space: bursts and a steady rate, lifetime,
/// speed and direction spread, gravity, colour and size over life. The level's win effect,
/// the tower explosion and the castle smoke are made of it.
class ParticleSystem : public Graphic {
 public:
  PictureRef picture;
  int burst = 20;      ///< particles emitted at once when it starts
  float rate = 0;      ///< particles per second while playing
  float duration = 1;  ///< seconds of emission; the burst comes at its start
  bool loop = false;   ///< starts again after `duration`
  bool playOnAwake = false;
  Vec2 lifetime{0.6f, 1.2f};  ///< seconds, random between the two
  Vec2 speed{200, 500};       ///< element units per second
  float direction = 90;       ///< degrees, 90 = up
  float spread = 360;         ///< degrees around `direction`
  Vec2 gravity{0, -600};      ///< element units per second squared
  Color startColor = Color::White();
  Color endColor = {1, 1, 1, 0};
  Vec2 size{40, 10};  ///< start and end size, element units
  float spin = 0;     ///< degrees per second
  int maxParticles = 300;
  /// Particles live in the parent's space, so moving the emitter leaves a trail behind it.
  bool inParentSpace = false;

  ParticleSystem() { raycastTarget = false; }

  void Play();
  void Stop();  ///< no new particles; living ones finish
  void Clear();
  void Emit(int count);
  bool IsPlaying() const { return playing_; }
  size_t AliveCount() const { return particles_.size(); }

  void Awake() override;
  void OnEnable() override;
  void Draw(DrawContext& ctx) override;
  /// One particle at the largest size particles have.
  void DrawAhead(DrawContext& ctx) override;
  /// Ages, moves and emits particles: called by the engine's particle system in the particle
  /// phase, while the emitter is enabled.
  virtual void Step(float dt);

  static void Reflect(TypeBuilder<ParticleSystem>& t);

 private:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, life = 1, rotation = 0;
  };
  float Rand(float a, float b);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0;
  float carry_ = 0;
  Random random_{0x5eed};
};

}  // namespace platform
