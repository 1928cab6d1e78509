/*
 * Builds and fills the small cells that show one reward each. Create makes a hidden cell with
 * named children, and Show later looks those children up by name to set the amount, icon and
 * fragment mark, then places the cell in its row. The names are thus the contract between the two,
 * and a child that is not found is skipped silently. Nothing is kept between calls, so the cell
 * objects hold all the state.
 */
#include "run/RewardCell.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "data/EquipCard.h"
#include "data/GameData.h"
#include "data/WeaponCard.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "run/UIArea.h"

namespace RewardCell {

namespace {

using engine::Color;

constexpr const char* kFragmentIcon = "Sprites/Currency/Fragment";

}  // namespace

Color TierColor(int rarity) {
  static constexpr Color kTiers[] = {{0.33f, 0.36f, 0.42f, 1.f}, {0.16f, 0.38f, 0.68f, 1.f}, {0.45f, 0.2f, 0.62f, 1.f},
                                     {0.7f, 0.2f, 0.16f, 1.f}};
  // Rarity 1 maps to index 0 and 4 to index 3; the clamp sends 0 to the first colour and 9 to the
  // last, so the table is never read out of bounds.
  return kTiers[std::clamp(rarity - 1, 0, 3)];
}

std::shared_ptr<const engine::Sprite> IconOf(RewardKind kind, const std::string& weapon, int card) {
  const GameData* data = GameData::Instance();
  switch (kind) {
    case RewardKind::Golds: return engine::SpriteLibrary::Get("Sprites/Currency/Gold");
    case RewardKind::Diamond: return engine::SpriteLibrary::Get("Sprites/Currency/Diamond");
    case RewardKind::Strength: return engine::SpriteLibrary::Get("Sprites/Currency/Stamina");
    case RewardKind::WeaponDebris: {
      // Fragments are looked up by weapon name, whereas whole weapons and equipment below use the
      // card number. No database, an empty name, an unknown weapon or an empty icon path all end
      // at the fragment icon.
      const WeaponCard* named = data && !weapon.empty() ? data->GetWeaponByName(weapon) : nullptr;
      // The view gives both branches one type without copying the path; the card's string outlives
      // the call.
      return engine::SpriteLibrary::Get(named && !named->IconPath.empty() ? std::string_view(named->IconPath) : kFragmentIcon);
    }
    case RewardKind::Weapon:
    case RewardKind::Equip: {
      // Card number 0 counts as no card and skips the lookup.
      const EquipCard* found = data && card != 0 ? data->GetCardByNumber(card) : nullptr;
      if (found && !found->IconPath.empty()) return engine::SpriteLibrary::Get(found->IconPath);
      return engine::SpriteLibrary::Get(kFragmentIcon);
    }
    // Other kinds have no icon here, so callers must be ready for null.
    default: return nullptr;
  }
}

engine::GameObject& Create(engine::Transform& parent, std::string name) {
  engine::RectTransform& cell = engine::RectTransform::Create(std::move(name), &parent);
  // Anchored to the parent's centre, which is what lets Show use offsets on both sides of zero.
  cell.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  cell.SetSizeDelta({96.f, 96.f});
  cell.gameObject().AddComponent<engine::UIImage>().SetRaycastTarget(false);
  ui::Area(cell.transform(), "Icon", {0.2f, 0.3f}, {0.8f, 0.9f}).gameObject().AddComponent<engine::UIImage>().SetRaycastTarget(false);
  engine::UIImage& debris = ui::Area(cell.transform(), "debris", {0.7f, 0.7f}, {0.95f, 0.95f}).gameObject().AddComponent<engine::UIImage>();
  debris.SetColor({0.95f, 0.5f, 0.1f, 1.f});
  debris.SetRaycastTarget(false);
  engine::Text& num = ui::Area(cell.transform(), "Num", {0.f, 0.f}, {1.f, 0.3f}).gameObject().AddComponent<engine::Text>();
  num.SetFontSize(20.f);
  num.SetColor(Color::White());
  num.SetAlignment(engine::TextAnchor::MiddleCenter);
  num.SetRaycastTarget(false);
  // Stays hidden until Show fills it, so an empty cell never appears.
  cell.gameObject().SetActive(false);
  return cell.gameObject();
}

// Sets position, colour, amount, icon and mark on each call, so a cell can be reused for another
// reward without keeping traces of the last one.
void Show(engine::GameObject& cell, const RewardEntry& line, size_t index, size_t count) {
  cell.SetActive(true);
  // Half the row's span to the left: three cells sit at -110, 0 and 110, four at -165, -55, 55 and
  // 165. A count of 0 is handled apart because subtracting 1 from an unsigned zero would wrap to a
  // huge number.
  const float first = -0.5f * kPitch * static_cast<float>(count == 0 ? 0 : count - 1);
  if (auto* rt = cell.GetComponent<engine::RectTransform>())
    rt->SetAnchoredPosition({first + kPitch * static_cast<float>(index), 0.f});
  if (auto* back = cell.GetComponent<engine::UIImage>()) back->SetColor(TierColor(line.Rarity));
  if (engine::Transform* num = cell.transform().Find("Num"))
    if (auto* text = num->gameObject().GetComponent<engine::Text>()) text->SetText(fmt::format("x{}", line.Amount));
  if (engine::Transform* icon = cell.transform().Find("Icon")) {
    // A fragment of a weapon that no card names has no icon; draws of no one weapon (a box's
    // preview) show the fragments' own.
    const GameData* data = GameData::Instance();
    // The check is needed because IconOf falls back to the fragment icon for an unknown weapon
    // name and so cannot signal the difference itself.
    icon->gameObject().SetActive(line.Kind != RewardKind::WeaponDebris || line.Name.empty() ||
                                 (data && data->GetWeaponByName(line.Name)));
    if (auto* image = icon->gameObject().GetComponent<engine::UIImage>()) {
      image->SetSprite(IconOf(line));
      image->SetColor(Color::White());
    }
  }
  // Switched both ways, so a reused cell loses the mark when its new reward is not a fragment.
  if (engine::Transform* debris = cell.transform().Find("debris"))
    debris->gameObject().SetActive(line.Kind == RewardKind::WeaponDebris);
}

}  // namespace RewardCell
