#pragma once
// A selectable cell that shows one card: its icon (or, for a character, the character figure),
// the tier background, the upgrade level and the lock mark. Clicks and presses go to its owner.
#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

class CardBase;
class UIFigureGraphic;
namespace engine {
class CanvasGroup;
class FigureAnimation;
class Figure;
class GameObject;
class Text;
class UIImage;
}  // namespace engine

class UIItemBase : public engine::Selectable, public engine::IPointerClickHandler {
 public:
  using ClickFn = std::function<void(UIItemBase&)>;
  using PointerFn = std::function<void(UIItemBase&, engine::PointerEventData&, bool pressed)>;

  int ScaleFactor = 13;
  engine::UIImage* Icon = nullptr;
  engine::GameObject* LockSprite = nullptr;
  engine::CanvasGroup* CanvasGroup = nullptr;
  engine::Text* CountText = nullptr;
  engine::Text* LevelUpText = nullptr;
  ClickFn ClickCallback;
  PointerFn PointerCallback;
  engine::UIImage* BackgroundImage = nullptr;

  engine::FigureAnimation* FigureAnimation() const;
  CardBase* propertyBase() const { return card_; }

  // Shows the cell; a different card than the one shown is displayed at once, the first one at
  // the cell's start.
  void ItemSetData(CardBase* card, ClickFn click);
  void InitData(CardBase* card);
  void SetLevelUp();
  void SetBackImage(int tier);
  void SetLockState();
  void SetOnPointCallBack(PointerFn callback) { PointerCallback = std::move(callback); }
  // With a figure: on plays a random animation, off plays "Idle".
  void OnToggleValueChange(bool on);

  void OnPointerClick(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

  void Awake() override;
  void Start() override;

 private:
  CardBase* card_ = nullptr;
  engine::Ref<engine::Figure> figure_;
};
