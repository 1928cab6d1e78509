#pragma once
// The small popup the backpack shop opens when a weapon shape or the offered bag is tapped (menu
// MenuWeaponInfo): the weapon view shows the weapon's name with its tier numeral in the tier
// colour, its upgrade level, its icon with an outline (black below tier 2, else the tier colour)
// and its stat rows; the bag view shows the bag's picture and an advert button that unlocks it.
//
// Built from its template assets/UI/MenuWeaponInfo.json; RegisterTemplateReaders adds:
//   { "type": "UIMenuWeaponInfo", "bagIcons": [sprite names by bag index] }   on the root
//   { "type": "UIMenuWeaponInfoPart", "part": "weaponView" | "bagView" | "name" | "level" |
//     "icon" | "bagIcon" | "ad" }   the views, the Texts, the Images, and the advert Button
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "framework/UIMenuBase.h"

class WeaponCard;
namespace engine {
class Text;
class UIImage;
}  // namespace engine

class UIMenuWeaponInfo : public UIMenuBase {
 public:
  static constexpr int kRewardedAd = 3;
  static constexpr const char* kLineColor = "_lineColor";

  static void RegisterTemplateReaders();

  // What the popup asks of the screens beside it; each is optional.
  struct Links {
    // The weapon's stat rows (UIWeaponInfoItem.Init of each row with the card).
    std::function<void(UIMenuWeaponInfo&, const WeaponCard&)> fillInfoRows;
    // The offered bag's advert lock lifted (UIBackPack.SetBagAdUnLock).
    std::function<void()> unlockBag;
  };
  static Links& links() {
    static Links l;
    return l;
  }

  // --- parts (from the template) ---
  engine::Ref<engine::GameObject> WeaponView, BagView;
  engine::Ref<engine::Text> TxtName, TxtLevel;
  engine::Ref<engine::UIImage> Icon, BagIcon;
  std::vector<std::string> BagIcons;  // sprite names by bag index

  // The icon's own material, copied once at set-up, so that its outline colour reaches no other
  // icon.
  std::shared_ptr<engine::Material> IconMaterial;

  // The bag view of that bag index / the weapon view of that card.
  void SetData(int bagIndex);
  void SetData(const WeaponCard* card);
  void Refresh();
  // The bag view's advert button: on the advert's reward the bag is unlocked and the popup
  // closes; an advert that fails or is skipped leaves it open.
  bool OnClickAd();

  const WeaponCard* Weapon() const { return weapon_; }
  int BagIndex() const { return bagIndex_; }

  void Setup() override;
  void Init() override;

 private:
  const WeaponCard* weapon_ = nullptr;
  int bagIndex_ = -1;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
