#pragma once
// The two characters that can stand in the arena: the shop NPC and the level NPC. Each shows four
// floating item displays with the goods it offers and an exclamation mark above its head; the
// local player walking into its area opens the NPC panel in its mode, walking out closes it. They
// wait out of the arena (10000 units up) until shown; showing drops them in from 120 above their
// place.
#include <array>
#include <functional>
#include <span>

#include "combat/arena/NPCType.h"
#include "combat/units/Entity.h"
#include "engine/core/Math.h"

namespace engine {
class Figure;
class GameObject;
class Prefab;
class SpriteRenderer;
class Transform;
class TriggerArea2D;
}  // namespace engine
class CardBase;
class StructureAnimator;
struct ShopItem;

class NPCBase : public Entity {
  DECLARE_BEHAVIOUR(NPCBase)

 public:
  using Callback = std::function<void()>;
  static constexpr engine::Vec2 kAway{0.f, 10000.f};
  static constexpr float kDefaultAppear = 0.6f;

  // One floating display of a good: its icon, its animation (integer "Value" = the card's level)
  // and its path around the display's place.
  struct ItemVFX {
    engine::SpriteRenderer* Renderer = nullptr;
    StructureAnimator* VFX = nullptr;
    engine::Transform* m_VFXCacheTrans = nullptr;
    bool m_IsPlaying = false;
    std::array<engine::Vec2, 4> m_Path{{{0.f, -20.f}, {40.f, 0.f}, {0.f, 20.f}, {-40.f, 0.f}}};

    void ShowCard(const CardBase* card);
  };

  ::NPCType NPCType = ::NPCType::None;
  int SkinID = 0;
  engine::GameObject* BoneContainer = nullptr;
  engine::GameObject* BoneContainerTip = nullptr;
  engine::Vec2 Pos;
  engine::TriggerArea2D* TriggerArea = nullptr;  // the first on the NPC's object
  engine::Transform* ItemsParent = nullptr;
  std::array<ItemVFX, 4> ItemVFXes{};
  engine::Figure* Armature = nullptr;

  // An NPC of the built-in look of that kind (a trigger of radius 120, four displays).
  static const engine::Prefab& DefaultTemplate(::NPCType type);
  // Builds the built-in look of that kind (ShopNPC for None) into `object`, with a trigger of `radius`.
  static void BuildDefault(engine::GameObject& object, ::NPCType type, float radius = 120.f);

  // Virtual operations, in slot order.
  virtual void OnPlayerExit(engine::TriggerArea2D* other);
  virtual float GetAppearDuration();
  virtual void Hide(const Callback& callback);
  virtual void Show(const Callback& callback);
  virtual void OnPlayerEnter(engine::TriggerArea2D* other);
  virtual void ShowItemsDisplay(float scale);

  void SetTipPointState(bool show);
  void BuildLook();
  void OnAppeared();

  void StartUp() override;
  void Start() override;

 private:
  float spinTurns_ = 0.f;
};

class ShopNPC : public NPCBase {
  DECLARE_BEHAVIOUR(ShopNPC)

 public:
  void OnPlayerExit(engine::TriggerArea2D* other) override;
  // Display i shows goods[i]'s card.
  void SetItems(std::span<const ShopItem> goods);
};

class LevelNPC : public NPCBase {
  DECLARE_BEHAVIOUR(LevelNPC)

 public:
  void SetItems(std::span<CardBase* const> cards);
};
