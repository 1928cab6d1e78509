/*
 * Builds the weapon page once, fills it from a weapon and runs its upgrade button. SetData stores
 * the weapon pointer and the callback, then Refresh rereads the cell, price, stats and skills from
 * that weapon. A click asks WeaponUpgrade for the upgrade; on success the sparks start, the page
 * refills and the callback runs, in that order. Update counts the sparks' remaining time down and
 * hides them.
 */
#include "meta/UIEquipLvUpInfo.h"

#include <nlohmann/json.hpp>

#include <string>

#include "combat/units/CardEffectsText.h"
#include "data/PropCard.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/ButtonClickSound.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/UIManagers.h"
#include "meta/UIEquipItem.h"
#include "run/UIArea.h"
#include "run/UIWeaponInfoItem.h"

namespace {

using engine::Color;



// A null row, a missing child and a child without the component all give null, so callers need a
// single check.
template <typename T>
T* PartOf(engine::Transform* row, const char* name) {
  engine::Transform* t = row ? row->Find(name) : nullptr;
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

constexpr Color kSkillBg{0.16f, 0.2f, 0.28f, 1.f};
constexpr Color kSpark{1.f, 0.85f, 0.3f, 1.f};

}  // namespace

// The static flag makes repeated calls harmless. The reader adds the page component to the
// template's object and sets the menu id on it.
void UIEquipLvUpInfo::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "UIEquipLvUpInfo", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<UIEquipLvUpInfo>().MenuID = MenuId::UIEquipLvUpInfo;
      });
}

void UIEquipLvUpInfo::Setup() {
  UIMenuBase::Setup();
  Build();
}

void UIEquipLvUpInfo::Init() {
  UIMenuBase::Init();
  PlayOpenAnimation();
}

// Both Setup and SetData call this, so the page can be filled whichever comes first; built_ keeps
// the parts from being made twice. Without a Wrapper child the parts go directly under the page.
void UIEquipLvUpInfo::Build() {
  if (built_) return;
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();

  // Both anchor corners are the same point, so this area has no size of its own and only places
  // the cell, which brings its fixed size.
  engine::RectTransform& cellArea = ui::Area(root, "EquipItemArea", {0.5f, 0.7f}, {0.5f, 0.7f});
  UIEquipItem& cell = UIEquipItem::Create(cellArea.transform(), "EquipItem");
  cell.NoPointer = true;
  EquipItem = &cell;

  engine::RectTransform& effect = ui::Area(root, "UpgradeEffect", {0.3f, 0.6f}, {0.7f, 0.8f});
  // Lower-left corners of the sparks as fractions of the effect area. Each spark is 0.08 wide and
  // 0.1 high, so the first spans 0.05 to 0.13 across and 0.8 to 0.9 up.
  static constexpr engine::Vec2 kSparks[] = {{0.05f, 0.8f}, {0.85f, 0.85f}, {0.1f, 0.1f}, {0.88f, 0.15f}};
  int n = 0;
  for (engine::Vec2 at : kSparks) {
    const std::string name = "Spark" + std::to_string(n++);
    UIEquipItem::Box(effect.transform(), name.c_str(), at, {at.x + 0.08f, at.y + 0.1f}, kSpark);
  }
  UpgradeEffect = &effect.gameObject();
  UpgradeEffect->SetActive(false);

  engine::RectTransform& stats = ui::Area(root, "Propertys", {0.12f, 0.44f}, {0.88f, 0.595f});
  const auto rows = UIWeaponInfoItem::CreateRows(stats.transform(), 0.1f);
  for (size_t i = 0; i < kStatRows; ++i) Propertys[i] = rows[i];

  for (size_t i = 0; i < kSkillRows; ++i) {
    // Rows step down by 0.08 and are 0.072 high, which leaves a gap of 0.008. Row 0 spans 0.348 to
    // 0.42 and row 2 spans 0.188 to 0.26, still above the button's top edge at 0.16.
    const float top = 0.42f - 0.08f * static_cast<float>(i);
    const std::string name = "Skill" + std::to_string(i);
    engine::RectTransform& row = ui::Area(root, name.c_str(), {0.05f, top - 0.072f}, {0.95f, top});
    UIEquipItem::Box(row.transform(), "Bg", {0.f, 0.f}, {1.f, 1.f}, kSkillBg);
    engine::RectTransform& icon = ui::Area(row.transform(), "Icon", {0.f, 0.5f}, {0.f, 0.5f});
    icon.SetSizeDelta({70.f, 70.f});
    icon.SetAnchoredPosition({60.f, 0.f});
    icon.gameObject().AddComponent<engine::UIImage>().SetRaycastTarget(false);
    engine::Text& locked = UIEquipItem::Label(row.transform(), "Locked", {0.f, 0.f}, {0.f, 1.f}, 18.f);
    locked.SetColor({1.f, 0.45f, 0.35f, 1.f});
    // Both horizontal anchors lie on the row's left edge, so the offsets are plain distances from
    // it: the unlock text runs from 110 to 240, just before a locked description starts at 245.
    if (engine::RectTransform* rt = engine::RectTransform::Find(locked.transform())) {
      rt->SetOffsetMin({110.f, 0.f});
      rt->SetOffsetMax({240.f, 0.f});
    }
    engine::Text& desc = UIEquipItem::Label(row.transform(), "Desc", {0.f, 0.f}, {1.f, 1.f}, 18.f, engine::TextAnchor::MiddleLeft);
    // Only the right margin is fixed here. The left one depends on whether the skill is open, so
    // FillSkill sets it.
    if (engine::RectTransform* rt = engine::RectTransform::Find(desc.transform())) rt->SetOffsetMax({-10.f, 0.f});
    Skills[i] = &row.transform();
  }

  engine::RectTransform& button = ui::Area(root, "UpButton", {0.3f, 0.08f}, {0.7f, 0.16f});
  button.gameObject().AddComponent<engine::UIImage>().SetColor({0.15f, 0.68f, 0.38f, 1.f});
  button.gameObject().AddComponent<engine::Button>().onClick() +=
      engine::Event<>::DelegateType::Bind<&UIEquipLvUpInfo::OnClickLvUp>(this);
  button.gameObject().AddComponent<ButtonClickSound>();
  UIEquipItem::Label(button.transform(), "Text", {0.f, 0.5f}, {1.f, 1.f}, 24.f).SetText(GameUtils::Localize("Txt_EquipLvUp_Upgrade"));
  UIEquipItem::Box(button.transform(), "GoldIcon", {0.22f, 0.1f}, {0.34f, 0.48f}, {1.f, 0.82f, 0.2f, 1.f});
  TxtUpCost = &UIEquipItem::Label(button.transform(), "TxtUpCost", {0.36f, 0.f}, {0.9f, 0.55f}, 24.f, engine::TextAnchor::MiddleLeft);
  TxtUpCost->SetColor({1.f, 0.92f, 0.5f, 1.f});
  UpButton = &button.gameObject();
}

void UIEquipLvUpInfo::SetData(WeaponCard* weapon, std::function<void()> upgraded) {
  Build();
  data = weapon;
  onUpgraded = std::move(upgraded);
  // Refresh can hide the button but does not show it again, so a page last used for a weapon
  // without a next price needs this.
  if (UpButton) UpButton->SetActive(true);
  if (UpgradeEffect) UpgradeEffect->SetActive(false);
  // Stops a countdown left from the previous weapon, whose sparks were just hidden.
  effectLeft_ = 0.f;
  PlayOpenAnimation();
  Refresh();
}

void UIEquipLvUpInfo::Refresh() {
  WeaponCard* weapon = data;
  if (!weapon) return;
  // The page's own cell gets neither a deploy nor a click callback.
  if (UIEquipItem* cell = EquipItem.get()) cell->ItemSetData(weapon, nullptr, nullptr);
  // A price whose fragment entry is missing offers no upgrade either.
  if (const std::optional<WeaponUpgrade::Cost> cost = WeaponUpgrade::NextCost(*weapon)) {
    if (TxtUpCost) TxtUpCost->SetText(std::to_string(cost->gold));
  } else if (UpButton) {
    UpButton->SetActive(false);
  }
  for (size_t i = 0; i < kStatRows; ++i)
    if (UIWeaponInfoItem* row = Propertys[i].get()) row->Init(static_cast<int>(i), *weapon);
  const int level = weapon->LevelUp();
  for (size_t i = 0; i < kSkillRows; ++i) FillSkill(i, level);
}

// Fills one skill row from the weapon's skill at the same index. Relies on data being set, which
// Refresh has checked. An open skill gets full colours and a wider description; a locked one is
// greyed and shows the level it needs.
void UIEquipLvUpInfo::FillSkill(size_t row, int level) {
  engine::Transform* skill = Skills[row].get();
  if (!skill) return;
  const PropCard* prop = row < data->LevelUpProps.size() ? data->LevelUpProps[row] : nullptr;
  skill->gameObject().SetActive(prop != nullptr);
  if (!prop) {
    engine::log::Warn("weapon page: {} has no skill for row {} ({} listed); the row is hidden", data->ItemName, row,
                      data->LevelUpProps.size());
    return;
  }
  // Row 1 needs level 3 and row 2 needs level 5, so at level 3 the first two rows are open and the
  // third shows "Lv5" with the unlock text.
  const int required = WeaponUpgrade::SkillLevel(row);
  if (auto* locked = PartOf<engine::Text>(skill, "Locked"))
    locked->SetText("Lv" + std::to_string(required) + GameUtils::Localize("Txt_TowerGameUI_Unlock"));
  // The line break markers are removed so the description runs on as one text. Each takes two
  // characters, and the search resumes at the same position because the rest of the text has moved
  // up to it.
  std::string text = CardEffectsText::Of(*prop, -1, -1);
  for (size_t at = text.find(CardEffectsText::kLineBreak); at != std::string::npos; at = text.find(CardEffectsText::kLineBreak, at))
    text.erase(at, 2);
  auto* desc = PartOf<engine::Text>(skill, "Desc");
  if (desc) desc->SetText(text);
  auto* icon = PartOf<engine::UIImage>(skill, "Icon");
  if (icon) icon->SetSprite(engine::SpriteLibrary::Get(prop->IconPath));
  const bool open = level >= required;
  // The tint multiplies the background's own colour: locked, 0.16, 0.2 and 0.28 become 0.072, 0.09
  // and 0.126, with alpha kept at 1.
  const Color tint = open ? Color::White() : kSkillGrey;
  if (auto* bg = PartOf<engine::UIImage>(skill, "Bg"))
    bg->SetColor({kSkillBg.r * tint.r, kSkillBg.g * tint.g, kSkillBg.b * tint.b, 1.f});
  if (icon) icon->SetColor(tint);
  if (desc)
    if (engine::RectTransform* rt = engine::RectTransform::Find(desc->transform()))
      rt->SetOffsetMin({open ? kDescOpenLeft : kDescLockedLeft, 0.f});
  if (engine::Transform* t = skill->Find("Locked")) t->gameObject().SetActive(!open);
}

// The outcome is stored for refusals as well. An empty toast key means the refusal is silent.
// NoUpgrade also refills the page, so the button disappears when there is no next price; other
// refusals leave the page as it is.
void UIEquipLvUpInfo::OnClickLvUp() {
  WeaponCard* weapon = data;
  if (!weapon) return;
  lastOutcome = WeaponUpgrade::Upgrade(*weapon);
  if (lastOutcome != WeaponUpgrade::Outcome::Upgraded) {
    const char* toast = WeaponUpgrade::ToastOf(lastOutcome);
    if (*toast)
      if (UIManagers* menus = UIManagers::Instance()) menus->ShowToast(ToastKind::Tips4, GameUtils::Localize(toast), 3.f);
    if (lastOutcome == WeaponUpgrade::Outcome::NoUpgrade) Refresh();
    return;
  }
  PlayEffect();
  // The page is refilled before the callback runs, so it already shows the new level when the
  // opener reacts.
  Refresh();
  if (onUpgraded) onUpgraded();
}

void UIEquipLvUpInfo::PlayEffect() {
  if (!UpgradeEffect) return;
  if (UpgradeEffect->activeSelf()) {
    // Restart the sparks: off and on again.
    for (int i = 0; i < UpgradeEffect->transform().childCount(); ++i) {
      engine::GameObject& spark = UpgradeEffect->transform().GetChild(i)->gameObject();
      spark.SetActive(false);
      spark.SetActive(true);
    }
  } else {
    UpgradeEffect->SetActive(true);
  }
  // The time is set, not added: an upgrade with 2 s left brings it back to 5 s, not 7 s.
  effectLeft_ = kEffectSeconds;
}

// Zero or less means no burst is running. Unscaled time lets the sparks run out even while game
// time is slowed or stopped.
void UIEquipLvUpInfo::Update() {
  if (effectLeft_ <= 0.f) return;
  effectLeft_ -= engine::Time::unscaledDeltaTime();
  if (effectLeft_ <= 0.f && UpgradeEffect) UpgradeEffect->SetActive(false);
}
