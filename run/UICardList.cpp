/*
 * Builds the grids and the cell template in code, then turns cards into cells. Start hides the
 * template, starts the routine that works through the cards already owned and subscribes to the
 * card event; both routes end in OnCardChanged, which alone decides between a new cell, a higher
 * count or a removal. NewCell clones the template and rewires the clone. The pending lists are
 * shared by the routine and OnCardChanged, so a weapon can be struck off before its turn comes.
 */
#include "run/UICardList.h"

#include <string>

#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "data/CardBase.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextWarmUp.h"
#include "engine/ui/UIImage.h"
#include "run/UIArea.h"

namespace {

// Only the address matters: together with `this` it names the subscription, so Start and OnDestroy
// must pass the same pair.
const char kCardChangedKey = 0;

// `min` and `max` are fractions of the cell, so the text keeps its place at another cell size. It
// takes no raycasts, which leaves the pointer to the cell behind it.
engine::Text& CellText(engine::Transform& cell, const char* name, engine::Vec2 min, engine::Vec2 max,
                       engine::TextAnchor anchor) {
  engine::Text& text = ui::Area(cell, name, min, max).gameObject().AddComponent<engine::Text>();
  text.SetFontSize(20.f);
  text.SetColor(engine::Color::White());
  text.SetAlignment(anchor);
  text.SetRaycastTarget(false);
  return text;
}

engine::Transform& Grid(engine::Transform& parent, const char* name) {
  engine::RectTransform& area = ui::Area(parent, name, {0.f, 0.f}, {1.f, 1.f});
  auto& grid = area.gameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize({UICardList::kCellSize, UICardList::kCellSize});
  grid.SetSpacing({UICardList::kCellSpacing, UICardList::kCellSpacing});
  return area.transform();
}

// Gives null when the child or its component is missing, so a cell's part pointers need a test
// before use.
template <typename T>
T* Part(engine::GameObject& cell, const char* name) {
  engine::Transform* t = cell.transform().Find(name);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

// The background image sits on the root, where NewCell looks for it, and the other parts are named
// children. The icon spans 0.12 to 0.88 of the cell, about 73 of 96 units.
UIItemBase& UICardList::CreateCellTemplate(engine::Transform& parent) {
  engine::RectTransform& rt = engine::RectTransform::Create("ItemTemplate", &parent);
  rt.SetSizeDelta({kCellSize, kCellSize});
  engine::GameObject& object = rt.gameObject();
  // The tier background stands in for its art until the tier sprites load.
  object.AddComponent<engine::UIImage>().SetColor({0.29f, 0.35f, 0.47f, 1.f});
  UIItemBase& cell = object.AddComponent<UIItemBase>();
  engine::UIImage& icon = ui::Area(rt.transform(), "Icon", {0.12f, 0.12f}, {0.88f, 0.88f}).gameObject().AddComponent<engine::UIImage>();
  icon.SetRaycastTarget(false);
  cell.Icon = &icon;
  cell.LevelUpText = &CellText(rt.transform(), "Level", {0.f, 0.f}, {1.f, 0.3f}, engine::TextAnchor::LowerLeft);
  cell.CountText = &CellText(rt.transform(), "Count", {0.f, 0.7f}, {1.f, 1.f}, engine::TextAnchor::UpperRight);
  return cell;
}

// The click and press handlers are left empty here. The caller sets them before the first card is
// listed, since NewCell hands them over as it makes each cell.
UICardList& UICardList::Create(engine::Transform& host, engine::Transform& propArea, engine::Transform& weaponArea) {
  UICardList& list = host.gameObject().AddComponent<UICardList>();
  list.PropItemParent = &Grid(propArea, "PropItems");
  list.WeaponItemParent = &Grid(weaponArea, "WeaponItems");
  list.ItemTemplate = &CreateCellTemplate(host);
  return list;
}

// WeaponItemParent stays empty, and that is what makes OnCardChanged pass over weapon cards in a
// strip.
UICardList& UICardList::CreatePropStrip(engine::Transform& host, engine::Transform& propArea, float cellSize) {
  UICardList& list = host.gameObject().AddComponent<UICardList>();
  engine::Transform& strip = Grid(propArea, "PropItems");
  if (auto* grid = strip.gameObject().GetComponent<engine::GridLayoutGroup>()) {
    grid->SetCellSize({cellSize, cellSize});
    grid->SetSpacing({kCellSpacing * 0.5f, kCellSpacing * 0.5f});
  }
  list.PropItemParent = &strip;
  list.ListCharacters = false;
  UIItemBase& cell = CreateCellTemplate(host);
  // An item has no upgrade level to show.
  if (cell.LevelUpText) cell.LevelUpText->gameObject().SetActive(false);
  list.ItemTemplate = &cell;
  return list;
}

void UICardList::Start() {
  m_WeaponItemList.clear();
  if (UIItemBase* item = ItemTemplate.get()) {
    if (item->CountText) item->CountText->SetText("");
    item->gameObject().SetActive(false);
  } else {
    engine::log::Error("card list {}: no cell template; no card is listed", gameObject().name());
  }
  StartRoutine(BuildRoutine());
  RunEvents::CardChanged += RunEvents::CardChangedEvent::DelegateType::Lambda(
      this, &kCardChangedKey, [this](CardBase* card, bool added) { OnCardChanged(card, added); }, this);
  subscribed_ = true;
}

void UICardList::OnDestroy() {
  // A list destroyed before its Start has no subscription to take back.
  if (!subscribed_) return;
  RunEvents::CardChanged -= RunEvents::CardChangedEvent::DelegateType::Lambda(this, &kCardChangedKey, [](CardBase*, bool) {});
  subscribed_ = false;
}

engine::Routine UICardList::BuildRoutine() {
  // The cards owned now; those gained from here on arrive by the event (a copy taken later would
  // list them twice).
  const PlayerRunData* data = PlayerRunData::Mine();
  if (!data) {
    engine::log::Warn("card list {}: no local run data; only cards gained from now on are listed", gameObject().name());
    co_return;
  }
  // Kept in members rather than locals so that OnCardChanged can drop a weapon that is removed
  // while it still waits.
  pendingItems_ = data->Items;
  pendingWeapons_.assign(data->Weapons.begin(), data->Weapons.end());
  co_await engine::NextFrame{};
  while (!pendingItems_.empty()) {
    CardBase* card = pendingItems_.front();
    pendingItems_.erase(pendingItems_.begin());
    OnCardChanged(card, true);
    co_await engine::NextFrame{};
  }
  while (!pendingWeapons_.empty()) {
    CardBase* card = pendingWeapons_.front();
    // Taken off the list before it is shown, so one copy is never both pending and in a cell.
    pendingWeapons_.erase(pendingWeapons_.begin());
    OnCardChanged(card, true);
    co_await engine::NextFrame{};
  }
}

// Returns null without a template or when the clone has no UIItemBase; callers then record nothing
// for the card.
UIItemBase* UICardList::NewCell(engine::Transform& parent, CardBase* card) {
  UIItemBase* item = ItemTemplate.get();
  if (!item) return nullptr;
  engine::GameObject& object = engine::Instantiate(item->gameObject(), &parent);
  object.SetName(item->gameObject().name() + "_" + std::to_string(card->CardNumber));
  UIItemBase* cell = object.GetComponent<UIItemBase>();
  if (!cell) {
    engine::log::Error("card list {}: the cell template lost its cell when copied", gameObject().name());
    engine::Destroy(&object);
    return nullptr;
  }
  // A copy still points at the template's parts: give it its own.
  cell->Icon = Part<engine::UIImage>(object, "Icon");
  cell->CountText = Part<engine::Text>(object, "Count");
  cell->LevelUpText = Part<engine::Text>(object, "Level");
  cell->BackgroundImage = object.GetComponent<engine::UIImage>();
  cell->ItemSetData(card, OnItemClick);
  if (OnItemPress) cell->SetOnPointCallBack(OnItemPress);
  return cell;
}

void UICardList::OnCardChanged(CardBase* card, bool added) {
  if (!card) return;
  if (!added) {
    // Searches in order of gain, so the oldest cell with this number goes. With one copy listed
    // and a second pending, the listed one is removed and the pending one still appears later,
    // leaving one cell. The cell pointer is read before the erase, which invalidates `it`.
    for (auto it = m_WeaponItemList.begin(); it != m_WeaponItemList.end(); ++it) {
      UIItemBase* cell = it->get();
      if (cell && cell->propertyBase() && cell->propertyBase()->CardNumber == card->CardNumber) {
        m_WeaponItemList.erase(it);
        engine::Destroy(&cell->gameObject());
        return;
      }
    }
    // A weapon removed before the list reached it is not listed at all.
    for (auto it = pendingWeapons_.begin(); it != pendingWeapons_.end(); ++it) {
      if ((*it)->CardNumber == card->CardNumber) {
        pendingWeapons_.erase(it);
        return;
      }
    }
    return;
  }
  switch (card->kind()) {
    case CardKind::Prop: {
      if (!PropItemParent) return;
      if (auto it = PropItems.find(card->CardNumber); it != PropItems.end() && it->second) {
        // The first copy stored 1 and shows no count, so the second makes it 2 and writes "X2",
        // the third "X3".
        const int count = ++PropCounts[card->CardNumber];
        UIItemBase& cell = *it->second;
        cell.ItemSetData(card, OnItemClick);
        if (cell.CountText) {
          cell.CountText->SetText("X" + std::to_string(count));
          // Laid out now, where the copy is taken (a choice or the shop), not in the next wave's
          // first frame: a new count's width is shaped once, here.
          engine::WarmUpText(*cell.CountText, cell.CountText->text());
        }
        return;
      }
      if (UIItemBase* cell = NewCell(*PropItemParent, card)) {
        // Stored only once the cell exists, so after a failed clone the next copy of this number
        // tries again.
        PropItems[card->CardNumber] = cell;
        PropCounts[card->CardNumber] = 1;
      }
      return;
    }
    case CardKind::Weapon: {
      if (!WeaponItemParent) return;
      if (UIItemBase* cell = NewCell(*WeaponItemParent, card)) {
        // Screen order and list order run opposite ways: weapons gained as A, B, C stand as C, B,
        // A in the grid but as A, B, C in m_WeaponItemList.
        cell->transform().SetAsFirstSibling();
        m_WeaponItemList.emplace_back(cell);
      }
      return;
    }
    case CardKind::Character: {
      // Character cells share the prop grid but stay out of PropItems, so they are never counted
      // or merged.
      if (!ListCharacters || !PropItemParent) return;
      if (UIItemBase* cell = NewCell(*PropItemParent, card)) characterItems_.emplace_back(cell);
      return;
    }
    default:
      return;  // level-up cards and equipment are not listed
  }
}
