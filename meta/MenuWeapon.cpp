/*
 * Runs the equipment menu: the worn pieces in six slots, the pieces not worn in a grid, a detail
 * panel for the selected piece and a panel for recycling several at once. A click on a cell stores
 * SelectedPiece and SelectedCell, and the detail panel's buttons act on these. The handlers leave
 * the rules to EquipmentBench, look at its result and then redraw the parts that changed. Cells
 * are created once and filled again on later refreshes. When a weapon is put on, taken off or
 * recycled from the detail panel, the character preview is updated too.
 */
#include "meta/MenuWeapon.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "combat/arena/WeaponStatsText.h"
#include "combat/units/CardEffectsText.h"
#include "combat/units/EquipRules.h"
#include "combat/units/PlayerRunData.h"
#include "data/CharacterCard.h"
#include "data/EquipCard.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/SaveManager.h"
#include "data/UITexts.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/UIManagers.h"
#include "meta/GiftOffer.h"
#include "meta/MenuLayout.h"
#include "meta/ShowPlayer.h"
#include "run/ItemStatsText.h"
#include "run/RewardCell.h"

namespace {

using engine::Color;
using menu_layout::ButtonAt;
using menu_layout::Label;
using menu_layout::Panel;
using Result = EquipmentBench::Result;

constexpr Color kPanel{0.12f, 0.16f, 0.23f, 1.f};
constexpr Color kGreen{0.15f, 0.68f, 0.38f, 1.f};
constexpr Color kBlue{0.2f, 0.45f, 0.8f, 1.f};
constexpr Color kRed{0.6f, 0.25f, 0.25f, 1.f};
constexpr Color kGrey{0.31f, 0.31f, 0.31f, 1.f};

// Shows a localised message. Without a menu manager nothing is shown and the calling handler
// simply goes on.
void Toast(const char* term) {
  if (UIManagers* menus = UIManagers::Instance()) menus->CreateToast(ToastKind::Tips1, GameUtils::Localize(term), 3.f);
}

// Makes an area that arranges its cells itself. With cells 110 wide and a spacing of 10, a new
// column starts at each 120.
engine::Transform& Grid(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max) {
  engine::RectTransform& area = ui::Area(parent, name, min, max);
  auto& grid = area.gameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize({110.f, 130.f});
  grid.SetSpacing({10.f, 10.f});
  return area.transform();
}

// The recycle caption with its value, as the run's recycle buttons write it; a value the rules
// refuse shows 0.
std::string RecycleText(int64_t value) {
  return GameUtils::Localize("Txt_GameUI_Recycle") + "(+" + std::to_string(value < 0 ? 0 : value) + ")";
}

}  // namespace

void MenuWeapon::RegisterTemplateReaders() {
  // One registration serves the whole process; later calls return at the flag.
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "MenuWeapon", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<MenuWeapon>().MenuID = MenuId::MenuWeapon;
      });
}

void MenuWeapon::Setup() {
  UIMenuBase::Setup();
  // Kept for Preview, which looks up the displayed character through the lobby page.
  if (UIManagers* menus = UIManagers::Instance()) Lobby = menus->GetMenu<UIMenuBase>(MenuId::MenuChoicePage);
  Build();
}

void MenuWeapon::Build() {
  // Keeps the layout single even if Build is called again.
  if (built_) return;
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();
  engine::Ref<MenuWeapon> self(this);
  // The closure holds a Ref and tests it at the click, so a cell that outlives the menu does
  // nothing.
  const auto click = [self](UIEquipItemBase& c) {
    if (MenuWeapon* menu = self.get()) menu->OnClickItem(c);
  };

  // The six slots, two rows of three, in EquipType order.
  engine::RectTransform& slots = ui::Area(root, "EquipItems", {0.05f, 0.56f}, {0.95f, 0.79f});
  for (int i = 0; i < EquipmentBench::kSlotCount; ++i) {
    // Slot 4, for example, has column 1 and the second row, so x is 0.17 + 0.33 = 0.50 and y is
    // 0.25.
    const float x = 0.17f + 0.33f * static_cast<float>(i % 3);
    const float y = i < 3 ? 0.75f : 0.25f;
    // Equal minimum and maximum make the area a point, and the cell hangs on that point.
    engine::RectTransform& anchor = ui::Area(slots.transform(), ("Slot" + std::to_string(i)).c_str(), {x, y}, {x, y});
    UIEquipItemBase& cell = UIEquipItemBase::Create(anchor.transform(), "Cell");
    EquipItems[i] = &cell;
    // The slot starts empty; OnClickItem ignores a cell without a piece until RefreshSlots fills
    // it.
    cell.ItemSetData(nullptr, click);
  }
  ButtonAt<&MenuWeapon::OnClickAutoEquiped>(root, "BtnAutoEquiped", {0.05f, 0.5f}, {0.34f, 0.55f}, kGreen,
                                            "Txt_MenuWeapon_AutoEquip", *this);
  ButtonAt<&MenuWeapon::OnClickTakeOffAll>(root, "BtnTakeOffAll", {0.36f, 0.5f}, {0.65f, 0.55f}, kGrey,
                                           "Txt_MenuWeapon_TakeOffAll", *this);
  ButtonAt<&MenuWeapon::OnClickBulkRecycling>(root, "BtnBulkRecycling", {0.67f, 0.5f}, {0.95f, 0.55f}, kRed,
                                              "Txt_MenuWeapon_BulkRecycle", *this);
  WeaponItemParent = &Grid(root, "WeaponItemParent", {0.05f, 0.03f}, {0.95f, 0.49f}).gameObject();

  // The detail of the selected piece.
  engine::RectTransform& detail = Panel(root, "LevelUpObj", {0.04f, 0.12f}, {0.96f, 0.78f}, kPanel);
  LevelUpObj = &detail.gameObject();
  engine::Transform& d = detail.transform();
  engine::RectTransform& iconBack = Panel(d, "IconBackground", {0.04f, 0.76f}, {0.26f, 0.97f}, kGrey);
  IconBackgroundImage = iconBack.gameObject().GetComponent<engine::UIImage>();
  HeadIcon = Panel(iconBack.transform(), "HeadIcon", {0.15f, 0.15f}, {0.85f, 0.85f}, Color::White())
                 .gameObject()
                 .GetComponent<engine::UIImage>();
  ItemName = &Label(d, "ItemName", {0.3f, 0.88f}, {0.97f, 0.97f}, 28.f, engine::TextAnchor::MiddleLeft);
  ItemType = &Label(d, "ItemType", {0.3f, 0.82f}, {0.97f, 0.88f}, 20.f, engine::TextAnchor::MiddleLeft);
  TxtLevelUp = &Label(d, "TxtLevelUp", {0.3f, 0.76f}, {0.97f, 0.82f}, 22.f, engine::TextAnchor::MiddleLeft);
  ItemText = &Label(d, "ItemText", {0.04f, 0.3f}, {0.96f, 0.74f}, 18.f, engine::TextAnchor::UpperLeft);
  ItemText->SetSupportRichText(true);
  TxtPrice = &Label(d, "TxtPrice", {0.04f, 0.22f}, {0.5f, 0.29f}, 20.f);
  TxtRecyclePrice = &Label(d, "TxtRecyclePrice", {0.5f, 0.22f}, {0.96f, 0.29f}, 20.f);
  ButtonAt<&MenuWeapon::OnClickSureLevelUp>(d, "BtnLevelUp", {0.04f, 0.12f}, {0.48f, 0.21f}, kGreen,
                                            "Txt_LevelUp_Upgrade", *this);
  ButtonAt<&MenuWeapon::OnClickRecycle>(d, "BtnRecycle", {0.52f, 0.12f}, {0.96f, 0.21f}, kRed, "Txt_MenuWeapon_Recycle",
                                        *this);
  // This button and BtnUnEquip share one place and one handler. RefreshDetail shows the one that
  // fits the piece, and OnClickEquip chooses the direction from IsEquip.
  BtnEquip = &ButtonAt<&MenuWeapon::OnClickEquip>(d, "BtnEquip", {0.04f, 0.02f}, {0.48f, 0.11f}, kBlue,
                                                  "Txt_MenuWeapon_Equip", *this);
  BtnUnEquip = &ButtonAt<&MenuWeapon::OnClickEquip>(d, "BtnUnEquip", {0.04f, 0.02f}, {0.48f, 0.11f}, kGrey,
                                                    "Txt_MenuWeapon_UnEquip", *this);
  ButtonAt<&MenuWeapon::OnClickCloseLevelUp>(d, "BtnClose", {0.52f, 0.02f}, {0.96f, 0.11f}, kGrey, "Txt_UI_Close",
                                             *this);
  LevelUpObj->SetActive(false);

  // Bulk recycling.
  engine::RectTransform& bulk = Panel(root, "BulkRecyclingObj", {0.04f, 0.05f}, {0.96f, 0.79f}, kPanel);
  BulkRecyclingObj = &bulk.gameObject();
  Label(bulk.transform(), "Title", {0.04f, 0.9f}, {0.96f, 0.98f}, 28.f).SetText(GameUtils::Localize("Txt_MenuWeapon_BulkRecycle"));
  // A second grid with its own cells, so that marks for recycling stay apart from the cells of the
  // main list.
  RecycleItemParent = &Grid(bulk.transform(), "RecycleItemParent", {0.04f, 0.2f}, {0.96f, 0.89f}).gameObject();
  TxtBulkRecyclePrice = &Label(bulk.transform(), "TxtBulkRecyclePrice", {0.04f, 0.12f}, {0.96f, 0.19f}, 22.f);
  ButtonAt<&MenuWeapon::OnClickBulkRecyclingOK>(bulk.transform(), "BtnOK", {0.06f, 0.02f}, {0.48f, 0.11f}, kRed,
                                                "Txt_MenuWeapon_Recycle", *this);
  ButtonAt<&MenuWeapon::OnClickCloseBulkRecycling>(bulk.transform(), "BtnClose", {0.52f, 0.02f}, {0.94f, 0.11f}, kGrey,
                                                   "Txt_UI_Close", *this);
  BulkRecyclingObj->SetActive(false);
}

// Opens the menu in a known state: both panels closed, the character looked up again from the
// stored number, and the slots and the list redrawn.
void MenuWeapon::Init() {
  UIMenuBase::Init();
  if (LevelUpObj) LevelUpObj->SetActive(false);
  if (BulkRecyclingObj) BulkRecyclingObj->SetActive(false);
  // Cleared first, so that a failed search does not leave the character of an earlier opening in
  // place.
  CurrentCharacter = nullptr;
  const int current = LocalPrefs::Instance().GetCurCharacterId();
  if (const GameData* data = GameData::Instance()) {
    for (CharacterCard* card : data->AllCharacter) {
      if (card && card->CardNumber == current) {
        CurrentCharacter = card;
        break;
      }
    }
  }
  // The menu still opens in this case. The slots are not refreshed, the list carries no marks for
  // better pieces, and equipping, recycling a single piece and the automatic buttons do nothing.
  if (!CurrentCharacter) engine::log::Error("equipment menu: no character has the current number {}", current);
  RefreshSlots();
  RefreshOwned();
  PlayOpenAnimation();
  // The roll may give no offer, hence the test. The second argument is 0 here, while
  // OnClickSureLevelUp passes the price that could not be paid.
  if (const GiftConfig* gift = GiftOffer::RollDaily(SaveManager::Day_EnterEquipUI, EquipmentBench::kGiftEnter))
    GiftOffer::Open(*gift, 0);
}

void MenuWeapon::OnEnable() {
  // OnDisable has to list the same event types, or a listener would stay behind. RefreshOwned
  // broadcasts UpgradeRedPoint itself, so OnMarksChanged must not call it, as the two could then
  // set each other off without end.
  for (MetaEventType type : {MetaEventType::ChangeGolds, MetaEventType::UpgradeRedPoint})
    EventCenter::AddListener<MetaEventArg>(type, EventCallback<MetaEventArg>::Bind<&MenuWeapon::OnMarksChanged>(this));
}

void MenuWeapon::OnDisable() {
  for (MetaEventType type : {MetaEventType::ChangeGolds, MetaEventType::UpgradeRedPoint})
    EventCenter::RemoveListener<MetaEventArg>(type, EventCallback<MetaEventArg>::Bind<&MenuWeapon::OnMarksChanged>(this));
}

// Made anew for each use, so it follows CurrentCharacter without being kept in step. The number is
// 0 when there is no character.
EquipmentBench MenuWeapon::Bench() const {
  return EquipmentBench(CurrentCharacter ? CurrentCharacter->CardNumber : 0, PlayerRunData::Mine());
}

ShowPlayer* MenuWeapon::Preview() const { return ShowPlayer::CurShowPlayer(Lobby.get()); }

// Fills the slots with what the current character wears. An empty slot is passed on as a null
// piece, which clears what the cell held before.
void MenuWeapon::RefreshSlots() {
  if (!CurrentCharacter) return;
  const EquipmentBench bench = Bench();
  engine::Ref<MenuWeapon> self(this);
  for (int i = 0; i < EquipmentBench::kSlotCount; ++i) {
    UIEquipItemBase* cell = EquipItems[i].get();
    if (!cell) continue;
    // The index is cast straight to EquipType, so the position in EquipItems must equal the enum
    // value.
    const auto piece = bench.Slot(static_cast<EquipType>(i));
    cell->ItemSetData(piece, [self](UIEquipItemBase& c) {
      if (MenuWeapon* menu = self.get()) menu->OnClickItem(c);
    });
    // The piece is tested before it is dereferenced, as a slot may be empty. The mark here means
    // that the worn piece can be upgraded.
    cell->SetAnimLevelUp(piece && EquipmentBench::CanUpgrade(*piece));
  }
}

// Shows the pieces nobody wears in a growing pool of cells. With 5 cells and 3 pieces, the last 2
// cells are hidden; with 6 pieces, one cell is added.
void MenuWeapon::RefreshOwned() {
  if (!WeaponItemParent) return;
  const EquipmentBench bench = Bench();
  const std::vector<std::shared_ptr<EquipData>> pieces = EquipmentBench::Unworn(true);
  engine::Ref<MenuWeapon> self(this);
  for (size_t k = 0; k < pieces.size(); ++k) {
    // k rises by one and the pool grows by one at a time, so k can equal the size but not pass it.
    if (k == WeaponItems.size())
      WeaponItems.emplace_back(&UIEquipItemBase::Create(WeaponItemParent->transform(), "Item" + std::to_string(k)));
    UIEquipItemBase& cell = *WeaponItems[k];
    // Nothing here switches a hidden cell on again; its reuse relies on ItemSetData for that.
    cell.ItemSetData(pieces[k], [self](UIEquipItemBase& c) {
      if (MenuWeapon* menu = self.get()) menu->OnClickItem(c);
    });
    // In this list the mark means that the piece is better for the current character, unlike in
    // the slots.
    cell.SetAnimLevelUp(CurrentCharacter && bench.IsBetter(*pieces[k]));
  }
  for (size_t k = pieces.size(); k < WeaponItems.size(); ++k)
    if (WeaponItems[k]) WeaponItems[k]->gameObject().SetActive(false);
  // Tells the listeners that upgrade marks may have changed, as the set of pieces may have.
  EventCenter::Broadcast(MetaEventType::UpgradeRedPoint);
}

// Slots and list cells both lead here. The piece is what the detail acts on; the cell is
// remembered only to play the upgrade effect on it.
void MenuWeapon::OnClickItem(UIEquipItemBase& cell) {
  if (!cell.propertyBase()) return;
  SelectedPiece = cell.propertyBase();
  SelectedCell = &cell;
  OnClickLevelUp();
}

// Opens the detail panel and upgrades nothing; the upgrade itself is OnClickSureLevelUp.
void MenuWeapon::OnClickLevelUp() {
  if (!SelectedPiece) return;
  if (LevelUpObj) LevelUpObj->SetActive(true);
  RefreshDetail();
}

void MenuWeapon::OnClickCloseLevelUp() {
  if (LevelUpObj) LevelUpObj->SetActive(false);
}

// Writes the whole detail panel from SelectedPiece. Handlers that change the piece and keep the
// panel open call it again, since the panel does not follow the piece by itself.
void MenuWeapon::RefreshDetail() {
  if (!SelectedPiece) return;
  const EquipData& piece = *SelectedPiece;
  const EquipCard* card = EquipmentBench::Card(piece);
  if (!card) {
    engine::log::Error("equipment menu: piece {} names no card ({})", piece.Id, piece.CardNumber);
    return;
  }
  const GameData* data = GameData::Instance();
  // Two levels meet here: the card's level is the tier, which sets the colours, while piece.Level
  // is what upgrades raise.
  const int tier = card->Level();
  if (BtnEquip) BtnEquip->SetActive(!piece.IsEquip);
  if (BtnUnEquip) BtnUnEquip->SetActive(piece.IsEquip);
  // At the highest level there is no next step to pay for, so the price shown is 0 and
  // UpgradePrice is not asked.
  if (TxtPrice)
    TxtPrice->SetText(GameUtils::Localize("Txt_LevelUp_Price", piece.Level >= EquipmentBench::kMaxLevel ? 0 : EquipmentBench::UpgradePrice(piece)));
  if (TxtRecyclePrice) TxtRecyclePrice->SetText(RecycleText(EquipmentBench::RecycleValue(piece)));
  if (ItemName) {
    ItemName->SetText(ItemStatsText::NameWithNumeral(*card));
    // Tiers count from 1 and these colours from 0, so tier 1 takes colour 0.
    if (data) ItemName->SetColor(data->GetLevelColor(tier - 1, 1.f));
  }
  if (ItemType) ItemType->SetText(ItemStatsText::TypeList(*card));
  // The text describes the level an upgrade would give: a piece at level 3 shows the values of
  // level 4 beside "Lv3". At the highest level it shows the current values.
  const int preview = piece.Level < EquipmentBench::kMaxLevel ? piece.Level + 1 : piece.Level;
  std::string text;
  // Only a weapon card adds this block; for other cards AsWeapon gives null and the text begins
  // with the effects.
  if (const WeaponCard* weapon = card->AsWeapon()) text += WeaponStatsText::ForCard(*weapon, preview, piece.Id);
  text += CardEffectsText::Of(*card, preview, piece.Id, &piece);
  text += EquipRules::GetStatsText(piece, preview);
  if (ItemText) ItemText->SetText(text);
  // The tier is held between 1 and 4 before the colour is looked up, so a card outside that range
  // takes the nearest colour.
  if (IconBackgroundImage) IconBackgroundImage->SetColor(RewardCell::TierColor(std::clamp(tier, 1, 4)));
  if (HeadIcon) {
    HeadIcon->SetSprite(RewardCell::IconOf(RewardKind::Equip, {}, card->CardNumber));
    HeadIcon->SetColor(Color::White());
  }
  if (TxtLevelUp) TxtLevelUp->SetText("Lv" + std::to_string(piece.Level));
}

void MenuWeapon::OnClickSureLevelUp() {
  if (!SelectedPiece) return;
  // Read before the attempt, because a successful upgrade changes the level the price depends on.
  // It is used only for the offer made when the gold is short.
  const int price = EquipmentBench::UpgradePrice(*SelectedPiece);
  switch (Bench().Upgrade(SelectedPiece)) {
    case Result::MaxLevel:
      Toast("Txt_MenuWeapon_MaxLevelTip");
      return;
    case Result::NoGolds:
      Toast("Txt_Tips_NoGolds");
      if (const GiftConfig* gift = GiftOffer::RollDaily(SaveManager::Day_LevelUpEquipNot, EquipmentBench::kGiftNoGolds))
        GiftOffer::Open(*gift, price);
      return;
    case Result::Done:
      break;
    default:
      return;  // logged by the rule; nothing changed
  }
  // The cell is held by a Ref and may be gone, so it is tested; the detail is redrawn either way.
  if (SelectedCell) SelectedCell->SetLevelUp();
  RefreshDetail();
}

// Puts the weapon into the preview's hands. A null piece, or one whose card is not a weapon,
// passes an empty list, which stands for no weapon.
void MenuWeapon::ShowWeaponOf(const std::shared_ptr<EquipData>& piece) {
  ShowPlayer* preview = Preview();
  if (!preview) return;
  const GameData* data = GameData::Instance();
  const WeaponCard* weapon = piece && data ? data->FindWeapon(piece->CardNumber) : nullptr;
  preview->ShowWeapon(weapon ? std::vector<const WeaponCard*>{weapon} : std::vector<const WeaponCard*>{});
}

// Puts the selected piece on or takes it off, depending on its state at the click.
void MenuWeapon::OnClickEquip() {
  if (!SelectedPiece || !CurrentCharacter) return;
  const EquipCard* card = EquipmentBench::Card(*SelectedPiece);
  // Only weapons appear in the preview, so other pieces leave it untouched.
  const bool weapon = card && card->EquipType == EquipType::Weapon;
  EquipmentBench bench = Bench();
  if (SelectedPiece->IsEquip) {
    if (bench.Unequip(SelectedPiece) != Result::Done) return;
    if (weapon) ShowWeaponOf(nullptr);
  } else {
    const Result result = bench.Equip(SelectedPiece);
    // A refusal is explained to the player. Other failures return on the next line without a
    // message, and nothing is redrawn.
    if (result == Result::Refused) Toast("Txt_MenuWeapon_Tips");
    if (result != Result::Done) return;
    if (weapon) ShowWeaponOf(SelectedPiece);
  }
  // The piece has moved between the slots and the list, so both are redrawn, and the detail swaps
  // its button.
  RefreshSlots();
  RefreshOwned();
  RefreshDetail();
}

void MenuWeapon::OnClickRecycle() {
  if (!SelectedPiece || !CurrentCharacter) return;
  const EquipCard* card = EquipmentBench::Card(*SelectedPiece);
  // Worked out before the recycling, which may change the piece's worn state.
  const bool wornWeapon = card && card->EquipType == EquipType::Weapon && SelectedPiece->IsEquip;
  if (Bench().Recycle(SelectedPiece) != Result::Done) return;
  if (wornWeapon) ShowWeaponOf(nullptr);
  // The shared pointer would keep the recycled piece alive. Clearing the selection stops the
  // detail buttons from acting on it again.
  SelectedPiece = nullptr;
  SelectedCell = nullptr;
  RefreshSlots();
  RefreshOwned();
  if (LevelUpObj) LevelUpObj->SetActive(false);
}

void MenuWeapon::OnClickAutoEquiped() {
  // AutoFill returns 0 when it changed nothing, and the redraw is then left out.
  if (!CurrentCharacter || Bench().AutoFill() == 0) return;
  RefreshSlots();
  RefreshOwned();
}

void MenuWeapon::OnClickTakeOffAll() {
  // The same rule as for filling: no change, no redraw.
  if (!CurrentCharacter || Bench().TakeOffAll() == 0) return;
  RefreshSlots();
  RefreshOwned();
}

void MenuWeapon::OnClickBulkRecycling() {
  if (BulkRecyclingObj) BulkRecyclingObj->SetActive(true);
  // The list is built again at each opening, so marks from an earlier opening are gone and the
  // total starts at 0.
  RebuildBulkList();
  RefreshBulkTotal();
}

void MenuWeapon::OnClickCloseBulkRecycling() {
  if (BulkRecyclingObj) BulkRecyclingObj->SetActive(false);
}

void MenuWeapon::RebuildBulkList() {
  if (!RecycleItemParent) return;
  // All cells are unmarked and hidden first. Those beyond the new number of pieces then stay
  // hidden, and reused ones do not carry over an old mark.
  for (auto& cell : RecycleItems) {
    if (!cell) continue;
    cell->SetSelect(false);
    cell->gameObject().SetActive(false);
  }
  const std::vector<std::shared_ptr<EquipData>> pieces = EquipmentBench::Unworn(false);
  engine::Ref<MenuWeapon> self(this);
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k == RecycleItems.size())
      RecycleItems.emplace_back(&UIEquipItemBase::Create(RecycleItemParent->transform(), "Recycle" + std::to_string(k)));
    RecycleItems[k]->ItemSetData(pieces[k], [self](UIEquipItemBase& c) {
      // A click here marks the cell for recycling and does not open the detail.
      if (MenuWeapon* menu = self.get()) menu->OnClickBulkItem(c);
    });
  }
}

void MenuWeapon::OnClickBulkItem(UIEquipItemBase& cell) {
  if (!cell.propertyBase()) return;
  // A second click takes the mark off. The total is then added up afresh, so it cannot drift from
  // the marks.
  cell.SetSelect(!cell.Selected());
  RefreshBulkTotal();
}

// Hidden cells may still hold a piece from a longer list, so a cell counts only while it is
// active, marked and filled.
std::vector<std::shared_ptr<EquipData>> MenuWeapon::SelectedBulkPieces() const {
  std::vector<std::shared_ptr<EquipData>> out;
  for (const auto& cell : RecycleItems)
    if (cell && cell->gameObject().activeSelf() && cell->Selected() && cell->propertyBase()) out.push_back(cell->propertyBase());
  return out;
}

void MenuWeapon::RefreshBulkTotal() {
  int64_t total = 0;
  for (const auto& piece : SelectedBulkPieces()) {
    const int64_t value = EquipmentBench::RecycleValue(*piece);
    // A refused value must not lower the sum: 30, -1 and 20 give 50.
    if (value > 0) total += value;
  }
  if (TxtBulkRecyclePrice) TxtBulkRecyclePrice->SetText(RecycleText(total));
}

void MenuWeapon::OnClickBulkRecyclingOK() {
  // The result is 0 when nothing was marked or nothing could be recycled, and the panel then stays
  // as it is.
  if (Bench().BulkRecycle(SelectedBulkPieces()) == 0) return;
  // The cells still hold the recycled pieces, so the list is rebuilt before the total is added up;
  // with the marks cleared it returns to 0. The panel stays open for another round.
  RebuildBulkList();
  RefreshBulkTotal();
  RefreshSlots();
  RefreshOwned();
}
