/*
 * Fills a weapon popup from its JSON template and switches it between two views, one for a weapon
 * card and one for an offered bag. The two reader functions attach the component to the root and
 * hand it its parts, so the root has to be read before the parts below it. Either SetData stores
 * one subject and clears the other, then calls Refresh, which picks its branch by whether a card
 * is set. The advert button leads through OnClickAd to the unlock link and closes the popup.
 */
#include "run/UIMenuWeaponInfo.h"

#include <nlohmann/json.hpp>

#include "ads/AdShowService.h"
#include "data/GameData.h"
#include "data/UITexts.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateParts.h"
#include "framework/MenuTemplateReaders.h"

namespace {

using json = nlohmann::json;

void ReadMenu(engine::GameObject& object, const json& j, const engine::UITemplates::Resolve&) {
  UIMenuWeaponInfo& menu = object.AddComponent<UIMenuWeaponInfo>();
  menu.MenuID = MenuId::MenuWeaponInfo;
  // Names are stored in list order and looked up by bag index. An entry that isn't a string is
  // left out, so the names after it move down one index.
  if (const auto it = j.find("bagIcons"); it != j.end() && it->is_array())
    for (const json& name : *it)
      if (name.is_string()) menu.BagIcons.push_back(name.get<std::string>());
}

void ReadPart(engine::GameObject& object, const json& j, const engine::UITemplates::Resolve&) {
  UIMenuWeaponInfo* menu = object.GetComponentInParent<UIMenuWeaponInfo>();
  const std::string part = menu_template::StringField(j, "part");
  if (!menu) {
    engine::log::Error("weapon popup part {} (\"{}\") lies outside the popup", object.name(), part);
    return;
  }
  auto* text = object.GetComponent<engine::Text>();
  auto* image = object.GetComponent<engine::UIImage>();
  // The two views need no component of their own. A known part whose component is missing falls
  // through to the error at the end, for example "name" on an object without a Text.
  if (part == "weaponView") menu->WeaponView = &object;
  else if (part == "bagView") menu->BagView = &object;
  else if (part == "name" && text) menu->TxtName = text;
  else if (part == "level" && text) menu->TxtLevel = text;
  else if (part == "icon" && image) menu->Icon = image;
  else if (part == "bagIcon" && image) menu->BagIcon = image;
  else if (engine::Button* button = object.GetComponent<engine::Button>(); part == "ad" && button) {
    static const char key = 0;
    // The handler keeps a Ref and tests it on the click, so it doesn't depend on a raw pointer to
    // the popup staying valid.
    engine::Ref<UIMenuWeaponInfo> target(menu);
    button->onClick() += engine::Event<>::DelegateType::Lambda(
        &object, &key, [target] { if (target) target->OnClickAd(); }, &object);
  } else {
    engine::log::Error("weapon popup part {}: unknown part \"{}\", or it lacks its Text, Image or Button", object.name(), part);
  }
}

}  // namespace

void UIMenuWeaponInfo::RegisterTemplateReaders() {
  // Template readers are registered once per process; later calls return at once.
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("UIMenuWeaponInfo", &ReadMenu);
  engine::UITemplates::RegisterComponent("UIMenuWeaponInfoPart", &ReadPart);
}

void UIMenuWeaponInfo::Setup() {
  UIMenuBase::Setup();
  // A second Setup keeps the material already made. The name "Outline" stands in when there is no
  // GameData or its material name is empty.
  if (!IconMaterial) {
    const GameData* db = GameData::Instance();
    IconMaterial = std::make_shared<engine::Material>(db && !db->OutLineMaterial.empty() ? db->OutLineMaterial : "Outline");
  }
}

void UIMenuWeaponInfo::Init() {
  UIMenuBase::Init();
  PlayOpenAnimation();
}

void UIMenuWeaponInfo::SetData(int bagIndex) {
  if (WeaponView) WeaponView->SetActive(false);
  if (BagView) BagView->SetActive(true);
  // A null card is what sends Refresh to the bag branch.
  weapon_ = nullptr;
  bagIndex_ = bagIndex;
  Refresh();
}

void UIMenuWeaponInfo::SetData(const WeaponCard* card) {
  // A null card leaves the view, the card and the bag index as they were.
  if (!card) {
    engine::log::Error("weapon popup: no weapon to show");
    return;
  }
  if (WeaponView) WeaponView->SetActive(true);
  if (BagView) BagView->SetActive(false);
  // The pointer is kept, not a copy, so the card must stay alive for as long as Refresh or
  // Weapon() may be used.
  weapon_ = card;
  bagIndex_ = -1;
  Refresh();
}

void UIMenuWeaponInfo::Refresh() {
  if (!weapon_) {
    // Also catches the initial -1, when Refresh runs before any SetData. With two names, indexes 0
    // and 1 pass and 2 is refused.
    if (bagIndex_ < 0 || static_cast<size_t>(bagIndex_) >= BagIcons.size()) {
      engine::log::Warn("weapon popup: bag {} has no picture ({} pictures); its plain box shows", bagIndex_, BagIcons.size());
      return;
    }
    if (BagIcon) {
      BagIcon->SetSprite(engine::SpriteLibrary::Get(BagIcons[static_cast<size_t>(bagIndex_)]));
      BagIcon->SetNativeSize();
    }
    return;
  }
  const int tier = weapon_->Level();
  const GameData* db = GameData::Instance();
  // Colours are asked for from zero: tier 1 asks for index 0. Without GameData the name is white.
  const engine::Color tierColour = db ? db->GetLevelColor(tier - 1, 1.f) : engine::Color::White();
  if (TxtName) {
    // Numerals are looked up for tiers -1 to 6; outside that range the name gets none.
    const std::string_view numeral = tier >= -1 && tier <= 6 ? UITexts::TierNumeral(tier) : std::string_view();
    TxtName->SetText(GameUtils::Localize(weapon_->ItemName) + " " + std::string(numeral));
    TxtName->SetColor(tierColour);
  }
  // The card's Level() serves as the tier, while this number comes from LevelUp().
  if (TxtLevel) TxtLevel->SetText("Lv." + std::to_string(weapon_->LevelUp()));
  if (Icon) Icon->SetSprite(weapon_->IconPath.empty() ? nullptr : engine::SpriteLibrary::Get(weapon_->IconPath));
  if (IconMaterial) IconMaterial->SetColor(kLineColor, tier < 2 ? engine::Color{0.f, 0.f, 0.f, 1.f} : tierColour);
  if (links().fillInfoRows) links().fillInfoRows(*this, *weapon_);
}

bool UIMenuWeaponInfo::OnClickAd() {
  // alive_ belongs to the popup, so this weak pointer expires when the popup is destroyed, and the
  // advert's callback then does nothing.
  std::weak_ptr<int> alive = alive_;
  engine::Ref<UIMenuWeaponInfo> self(this);
  return AdShowService::ShowAd(
      kRewardedAd,
      [self, alive] {
        if (alive.expired() || !self) return;
        if (links().unlockBag) links().unlockBag();
        else engine::log::Warn("weapon popup: nothing unlocks the bag");
        // The popup closes after the unlock call, and also when no link is set.
        self->UIResponse_Close();
      },
      nullptr, nullptr);
}
