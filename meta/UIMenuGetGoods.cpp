/*
 * Shows rewards as a row of cells, as the description of one reward, or through a separate panel.
 * SetTypeId stores the mode and entries, and Refresh clears the display and builds it again from
 * them; a click on a cell opens its description over the row. ShowGetGoods leaves the stored
 * entries alone and hands its own to the panel. The parts are built once and the cells are kept
 * for reuse.
 */
#include "meta/UIMenuGetGoods.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "data/EquipCard.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/UIManagers.h"
#include "meta/UIShowGetGoods.h"
#include "meta/UIShowItemBase.h"
#include "run/ItemStatsPanel.h"
#include "run/UIArea.h"

namespace {

// Distance between the centres of neighbouring cells.
constexpr float kPitch = 120.f;

// The two tests are independent: this one decides between a description and a row of cells, while
// SeeMode only picks the title. GetGoodsInfo thus opens a description under the congratulation
// title.
bool InfoMode(GetGoodsMode mode) { return mode == GetGoodsMode::GetGoodsInfo || mode == GetGoodsMode::SeeGoodsInfo; }
bool SeeMode(GetGoodsMode mode) { return mode == GetGoodsMode::SeeGoods || mode == GetGoodsMode::SeeGoodsInfo; }

// Gives null both when the game data is not there and when the number has no card, so callers
// check the result.
const EquipCard* CardOf(int number) {
  const GameData* data = GameData::Instance();
  return data ? data->GetCardByNumber(number) : nullptr;
}

}  // namespace

void UIMenuGetGoods::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("UIMenuGetGoods", [](engine::GameObject& o, const nlohmann::json&,
                                                              const engine::UITemplates::Resolve&) {
    o.AddComponent<UIMenuGetGoods>().MenuID = MenuId::MenuGetGoods;
  });
}

// Opens the menu as an overlay and fills it in the callback. The callback owns the entries, so
// they last until the menu is handed over, however late that is. Without a menu manager the
// rewards are logged and not shown.
void UIMenuGetGoods::Open(GetGoodsMode mode, std::vector<GoodsEntry> entries) {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) {
    engine::log::Error("reward display: no menu manager; {} rewards are not shown", entries.size());
    return;
  }
  menus->AddOverlayMenu<UIMenuGetGoods>(MenuId::MenuGetGoods, [mode, entries = std::move(entries)](UIMenuGetGoods* m) {
    if (m) m->SetTypeId(mode, entries);
  });
}

void UIMenuGetGoods::Setup() {
  UIMenuBase::Setup();
  Build();
}

void UIMenuGetGoods::Init() {
  UIMenuBase::Init();
  PlayOpenAnimation();
}

void UIMenuGetGoods::Build() {
  if (built_) return;
  // Set before the parts are made because EnsureCells, called further down, calls Build again;
  // with the flag still false the two would call each other without end.
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();
  // The title belongs to the template and may be absent, so each use checks it. The other parts
  // are created here.
  if (engine::Transform* title = root.Find("Title")) TxtTitle = title->gameObject().GetComponent<engine::Text>();
  GoodsList = &ui::Area(root, "GoodsList", {0.f, 0.35f}, {1.f, 0.75f}).gameObject();
  engine::RectTransform& desc = ui::Area(root, "GoodsDesc", {0.05f, 0.1f}, {0.95f, 0.78f});
  desc.gameObject().AddComponent<engine::UIImage>().SetColor({0.1f, 0.13f, 0.19f, 0.96f});
  GoodsDesc = &desc.gameObject();
  DescPanel = &ItemStatsPanel::Create(desc.transform());
  engine::RectTransform& close = ui::Area(desc.transform(), "CloseDesc", {0.85f, 0.9f}, {0.98f, 0.98f});
  close.gameObject().AddComponent<engine::UIImage>().SetColor({0.54f, 0.23f, 0.23f, 1.f});
  close.gameObject().AddComponent<engine::Button>().onClick() +=
      engine::Event<>::DelegateType::Bind<&UIMenuGetGoods::OnClickCloseGoodsDesc>(this);
  ShowPanel = &UIShowGetGoods::Create(root);
  // Needs GoodsList, the cells' parent, so it has to come after that is made.
  EnsureCells(kMinCells);
  GoodsList->SetActive(false);
  GoodsDesc->SetActive(false);
}

// Only ever adds cells, and the names carry on from the current count: with 11 cells, a request
// for 13 adds Item11 and Item12, and a request for 5 adds none.
void UIMenuGetGoods::EnsureCells(size_t count) {
  Build();
  while (Items.size() < count) {
    UIShowItemBase& cell = UIShowItemBase::Create(GoodsList->transform(), "Item" + std::to_string(Items.size()));
    Items.push_back(&cell);
  }
}

// A null piece is logged, yet Refresh still runs with no entries, so the previous reward does not
// stay on screen.
void UIMenuGetGoods::SetTypeId(GetGoodsMode mode, std::shared_ptr<EquipData> piece) {
  Mode = mode;
  Entries.clear();
  if (piece) AddEquipEntry(std::move(piece));
  else engine::log::Error("reward display: no piece to show");
  Refresh();
}

void UIMenuGetGoods::SetTypeId(GetGoodsMode mode, std::span<const GoodsEntry> entries) {
  Mode = mode;
  // The entries are copied, so the caller's span need only last for this call. It must not view
  // Entries itself, which is overwritten here.
  Entries.assign(entries.begin(), entries.end());
  Refresh();
}

// Hides the row and the description and leaves the display to ShowPanel; granted chooses which of
// the panel's two fill calls gets the entries. Mode and Entries stay as they were.
void UIMenuGetGoods::ShowGetGoods(std::span<const RewardEntry> entries, bool granted) {
  Build();
  GoodsList->SetActive(false);
  GoodsDesc->SetActive(false);
  if (TxtTitle) TxtTitle->SetText(GameUtils::Localize("Txt_Pass_Congratulations"));
  if (granted) ShowPanel->ShowData(entries);
  else ShowPanel->InitData(entries);
}

void UIMenuGetGoods::AddEquipEntry(std::shared_ptr<EquipData> piece) {
  const EquipCard* card = CardOf(piece->CardNumber);
  // Values in braces are evaluated left to right, so the card number is read before the piece is
  // moved away. Keep the move last. A piece whose card is unknown counts as Equip.
  Entries.push_back({card && card->AsWeapon() ? RewardKind::Weapon : RewardKind::Equip, piece->CardNumber, std::move(piece)});
}

// Switches everything off first, so no cell, description or panel from the previous content
// remains, then shows what the mode asks for.
void UIMenuGetGoods::Refresh() {
  Build();
  GoodsList->SetActive(false);
  GoodsDesc->SetActive(false);
  if (ShowPanel) ShowPanel->gameObject().SetActive(false);
  shownCard_ = nullptr;
  shownEquip_ = nullptr;
  for (auto& cell : Items)
    if (cell) cell->gameObject().SetActive(false);
  if (TxtTitle) TxtTitle->SetText(GameUtils::Localize(SeeMode(Mode) ? "Txt_GetGoods_Info" : "Txt_Pass_Congratulations"));

  if (InfoMode(Mode)) {
    if (Entries.empty()) {
      engine::log::Error("reward display: a description was asked for without a reward");
      return;
    }
    // A description covers the first entry alone. An owned piece is shown with its own data;
    // otherwise the card is looked up by number, and nothing opens if there is none.
    const GoodsEntry& first = Entries.front();
    if (first.Equip) ShowEquipDesc(*first.Equip);
    else if (const EquipCard* card = CardOf(first.Value)) ShowCardDesc(*card);
    return;
  }
  GoodsList->SetActive(true);
  // Cells 0 .. n-1 for several rewards, the centre cell for one; never fewer than eleven.
  EnsureCells(std::max(kMinCells, Entries.size()));
  const bool single = Entries.size() == 1;
  // Centres the row on 0: three entries sit at -120, 0 and 120, four at -180, -60, 60 and 180. The
  // empty case is handled apart because size() - 1 is unsigned and would wrap to a huge number.
  const float first = -0.5f * kPitch * static_cast<float>(Entries.empty() ? 0 : Entries.size() - 1);
  for (size_t i = 0; i < Entries.size(); ++i) {
    UIShowItemBase& cell = *Items[single ? kSingleCell : i];
    if (auto* rt = cell.gameObject().GetComponent<engine::RectTransform>())
      rt->SetAnchoredPosition({single ? 0.f : first + kPitch * static_cast<float>(i), 0.f});
    // The cell keeps this callback, so it holds a Ref and checks it on the click instead of
    // relying on the menu still being there.
    engine::Ref<UIMenuGetGoods> self = this;
    auto click = [self](UIShowItemBase& c) {
      if (UIMenuGetGoods* menu = self.get()) menu->OnClickItem(c);
    };
    const GoodsEntry& e = Entries[i];
    if (e.Equip) cell.ItemSetData(e.Equip, click);
    else cell.SetData(e.Kind, e.Value, click);
  }
}

// The piece comes first, then the card of a weapon or equipment reward. Rewards of other kinds
// have no description, so clicking them changes nothing.
void UIMenuGetGoods::OnClickItem(UIShowItemBase& cell) {
  if (cell.Equip) {
    ShowEquipDesc(*cell.Equip);
  } else if (cell.ItemType == RewardKind::Weapon || cell.ItemType == RewardKind::Equip) {
    if (const EquipCard* card = CardOf(cell.Value)) ShowCardDesc(*card);
  }
}

void UIMenuGetGoods::OnClickCloseGoodsDesc() {
  // In the info modes the description is all the menu shows, so closing it closes the menu.
  // Otherwise the row of cells is still there underneath.
  if (InfoMode(Mode)) {
    UIResponse_Close();
    return;
  }
  if (GoodsDesc) GoodsDesc->SetActive(false);
}

void UIMenuGetGoods::ShowEquipDesc(const EquipData& piece) {
  GoodsDesc->SetActive(true);
  // At most one of the two shown pointers is set. Neither owns what it points to, and Refresh
  // resets both before new content is shown.
  shownEquip_ = &piece;
  shownCard_ = nullptr;
  if (DescPanel) DescPanel->SetEquip(piece);
}

void UIMenuGetGoods::ShowCardDesc(const CardBase& card) {
  GoodsDesc->SetActive(true);
  shownCard_ = &card;
  shownEquip_ = nullptr;
  if (DescPanel) DescPanel->SetData(&card);
}
