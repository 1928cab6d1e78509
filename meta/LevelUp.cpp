/*
 * Lays out the character menu in code and turns its clicks into calls on CharacterUpgrade. Setup
 * builds the panels and then the cells; Init repaints the locks and picks the current character's
 * cell. Picking a cell goes through SelectCharacterItem, which sets the SelectedCharacter that the
 * refresh methods and button handlers read. Results come back by two routes: a handler refreshes
 * what it changed itself, and events heard while the menu is enabled update the cells, the
 * description and the red point. Callbacks that may run later hold a Ref to the menu and test it
 * before use.
 */
#include "meta/LevelUp.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "ads/AdShowService.h"
#include "combat/units/CardEffectsText.h"
#include "data/CharacterCard.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/UIManagers.h"
#include "meta/CharacterUpgrade.h"
#include "meta/GiftOffer.h"
#include "meta/MenuLayout.h"
#include "meta/ShowPlayer.h"
#include "platform/AnalyticsLog.h"

namespace {

using engine::Color;
using menu_layout::ButtonAt;
using menu_layout::Label;
using menu_layout::Panel;

constexpr Color kPanel{0.12f, 0.16f, 0.23f, 1.f};
constexpr Color kGreen{0.15f, 0.68f, 0.38f, 1.f};
constexpr Color kBlue{0.2f, 0.45f, 0.8f, 1.f};
constexpr Color kGrey{0.31f, 0.31f, 0.31f, 1.f};
constexpr Color kSelectedFrame{1.f, 0.8f, 0.2f, 1.f};
constexpr float kCellSize = 88.f;  // six to a row
constexpr float kFrame = 0.05f;  // the selection frame's width, of the cell

// Takes a localization key, not finished text. Without a UIManagers instance the message is
// dropped silently.
void Toast(const char* term) {
  if (UIManagers* menus = UIManagers::Instance()) menus->CreateToast(ToastKind::Tips1, GameUtils::Localize(term), 3.f);
}

// Builds one cell and hands its icon, level text and lock to the UIItemBase, which fills them in
// later. The icon and the lock's shade take no raycasts, so a touch on them reaches the cell's own
// image. The index only goes into the object's name.
UIItemBase& CharacterCell(engine::Transform& parent, int index) {
  engine::RectTransform& rt = engine::RectTransform::Create("Character" + std::to_string(index), &parent);
  rt.SetSizeDelta({kCellSize, kCellSize});
  rt.gameObject().AddComponent<engine::UIImage>().SetColor({0.29f, 0.35f, 0.47f, 1.f});
  UIItemBase& cell = rt.gameObject().AddComponent<UIItemBase>();
  engine::UIImage& icon = ui::Area(rt.transform(), "Icon", {0.1f, 0.18f}, {0.9f, 0.95f}).gameObject().AddComponent<engine::UIImage>();
  icon.SetRaycastTarget(false);
  cell.Icon = &icon;
  cell.LevelUpText = &Label(rt.transform(), "Level", {0.05f, 0.f}, {0.95f, 0.26f}, 16.f, engine::TextAnchor::LowerLeft);
  engine::RectTransform& lock = Panel(rt.transform(), "Lock", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f, 0.f, 0.55f});
  lock.gameObject().GetComponent<engine::UIImage>()->SetRaycastTarget(false);
  Label(lock.transform(), "Text", {0.f, 0.35f}, {1.f, 0.65f}, 20.f).SetText(GameUtils::Localize("Txt_LevelUp_Locked"));
  cell.LockSprite = &lock.gameObject();
  // The frame around the chosen character, drawn over the cell's edges.
  engine::RectTransform& frame = ui::Area(rt.transform(), "Selected", {0.f, 0.f}, {1.f, 1.f});
  // Each row holds the lower-left and upper-right corner of one bar, as fractions of the cell:
  // bottom, top, left, right. With kFrame at 0.05 and a cell of 88, a bar is 4.4 units thick.
  const engine::Vec2 bars[4][2] = {{{0.f, 0.f}, {1.f, kFrame}}, {{0.f, 1.f - kFrame}, {1.f, 1.f}},
                                   {{0.f, 0.f}, {kFrame, 1.f}}, {{1.f - kFrame, 0.f}, {1.f, 1.f}}};
  for (const auto& bar : bars)
    Panel(frame.transform(), "Bar", bar[0], bar[1], kSelectedFrame).gameObject().GetComponent<engine::UIImage>()->SetRaycastTarget(false);
  frame.gameObject().SetActive(false);
  return cell;
}

// Finds the frame by the name that CharacterCell gave it, so the two strings must stay the same; a
// cell without such a child is left as it is.
void ShowSelected(UIItemBase& cell, bool selected) {
  if (engine::Transform* frame = cell.transform().Find("Selected")) frame->gameObject().SetActive(selected);
}

}  // namespace

// The static flag makes repeated calls harmless: the readers are registered once per process.
void LevelUp::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "LevelUp", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<LevelUp>().MenuID = MenuId::MenuLevelUp;
      });
}

// Build has to run before BuildCharacterList, which puts its cells under the CharacterItemParent
// created there. Lobby stays null when there is no UIManagers.
void LevelUp::Setup() {
  UIMenuBase::Setup();
  if (UIManagers* menus = UIManagers::Instance()) Lobby = menus->GetMenu<UIMenuBase>(MenuId::MenuChoicePage);
  Build();
  BuildCharacterList();
}

void LevelUp::Build() {
  // A second call would lay out a second set of panels over the first and point the fields at the
  // new ones.
  if (built_) return;
  built_ = true;
  // A template without a "Wrapper" child still works: the panels then go straight under the menu's
  // root.
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();
  CharacterName = &Label(root, "CharacterName", {0.05f, 0.72f}, {0.95f, 0.79f}, 34.f);

  engine::RectTransform& info = Panel(root, "CharacterInfo", {0.05f, 0.4f}, {0.95f, 0.71f}, kPanel);
  CharacterInfo = &info.gameObject();
  InforText = &Label(info.transform(), "InforText", {0.04f, 0.3f}, {0.96f, 0.97f}, 22.f, engine::TextAnchor::UpperLeft);
  InforText->SetSupportRichText(true);
  engine::GameObject& upgrade =
      ButtonAt<&LevelUp::OnClickLevelUp>(info.transform(), "BtnLevelUp", {0.25f, 0.04f}, {0.75f, 0.24f}, kGreen,
                                         "Txt_LevelUp_Upgrade", *this);
  RedPoint = &Panel(upgrade.transform(), "RedPoint", {0.9f, 0.7f}, {1.f, 1.f}, {0.9f, 0.15f, 0.15f, 1.f}).gameObject();
  ShowBtns[0] = &upgrade;
  // Takes exactly the same place as the upgrade button. RefreshUnlockState keeps one of the two
  // active, depending on whether the chosen character is locked.
  engine::GameObject& unlock =
      ButtonAt<&LevelUp::OnClickWatchRewardAD>(info.transform(), "BtnWatchAd", {0.25f, 0.04f}, {0.75f, 0.24f}, kBlue,
                                               "Txt_LevelUp_WatchAd", *this);
  // Moves the caption to the upper part of the button to make room for the progress count below
  // it.
  if (engine::Transform* caption = unlock.transform().Find("Text"))
    caption->gameObject().GetComponent<engine::RectTransform>()->SetAnchors({0.f, 0.4f}, {1.f, 1.f});
  LockProgressTxt = &Label(unlock.transform(), "LockProgressTxt", {0.f, 0.f}, {1.f, 0.45f}, 20.f);
  ShowBtns[1] = &unlock;

  // Above the navigation bar's tabs.
  engine::RectTransform& list = ui::Area(root, "CharacterItemParent", {0.05f, 0.11f}, {0.95f, 0.38f});
  // Six cells with their gaps need 6 * 88 + 5 * 8 = 568 units and a seventh would need 664, so the
  // list's width has to lie between the two for six to a row.
  auto& grid = list.gameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize({kCellSize, kCellSize});
  grid.SetSpacing({8.f, 8.f});
  CharacterItemParent = &list.gameObject();

  // Covers the same area as CharacterInfo. The two are shown in turn by OnClickLevelUp and
  // OnClickCloseLevelUp, and this one starts hidden.
  engine::RectTransform& panel = Panel(root, "LevelUpObj", {0.05f, 0.4f}, {0.95f, 0.71f}, kPanel);
  LevelUpObj = &panel.gameObject();
  InforTextLv1 = &Label(panel.transform(), "InforTextLv1", {0.02f, 0.85f}, {0.48f, 0.98f}, 26.f);
  InforTextLv2 = &Label(panel.transform(), "InforTextLv2", {0.52f, 0.85f}, {0.98f, 0.98f}, 26.f);
  InforText1 = &Label(panel.transform(), "InforText1", {0.02f, 0.3f}, {0.48f, 0.84f}, 18.f, engine::TextAnchor::UpperLeft);
  InforText2 = &Label(panel.transform(), "InforText2", {0.52f, 0.3f}, {0.98f, 0.84f}, 18.f, engine::TextAnchor::UpperLeft);
  InforText1->SetSupportRichText(true);
  InforText2->SetSupportRichText(true);
  TextPrice = &Label(panel.transform(), "TextPrice", {0.02f, 0.18f}, {0.98f, 0.29f}, 22.f);
  ButtonAt<&LevelUp::OnClickCharacterLevelUp>(panel.transform(), "BtnSure", {0.08f, 0.03f}, {0.48f, 0.16f}, kGreen,
                                              "Txt_LevelUp_Upgrade", *this);
  ButtonAt<&LevelUp::OnClickCloseLevelUp>(panel.transform(), "BtnClose", {0.52f, 0.03f}, {0.92f, 0.16f}, kGrey,
                                          "Txt_UI_Close", *this);
  LevelUpObj->SetActive(false);
}

// Fills the list in the order of AllCharacter. Null cards are skipped, and the index is taken from
// the cells made so far, so a skipped card leaves no gap in the numbering.
void LevelUp::BuildCharacterList() {
  const GameData* data = GameData::Instance();
  if (!data || !CharacterItemParent) return;
  engine::Ref<LevelUp> self(this);
  for (CharacterCard* card : data->AllCharacter) {
    if (!card) continue;
    UIItemBase& cell = CharacterCell(CharacterItemParent->transform(), static_cast<int>(CharacterItems.size()));
    // The click callback is kept by the cell, so it holds a Ref and does nothing once the menu is
    // gone.
    cell.ItemSetData(card, [self](UIItemBase& c) {
      if (LevelUp* menu = self.get()) menu->SelectCharacterItem(c);
    });
    cell.SetLockState();
    CharacterItems.emplace_back(&cell);
  }
}

// Puts the menu back to its starting view: description shown, upgrade panel hidden, locks
// repainted, current character chosen. The panel is hidden before the selection, so
// SelectCharacterItem does not refresh it needlessly.
void LevelUp::Init() {
  UIMenuBase::Init();
  if (CharacterInfo) CharacterInfo->SetActive(true);
  if (LevelUpObj) LevelUpObj->SetActive(false);
  for (auto& cell : CharacterItems)
    if (cell) cell->SetLockState();
  const int current = LocalPrefs::Instance().GetCurCharacterId();
  UIItemBase* chosen = nullptr;
  for (auto& cell : CharacterItems) {
    if (cell && cell->propertyBase() && cell->propertyBase()->CardNumber == current) {
      chosen = cell.get();
      break;
    }
  }
  // The stored id may match no cell. Falling back to the first one keeps a character selected, and
  // if that one is unlocked, selecting it also stores it as the current character.
  if (!chosen && !CharacterItems.empty()) {
    engine::log::Warn("character menu: the current character {} has no cell; the first is shown", current);
    chosen = CharacterItems.front().get();
  }
  if (chosen) SelectCharacterItem(*chosen);
  PlayOpenAnimation();
  if (SaveManager::Day_EnterRoleUI.Get() == 0) {
    // Set before the offer is tried, so later calls of Init that find the flag at 1 do not try it
    // again, whatever became of the first offer.
    SaveManager::Day_EnterRoleUI.Set(1);
    if (const GameData* data = GameData::Instance()) {
      engine::Ref<LevelUp> self(this);
      data->TryOfferGift(CharacterUpgrade::kGiftFirstEntry, [self] {
        if (LevelUp* menu = self.get()) menu->OnGiftOfferClosed();
      });
    }
  }
}

// Pairs with OnDisable: each listener added here is removed there with the same event, method and
// object. A change to one list needs the same change in the other, or a callback stays registered
// for a disabled menu.
void LevelUp::OnEnable() {
  EventCenter::AddListener<MetaEventArg>(MetaEventType::UpgradeCharacter,
                                         EventCallback<MetaEventArg>::Bind<&LevelUp::OnCharacterUpgraded>(this));
  EventCenter::AddListener<MetaEventArg>(MetaEventType::ChangeGolds,
                                         EventCallback<MetaEventArg>::Bind<&LevelUp::OnGoldsChanged>(this));
}

void LevelUp::OnDisable() {
  EventCenter::RemoveListener<MetaEventArg>(MetaEventType::UpgradeCharacter,
                                            EventCallback<MetaEventArg>::Bind<&LevelUp::OnCharacterUpgraded>(this));
  EventCenter::RemoveListener<MetaEventArg>(MetaEventType::ChangeGolds,
                                            EventCallback<MetaEventArg>::Bind<&LevelUp::OnGoldsChanged>(this));
}

// Looked up on each call rather than stored. The result can be null, so callers test it.
ShowPlayer* LevelUp::Preview() const { return ShowPlayer::CurShowPlayer(Lobby.get()); }

// The one way to change the selection. A cell without a character card is ignored and the former
// choice stays. SelectedItem and SelectedCharacter are set first because the refresh calls below
// read them instead of taking the card as an argument.
void LevelUp::SelectCharacterItem(UIItemBase& cell) {
  CharacterCard* card = cell.propertyBase() ? cell.propertyBase()->AsCharacter() : nullptr;
  if (!card) return;
  SelectedItem = &cell;
  SelectedCharacter = card;
  for (auto& item : CharacterItems)
    if (item) ShowSelected(*item, item.get() == &cell);
  RefreshName();
  if (ShowPlayer* preview = Preview()) {
    preview->Init();
    preview->UpdateSkin(card->ID);
    preview->ShowName(GameUtils::Localize(card->ItemName));
  }
  if (InforText) InforText->SetText(BuildCardText(*card, -1));
  ShowCharacterWeapon();
  RefreshUnlockState();
  // An open upgrade panel follows the choice: the new character's levels and price, or closed
  // when that one is still locked.
  if (LevelUpObj && LevelUpObj->activeSelf()) {
    if (card->IsLock()) OnClickCloseLevelUp();
    else RefreshUpgradePanel();
  }
}

// The colour follows the card's Level(), which is a different value from the LevelUp() shown in
// the upgrade panel.
void LevelUp::RefreshName() {
  if (!CharacterName || !SelectedCharacter) return;
  CharacterName->SetText(GameUtils::Localize(SelectedCharacter->ItemName));
  if (const GameData* data = GameData::Instance()) CharacterName->SetColor(data->GetLevelColor(SelectedCharacter->Level(), 1.f));
}

std::string LevelUp::BuildCardText(const CharacterCard& card, int level) { return CardEffectsText::Of(card, level, -1); }

// Goes from the character's number to the weapon piece in the save, and from that piece's card
// number to the WeaponCard. If a link is missing, ShowWeapon is still called with an empty list,
// so the preview is also told about a character that has no weapon.
void LevelUp::ShowCharacterWeapon() {
  ShowPlayer* preview = Preview();
  if (!preview || !SelectedCharacter) return;
  const SaveManager* saves = SaveManager::Instance();
  const auto piece = saves ? saves->GetEquipData(SelectedCharacter->CardNumber, EquipType::Weapon) : nullptr;
  const GameData* data = GameData::Instance();
  const WeaponCard* weapon = piece && data ? data->FindWeapon(piece->CardNumber) : nullptr;
  preview->ShowWeapon(weapon ? std::vector<const WeaponCard*>{weapon} : std::vector<const WeaponCard*>{});
}

// Does more than repaint: for an unlocked character it also stores the choice and announces it.
// That is why an unlock by advert or gift makes the selected character current without another
// click. For a locked one it shows progress such as "2/5", today's adverts against the number
// needed, and leaves the stored choice alone.
void LevelUp::RefreshUnlockState() {
  if (!SelectedCharacter) return;
  const bool locked = SelectedCharacter->IsLock();
  if (ShowBtns[0]) ShowBtns[0]->SetActive(!locked);
  if (ShowBtns[1]) ShowBtns[1]->SetActive(locked);
  if (locked) {
    if (LockProgressTxt)
      LockProgressTxt->SetText(std::to_string(SelectedCharacter->GetTodayAdProgress()) + "/" +
                               std::to_string(CharacterUpgrade::AdsNeeded()));
  } else {
    // Stored before the broadcast, so a listener that reads the current id gets the new one.
    LocalPrefs::Instance().SetCurCharacterId(SelectedCharacter->CardNumber);
    EventCenter::Broadcast(MetaEventType::ChangeCharacter);
  }
  RefreshRedPoint();
}

void LevelUp::RefreshRedPoint() {
  if (RedPoint) RedPoint->SetActive(SelectedCharacter && CharacterUpgrade::RedPoint(*SelectedCharacter));
}

// A locked character is turned away here too, so the panel cannot open for it even if the button
// is reached.
void LevelUp::OnClickLevelUp() {
  if (!SelectedCharacter || SelectedCharacter->IsLock()) return;
  if (CharacterInfo) CharacterInfo->SetActive(false);
  if (LevelUpObj) LevelUpObj->SetActive(true);
  RefreshUpgradePanel();
}

void LevelUp::OnClickCloseLevelUp() {
  if (CharacterInfo) CharacterInfo->SetActive(true);
  if (LevelUpObj) LevelUpObj->SetActive(false);
}

// Compares the present upgrade level with the next one. At level 4 the columns show Lv4 and Lv5
// and the price is Cost(4). At kMaxLevel both columns show the same level and the price is 0,
// without asking Cost for a step that does not exist.
void LevelUp::RefreshUpgradePanel() {
  if (!SelectedCharacter) return;
  const int n = SelectedCharacter->LevelUp();
  const int m = std::min(n + 1, CharacterUpgrade::kMaxLevel);
  if (TextPrice) TextPrice->SetText(GameUtils::Localize("Txt_LevelUp_Price", n < CharacterUpgrade::kMaxLevel ? CharacterUpgrade::Cost(n) : 0));
  if (InforText1) InforText1->SetText(BuildCardText(*SelectedCharacter, n));
  if (InforTextLv1) InforTextLv1->SetText("Lv" + std::to_string(n));
  if (InforText2) InforText2->SetText(BuildCardText(*SelectedCharacter, m));
  if (InforTextLv2) InforTextLv2->SetText("Lv" + std::to_string(m));
}

void LevelUp::OnClickCharacterLevelUp() {
  if (!SelectedCharacter) return;
  // Read before Upgrade, which may change it. In the NoGolds case it gives the price of the step
  // that could not be paid, and the gift offer receives that price.
  const int n = SelectedCharacter->LevelUp();
  switch (CharacterUpgrade::Upgrade(*SelectedCharacter)) {
    case CharacterUpgrade::Result::MaxLevel:
      Toast("Txt_MenuWeapon_MaxLevelTip");
      return;
    case CharacterUpgrade::Result::NoGolds:
      Toast("Txt_Tips_NoGolds");
      // The failed and the successful attempt each pass RollDaily their own day flag and gift id,
      // so the two offers are counted apart. A null result means no offer this time.
      if (const GiftConfig* gift = GiftOffer::RollDaily(SaveManager::Day_LevelUpRoleNot, CharacterUpgrade::kGiftNoGolds))
        OpenGiftOffer(*gift, CharacterUpgrade::Cost(n));
      return;
    case CharacterUpgrade::Result::Upgraded:
      break;
    default:
      return;  // locked, no price or not saved: logged by the rule, nothing changed
  }
  // Refreshes just the open panel and the red point. The cells' levels and the description behind
  // the panel are left to OnCharacterUpgraded.
  RefreshUpgradePanel();
  RefreshRedPoint();
  if (const GiftConfig* gift = GiftOffer::RollDaily(SaveManager::Day_LevelUpRole, CharacterUpgrade::kGiftAfterUpgrade))
    OpenGiftOffer(*gift, 0);
}

void LevelUp::OpenGiftOffer(const GiftConfig& config, int value) { GiftOffer::Open(config, value); }

// Handles one advert at a time: while adPending_ is set, further clicks are ignored.
void LevelUp::OnClickWatchRewardAD() {
  if (!SelectedCharacter || !SelectedCharacter->IsLock() || adPending_) return;
  AnalyticsLog::LogEvent("RewardAD_Buy_Character", "");
  // Tested before adPending_ is set, so this early return does not leave the button blocked.
  if (CharacterUpgrade::AdsNeeded() < 1) {
    engine::log::Error("CharacterADNumber is {}; no advert is shown", CharacterUpgrade::AdsNeeded());
    return;
  }
  engine::Ref<LevelUp> self(this);
  // The player can pick another cell while the advert runs. Capturing the card credits the advert
  // to the character it was started for, not to the one selected when it ends.
  CharacterCard* character = SelectedCharacter;
  // Set before ShowAd: if a callback ran inside that call, setting the flag afterwards would undo
  // its reset and block the button.
  adPending_ = true;
  const bool shown = AdShowService::ShowAd(
      kRewardAdKind,
      [self, character] {
        if (LevelUp* menu = self.get()) {
          menu->adPending_ = false;
          menu->OnUnlockAdWatched(*character);
        } else {
          // The menu is gone but the advert was watched, so it is still counted; there is just
          // nothing to repaint.
          CharacterUpgrade::AdWatched(*character);
        }
      },
      [self] {
        if (LevelUp* menu = self.get()) menu->adPending_ = false;
      },
      nullptr);
  // Nothing was shown, so the flag is cleared here instead of waiting for a callback.
  if (!shown) adPending_ = false;
}

// Repaints the lock when this advert completed the unlock. The buttons and progress are refreshed
// only if the character is still selected; if the player has moved on, the unlock does not switch
// the current character.
void LevelUp::OnUnlockAdWatched(CharacterCard& character) {
  if (CharacterUpgrade::AdWatched(character) == CharacterUpgrade::AdResult::Unlocked) {
    for (auto& cell : CharacterItems)
      if (cell && cell->propertyBase() == &character) cell->SetLockState();
  }
  if (SelectedCharacter == &character) RefreshUnlockState();
}

// Reads the lock again after the offer closes, in case the gift changed it; if the character is
// now open, RefreshUnlockState also makes it the current one.
void LevelUp::OnGiftOfferClosed() {
  if (SelectedItem) SelectedItem->SetLockState();
  RefreshUnlockState();
}

// The event's argument is not used, so all cells are updated rather than just the one that was
// upgraded.
void LevelUp::OnCharacterUpgraded(const MetaEventArg&) {
  for (auto& cell : CharacterItems)
    if (cell) cell->SetLevelUp();
  if (InforText && SelectedCharacter) InforText->SetText(BuildCardText(*SelectedCharacter, -1));
}
