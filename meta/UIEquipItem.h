#pragma once
// One weapon cell of the weapon bag and of the weapon page: the weapon's icon on its rarity
// background, its name and level, the fragments owned against those the next level needs (a bar,
// yellow while short, green with the "can upgrade" mark once enough), and for a locked weapon its
// unlock hint. A tap opens the cell's selection menu (deploy or withdraw, and the weapon page).
// Laid out in code with plain shapes where art is missing.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

class WeaponCard;

class UIEquipItem : public engine::Component {
 public:
  using DeployCallback = std::function<void(UIEquipItem& cell, bool on)>;
  using ClickCallback = std::function<void()>;

  static constexpr float kWidth = 150.f;
  static constexpr float kHeight = 200.f;
  static constexpr engine::Color kShort{0.95f, 0.80f, 0.15f, 1.f};   // fragments below the need
  static constexpr engine::Color kEnough{0.30f, 0.85f, 0.35f, 1.f};  // enough for the next level
  static constexpr engine::Color kLockedTint{0.45f, 0.45f, 0.45f, 1.f};
  // Cell colours by rarity 0 to 3 (the tier backgrounds' stand-ins).
  static constexpr engine::Color kRarityColours[4] = {
      {0.42f, 0.45f, 0.50f, 1.f}, {0.31f, 0.64f, 0.88f, 1.f}, {0.69f, 0.36f, 0.88f, 1.f}, {0.88f, 0.63f, 0.19f, 1.f}};

  // The shapes the bag, its cells and the weapon page are drawn with: a white text and a plain
  // coloured rectangle filling `parent` between two anchor corners.
  static engine::Text& Label(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, float size,
                             engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
  static engine::UIImage& Box(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                              engine::Color color, bool raycast = false);

  // A new cell of kWidth x kHeight under `parent`, hidden until filled.
  static UIEquipItem& Create(engine::Transform& parent, const char* name);

  engine::Ref<engine::UIImage> Icon;
  engine::Ref<engine::Text> ItemName;
  engine::Ref<engine::UIImage> m_BackImage;
  engine::Ref<engine::UIImage> CellIcon;
  engine::Ref<engine::Text> LevelText;
  engine::Ref<engine::GameObject> AnimLevelUp;
  engine::Ref<engine::GameObject> ImgPiece;
  engine::Ref<engine::Text> TxtPieceCount;
  engine::Ref<engine::GameObject> PieceProgress;
  engine::Ref<engine::UIImage> ImgSliderFill;
  engine::Ref<engine::GameObject> SelectItem;  // children Button1 (weapon page), Button2 (deploy), Button3 (withdraw)
  engine::Ref<engine::GameObject> StateNormal;
  engine::Ref<engine::GameObject> StateLocked;
  engine::Ref<engine::Text> TxtUnlockTips;
  bool NoPointer = false;

  // The fragment bar: its maximum and value as last set.
  float PieceMax = 100.f;
  float PieceValue = 100.f;

  WeaponCard* data = nullptr;
  DeployCallback onDeploy;
  ClickCallback onClick;

  void ItemSetData(WeaponCard* card, DeployCallback deploy, ClickCallback click);
  void InitData(WeaponCard* card);
  void CloseSelectState();
  bool SelectShown() const;

  // The buttons.
  void OnClickItem();
  void OnClickTakeOn();
  void OnClickTakeOff();
  void OnClickInfo();
  // After an upgrade on the weapon page.
  void OnClickLevelUp();

  engine::Button* deployButton() const;
  engine::Button* withdrawButton() const;
  engine::Button* infoButton() const;

 private:
  void SetPiece(float max, float value);
};
