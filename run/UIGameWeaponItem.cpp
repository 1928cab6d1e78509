#include "run/UIGameWeaponItem.h"

#include "combat/arena/WeaponBase.h"
#include "data/GameData.h"
#include "data/ItemService.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextWarmUp.h"
#include "engine/ui/UIImage.h"

namespace {

constexpr float kSlotGap = 8.f;

engine::UIImage& Layer(engine::Transform& parent, const char* name, float inset, engine::Color colour) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rt.SetSizeDelta({-2.f * inset, -2.f * inset});
  rt.SetAnchoredPosition({0.f, 0.f});
  engine::UIImage& image = rt.gameObject().AddComponent<engine::UIImage>();
  image.SetColor(colour);
  image.SetRaycastTarget(false);
  return image;
}

}  // namespace

UIGameWeaponItem& UIGameWeaponItem::Create(engine::Transform& parent, int index) {
  engine::RectTransform& slot = engine::RectTransform::Create("WeaponItem", &parent);
  slot.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
  slot.SetPivot({0.f, 0.5f});
  slot.SetSizeDelta({kSlotSize, kSlotSize});
  UIGameWeaponItem& item = slot.gameObject().AddComponent<UIGameWeaponItem>();
  item.SetSlot(index);
  engine::Transform& t = slot.transform();
  item.Bg = &Layer(t, "Bg", 0.f, {0.18f, 0.2f, 0.25f, 1.f});
  item.Outline = &Layer(t, "Outline", 4.f, engine::Color{0.f, 0.f, 0.f, 1.f});
  item.Icon = &Layer(t, "Icon", 4.f + kOutline, engine::Color::White());
  engine::UIImage& cooling = Layer(t, "Cooling", 0.f, {0.f, 0.f, 0.f, 0.55f});
  cooling.SetType(engine::UIImage::Type::Filled);
  cooling.SetFillMethod(engine::UIImage::FillMethod::Vertical);
  item.Cooling = &cooling;
  // The slot's layout lists are made with it, not at the first layout pass that meets it in play.
  engine::WarmUpTexts(slot.gameObject());
  return item;
}

void UIGameWeaponItem::SetSlot(int index) {
  if (auto* slot = GetComponent<engine::RectTransform>())
    slot->SetAnchoredPosition({static_cast<float>(index) * (kSlotSize + kSlotGap), 0.f});
}

engine::Color UIGameWeaponItem::OutlineColour(const WeaponCard& card) {
  const GameData* db = GameData::Instance();
  if (card.Level() < 2 || !db) return {0.f, 0.f, 0.f, 1.f};
  return db->GetLevelColor(card.Level() - 1, 1.f);
}

void UIGameWeaponItem::Init(WeaponBase* weapon) {
  Weapon = weapon;
  const WeaponCard* card = weapon ? weapon->Card() : nullptr;
  if (!card) {
    if (Cooling) Cooling->gameObject().SetActive(false);
    return;
  }
  if (Cooling) {
    Cooling->gameObject().SetActive(true);
    Cooling->SetFillAmount(0.f);
  }
  if (Icon) Icon->SetSprite(engine::SpriteLibrary::Get(card->IconPath));
  if (Outline) Outline->SetColor(OutlineColour(*card));
  if (Bg) {
    if (const ItemService* items = ItemService::Instance()) {
      const std::string& path = items->GetTierSprite(true, card->Rarity);
      if (!path.empty()) Bg->SetSprite(engine::SpriteLibrary::Get(path));
    }
  }
}

void UIGameWeaponItem::Update() {
  const WeaponBase* weapon = Weapon.get();
  if (!weapon || !Cooling) return;
  Cooling->SetFillAmount(weapon->MaxCooldown > 0.f ? weapon->CurrentCooldown / weapon->MaxCooldown : 0.f);
}
