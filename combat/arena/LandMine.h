#pragma once
// A structure that waits on the ground: the first enemy stepping on it presses it (one sound, the
// pressed picture), and as soon as anything leaves its area it explodes (a pooled explosion with
// the live damage, its area scaled by ExplosionAreaFactor) and dies. Placed again, it shows its
// unpressed picture.
#include <memory>
#include <string>
#include <vector>

#include "combat/arena/Structure.h"

namespace engine {
class AudioClip;
class SpriteRenderer;
class TriggerArea2D;
struct Sprite;
}  // namespace engine

class LandMine : public Structure {
  DECLARE_BEHAVIOUR(LandMine)

 public:
  std::string PressedSpritePath;
  std::vector<std::shared_ptr<engine::AudioClip>> PressedSounds;
  float ExplosionAreaFactor = 1.5f;
  std::shared_ptr<const engine::Sprite> UnpressedSprite;  // remembered at the press
  std::shared_ptr<const engine::Sprite> PressedSprite;    // loaded at creation
  engine::SpriteRenderer* Renderer = nullptr;
  engine::TriggerArea2D* TriggerArea = nullptr;

  void StartUp() override;
  void Init() override;

  void OnStepOn(engine::TriggerArea2D* other);
  void Explode(engine::TriggerArea2D* other);
  bool IsPressed() const;
};
