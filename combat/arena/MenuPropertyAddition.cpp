/*
 * Fills and runs the upgrade panel with its tower, miner and home pages. SetPageType stores
 * whether a run is on and builds the page; the Show methods turn a level into a row's label,
 * value, next value and cost, and RowWidget supplies a reused widget whose callback leads to the
 * matching Buy method. A purchase takes run wood or profile gold, raises the level and redraws the
 * row. The static isGameRun picks both the levels read and the money spent, so it must be set
 * before rows are built. The red-dot checks read the same card prices as the tower rows.
 */
#include "combat/arena/MenuPropertyAddition.h"

#include <cmath>
#include <string>

#include "combat/arena/TowerLevels.h"
#include "combat/arena/WeaponStats.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "data/CurrentSettings.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/MenuId.h"
#include "framework/UIManagers.h"
#include "framework/UISelectButton.h"
#include "framework/UIPropertyItem.h"

namespace {

// Shared by the first three rows of every tower; the fourth row has its maximum per tower.
constexpr int kTowerRowMax = 10;
constexpr const char* kSeconds = "Txt_TowerGameUI_s";

// Value rounded to two decimals, halves to even, in single precision.
float Round2(float v) { return static_cast<float>(engine::math::RoundToInt(v * 100.f)) / 100.f; }

// A missing upgrade value counts as 0, so a card with a short list shows no gain instead of
// reading past the end.
float At(const std::vector<float>& v, size_t i) { return i < v.size() ? v[i] : 0.f; }
// The price at `i`, or none when the card has no such price.
const int* PriceAt(const WeaponCard& card, int i) {
  // The pointer leads into the card's own price list, so it is good only while that list stays
  // unchanged.
  return i >= 0 && static_cast<size_t>(i) < card.UpgradePrices.size() ? &card.UpgradePrices[static_cast<size_t>(i)] : nullptr;
}

std::shared_ptr<const RangedWeaponStats> StatsOf(const WeaponCard& card) {
  // The cast is unchecked: it relies on the Ranged kind asked for here matching the object
  // returned.
  return std::static_pointer_cast<const RangedWeaponStats>(WeaponStatsAssetOf(card.Stats, WeaponStats::Kind::Ranged));
}

// Dereferenced without a test, so the SaveManager must exist before this panel or a red-dot check
// is used.
SaveManager& Saves() { return *SaveManager::Instance(); }
int Golds() { return Saves().state.GoldsNumber; }
bool TowerUnlocked(size_t tower) {
  const auto& locks = Saves().state.WeaponLocks;
  // Despite the list's name, a number above 0 means unlocked. A tower beyond the end of the list
  // counts as locked.
  return tower < locks.size() && locks[tower] > 0;
}
const WeaponCard* TowerCard(size_t tower) {
  const GameData* db = GameData::Instance();
  // Null without game data, for an index past WeaponsList or for a number FindWeapon does not
  // know. A card from here therefore proves that GameData exists, which later code relies on.
  return db && tower < GameData::WeaponsList.size() ? db->FindWeapon(GameData::WeaponsList[tower]) : nullptr;
}
int RowMax(size_t tower, int row) {
  return row < 3 ? kTowerRowMax : MenuPropertyAddition::TowerSpecialMaxLevels[tower];
}
void GoldNotEnough(int cost) {
  // The hook, when set, takes over the whole message; without it the shortage is just logged.
  if (const auto& show = MenuPropertyAddition::hooks().showGoldNotEnough) show(cost);
  else engine::log::Info("not enough to pay {}", cost);
}

// One page row of the level tables: label, field, price field, maximum, unit.
template <typename Config>
struct TableRow {
  const char* label;
  // Plain function pointers, so the lambdas in the tables cannot capture anything.
  float (*value)(const Config&);
  int (*price)(const Config&);
  int maxLevel;
  const char* unit;
};

// A row's position is also its MinerProperty number: ShowMinerRows casts the index to read the
// level. Moving an entry would pair its label with another property's level, and there must be an
// entry for every index below kPropertyCount.
const std::array<TableRow<MinerConfig>, 6> kMinerRows = {{
    {"Txt_TowerGameUI_Collect", [](const MinerConfig& c) { return c.CollectTime; }, [](const MinerConfig& c) { return c.CollectPrice; }, 10, kSeconds},
    {"Txt_TowerGameUI_Lumber", [](const MinerConfig& c) { return static_cast<float>(c.WoodNum); }, [](const MinerConfig& c) { return c.WoodPrice; }, 8, ""},
    {"Txt_TowerGameUI_Miner", [](const MinerConfig& c) { return static_cast<float>(c.MinerNum); }, [](const MinerConfig& c) { return c.MinerPrice; }, 8, ""},
    {"Txt_TowerGameUI_Movement", [](const MinerConfig& c) { return c.MoveSpeed; }, [](const MinerConfig& c) { return c.MoveSpeedPrice; }, 8, ""},
    {"Txt_TowerGameUI_Resource", [](const MinerConfig& c) { return c.AddNum; }, [](const MinerConfig& c) { return c.AddNumPrice; }, 8, ""},
    {"Txt_TowerGameUI_Ignoring", [](const MinerConfig& c) { return c.IgnoreEnemy ? 1.f : 0.f; }, [](const MinerConfig& c) { return c.IgnorePrice; }, 1, ""},
}};
// The position here is the HomeProperty number, under the same rule as the miner table.
const std::array<TableRow<HomeConfig>, 6> kHomeRows = {{
    {"Txt_TowerGameUI_Health", [](const HomeConfig& c) { return static_cast<float>(c.HP); }, [](const HomeConfig& c) { return c.HPPrice; }, 10, ""},
    {"Txt_TowerGameUI_Auto", [](const HomeConfig& c) { return c.AddHP; }, [](const HomeConfig& c) { return c.AddHPPrice; }, 10, ""},
    {"Txt_TowerGameUI_Treasures", [](const HomeConfig& c) { return static_cast<float>(c.PropNum); }, [](const HomeConfig& c) { return c.PropPrice; }, 3, ""},
    {"Txt_TowerGameUI_RateCoins", [](const HomeConfig& c) { return c.GoldRate; }, [](const HomeConfig& c) { return c.GoldRatePrice; }, 5, ""},
    {"Txt_TowerGameUI_Skip", [](const HomeConfig& c) { return static_cast<float>(c.SkipWave); }, [](const HomeConfig& c) { return c.SkipWavePrice; }, 10, ""},
    {"Txt_TowerGameUI_Refresh", [](const HomeConfig& c) { return c.WaitEnemy; }, [](const HomeConfig& c) { return c.WaitEnemyPrice; }, 6, kSeconds},
}};

// A table row at `level`: the value now, and the next value and price when the next entry exists.
template <typename Config>
PropertyRowData TableRowData(const TableRow<Config>& row, int level, const Config* cur, const Config* next) {
  PropertyRowData d;
  d.Label = GameUtils::Localize(row.label);
  d.Level = level;
  d.MaxLevel = row.maxLevel;
  // An empty unit is skipped rather than looked up as a text key.
  if (*row.unit) d.Unit = GameUtils::Localize(row.unit);
  // Stands in when the level has no configuration, so the row still shows the type's default
  // value.
  static const Config defaults{};
  d.Value = row.value(cur ? *cur : defaults);
  if (next && level < d.MaxLevel) {
    d.NextValue = row.value(*next);
    // The price of a step is kept with the level it starts from: going from level 3 to 4 costs
    // what the entry of level 3 says, while the next value comes from the entry of level 4.
    d.Cost = row.price(cur ? *cur : defaults);
  }
  return d;
}

}  // namespace

MenuPropertyAddition::Hooks& MenuPropertyAddition::hooks() {
  // Made on the first call and shared by all callers, so a hook can be set before a panel exists.
  static Hooks h;
  return h;
}

// --- rows ---

PropertyRowData MenuPropertyAddition::ShowTowerStats(int row, const WeaponCard& card, const std::array<int, 4>* levels) const {
  const GameData* db = GameData::Instance();
  std::array<int, 4> own{};
  if (!levels) {
    const WeaponCard* selected = SelectedCard();
    // The levels come from the selected tower when there is one, while the values and prices below
    // come from `card`. The last argument is 0 for the levels of the run and 1 for the saved ones.
    own = db ? db->GetWeaponLevels(selected ? selected->CardNumber : card.CardNumber, isGameRun ? 0 : 1) : own;
    levels = &own;
  }
  PropertyRowData d;
  // A row outside 0 to 3 gives an untouched PropertyRowData.
  if (row < 0 || row > 3) return d;
  d.Level = (*levels)[static_cast<size_t>(row)];
  const std::vector<float>& u = card.UpgradeValues;
  const auto stats = StatsOf(card);
  // Declared in this scope because `s` may refer to it until the function returns; a card without
  // ranged stats then shows the default ones.
  const RangedWeaponStats fallback;
  const RangedWeaponStats& s = stats ? *stats : fallback;
  const float level = static_cast<float>(d.Level);
  // With no tower selected the index is -1, which becomes 0 so that it can be used as an array
  // index.
  const size_t tower = static_cast<size_t>(std::max(0, SelectedTower));
  switch (row) {
    case 0:
      d.Label = GameUtils::Localize("Txt_TowerGameUI_Replacement");
      d.Unit = GameUtils::Localize(kSeconds);
      d.MaxLevel = kTowerRowMax;
      // Stats count the cooldown in sixtieths of a second. With coolDown 120, an upgrade value of
      // 6 and level 5 the row shows (120 - 30) / 60 = 1.5 s, and the next level 1.4 s.
      d.Value = Round2((static_cast<float>(s.coolDown) - At(u, 0) * level) / 60.f);
      if (d.Level < d.MaxLevel) d.NextValue = Round2(d.Value - At(u, 0) / 60.f);
      break;
    case 1:
      d.Label = GameUtils::Localize("Txt_TowerGameUI_Damage");
      d.MaxLevel = kTowerRowMax;
      // Damage grows in a straight line: base 10 with an upgrade value of 3 shows 16 at level 2
      // and 19 as the next value.
      d.Value = At(u, 1) * level + static_cast<float>(s.damage);
      if (d.Level < d.MaxLevel) d.NextValue = d.Value + At(u, 1);
      break;
    case 2:
      d.Label = GameUtils::Localize("Txt_TowerGameUI_Range");
      d.MaxLevel = kTowerRowMax;
      d.Value = At(u, 2) * level + static_cast<float>(s.maxRange);
      if (d.Level < d.MaxLevel) d.NextValue = d.Value + At(u, 2);
      break;
    default: {
      // The index is held to the last entry, so a selection past the table cannot read outside it.
      d.MaxLevel = TowerSpecialMaxLevels[std::min(tower, TowerSpecialMaxLevels.size() - 1)];
      const float u3 = At(u, 3);
      const char* label = nullptr;
      float value = 0.f;
      bool down = false;
      // The fourth row upgrades a different stat depending on the weapon. A new tower weapon needs
      // its card number here, or its row stays without label, value and price.
      switch (card.CardNumber) {
        case 20069:
          label = "Txt_TowerGameUI_Replacement";
          d.Unit = GameUtils::Localize(kSeconds);
          value = s.AdditionalCooldownMultiplier - u3 * level;
          // This stat shrinks with the level, so the next value is reached by subtracting; the
          // other groups add.
          down = true;
          break;
        case 20048: case 20044: case 20062: case 20001:
          label = "Txt_TowerGameUI_Rebound";
          value = u3 * level + static_cast<float>(s.Bounce);
          break;
        case 20056: case 20016: case 20009: case 20024: case 20028:
          label = "Txt_TowerGameUI_Pe";
          value = u3 * level + static_cast<float>(s.Piercing);
          break;
        case 20005:
          label = "Txt_TowerGameUI_Splitte";
          value = u3 * level + static_cast<float>(s.NbProjectiles);
          break;
        case 20026:
          label = "Txt_TowerGameUI_Explosion";
          // No base stat is added here, so level 0 shows 0.
          value = u3 * level;
          break;
        default: return d;  // not a tower weapon: only its level
      }
      d.Label = GameUtils::Localize(label);
      d.Value = value;
      if (d.Level < d.MaxLevel) d.NextValue = down ? value - u3 : value + u3;
      break;
    }
  }
  if (d.Level < d.MaxLevel) {
    // Prices lie in blocks of four, one block per level and one place per row: level 2 of row 1
    // reads index 2 * 4 + 1 = 9. The price belongs to the step from the current level to the next.
    if (const int* price = PriceAt(card, d.Level * 4 + row)) d.Cost = *price;
    else d.NextValue = 0.f;  // no price: nothing to sell
  }
  return d;
}

PropertyRowData MenuPropertyAddition::ShowMinerRows(int row) {
  if (row < 0 || row >= TowerLevels::kPropertyCount) return {};
  // The level is the run's own in a run and the saved one outside it; the same choice is made for
  // the home rows.
  const int level = TowerLevels::MinerLevel(static_cast<MinerProperty>(row), isGameRun ? 0 : 1);
  return TableRowData(kMinerRows[static_cast<size_t>(row)], level, TowerLevels::MinerAt(level),
                      TowerLevels::MinerAt(level + 1));
}

PropertyRowData MenuPropertyAddition::ShowHomeRows(int row) {
  if (row < 0 || row >= TowerLevels::kPropertyCount) return {};
  const int level = TowerLevels::HomeLevel(static_cast<HomeProperty>(row), isGameRun ? 0 : 1);
  return TableRowData(kHomeRows[static_cast<size_t>(row)], level, TowerLevels::HomeAt(level), TowerLevels::HomeAt(level + 1));
}

// --- pages ---

void MenuPropertyAddition::HideRows() {
  for (UIPropertyItem* row : PropertyRows)
    if (row) row->gameObject().SetActive(false);
}

UIPropertyItem& MenuPropertyAddition::RowWidget(size_t index) {
  // Widgets are kept and reused between pages, so a page first hides them all and then asks for
  // the ones it needs, which are shown again here.
  if (index < PropertyRows.size() && PropertyRows[index]) {
    PropertyRows[index]->gameObject().SetActive(true);
    return *PropertyRows[index];
  }
  UIPropertyItem& row = UIPropertyItem::Create(PropertyItemParent);
  // A new widget goes to the end, so a page must ask for its rows in rising order from 0 for index
  // and position to agree. The buy methods find their row by that position.
  PropertyRows.push_back(&row);
  return row;
}

void MenuPropertyAddition::SetPageType(int page, bool gameRun, int towerNumber) {
  // Comes first because the level lookups below read this flag.
  isGameRun = gameRun;
  // Installed once, if nobody has set it. The lambda reads the static flag when called, so it
  // follows later changes of the mode.
  if (!UIPropertyItem::isGameRun) UIPropertyItem::isGameRun = [] { return isGameRun; };
  // Done before any row is built, so the rows show levels after clamping.
  TowerLevels::ClampSavedLevels();
  if (TowerSelectPanel) TowerSelectPanel->SetActive(page == 1);
  if (PropertyItemParent) PropertyItemParent->gameObject().SetActive(true);
  if (ParentPanel) ParentPanel->SetAnchoredPosition({0.f, gameRun ? 468.f : 568.f});
  // Page 3 is the home, 2 the miner and 1 the towers. Another number leaves after the panel has
  // been placed, with the rows as they were.
  if (page == 3) return BuildHomePage();
  if (page == 2) return BuildMinerPage();
  if (page != 1) return;
  for (size_t i = 0; i < TowerBtns.size(); ++i)
    if (TowerBtns[i] && (!gameRun || TowerUnlocked(i))) TowerBtns[i]->gameObject().SetActive(true);
  SelectTower(towerNumber);
  CheckWeaponRedPoint(gameRun);
}

void MenuPropertyAddition::BuildHomePage() {
  // The tower page uses four widgets and this one kPropertyCount, so leftovers of another page
  // must be hidden first.
  HideRows();
  for (int r = 0; r < TowerLevels::kPropertyCount; ++r)
    RowWidget(static_cast<size_t>(r)).SetProperty(ShowHomeRows(r), [this, r](int cost) { BuyHomeLevelAction(r, cost); });
}

void MenuPropertyAddition::BuildMinerPage() {
  // Each callback below copies `r`, so a click still names its own row after the loop has ended.
  // It also holds `this`, so the menu must outlive the callbacks.
  HideRows();
  for (int r = 0; r < TowerLevels::kPropertyCount; ++r)
    RowWidget(static_cast<size_t>(r)).SetProperty(ShowMinerRows(r), [this, r](int cost) { BuyMinerLevelAction(r, cost); });
}

void MenuPropertyAddition::OnClickTower(int towerNumber) { SelectTower(towerNumber); }

const WeaponCard* MenuPropertyAddition::SelectedCard() const {
  // Null while nothing is selected, which callers must test.
  return SelectedTower >= 0 ? TowerCard(static_cast<size_t>(SelectedTower)) : nullptr;
}

void MenuPropertyAddition::SelectTower(int towerNumber) {
  // Towers are numbered from 1 outside and from 0 inside: tower 3 becomes SelectedTower 2. A wrong
  // number is logged and the former selection stays.
  if (towerNumber < 1 || towerNumber > kTowerCount) {
    engine::log::Error("tower panel: there is no tower {}", towerNumber);
    return;
  }
  SelectedTower = towerNumber - 1;
  for (size_t i = 0; i < TowerBtns.size(); ++i)
    if (TowerBtns[i]) TowerBtns[i]->SetState(static_cast<int>(i) == SelectedTower ? 1 : 0);
  const WeaponCard* card = SelectedCard();
  // Hidden before the card is tested, so a tower without a card does not keep showing the rows of
  // the one before.
  HideRows();
  if (!card) {
    engine::log::Error("tower panel: tower {} has no weapon card {}", towerNumber, GameData::WeaponsList[static_cast<size_t>(SelectedTower)]);
    return;
  }
  const GameData* db = GameData::Instance();
  // `db` needs no test, as a card was found through it. These are the saved levels, read even
  // during a run.
  const std::array<int, 4> saved = db->GetWeaponLevels(card->CardNumber, 1);
  const bool locked = !TowerUnlocked(static_cast<size_t>(SelectedTower));
  if (unlockTowerPanel) unlockTowerPanel->SetActive(locked);
  if (locked && unlockTowerCost) unlockTowerCost->SetText(std::to_string(card->BaseWeaponPrice));
  // The unlock panel and the rows exclude each other: a locked tower shows its price, an unlocked
  // one its four rows. The rows are filled in either case, so they are ready once the tower is
  // bought.
  if (PropertyItemParent) PropertyItemParent->gameObject().SetActive(!locked);
  for (int r = 0; r < 4; ++r) {
    UIPropertyItem& row = RowWidget(static_cast<size_t>(r));
    // In a run the widget gets two sets of data, the saved levels here and the run's levels in the
    // next call.
    if (isGameRun) row.SetSaveParam(ShowTowerStats(r, *card, &saved));
    row.SetProperty(ShowTowerStats(r, *card, nullptr), [this, r](int cost) { BuyWeaponLevelAction(r, cost); });
  }
}

// --- buying ---

void MenuPropertyAddition::BuyWeaponLevelAction(int row, int cost) {
  const WeaponCard* card = SelectedCard();
  if (!card || row < 0 || row > 3 || static_cast<size_t>(row) >= PropertyRows.size()) return;
  // Worked out anew at the click, so levels gained since the row was drawn count. A row at its
  // maximum or without a price is refused before any money is taken.
  const PropertyRowData current = ShowTowerStats(row, *card, nullptr);
  if (current.Level >= current.MaxLevel || !PriceAt(*card, current.Level * 4 + row)) {
    engine::log::Warn("tower {} row {}: level {} has no next level to sell", card->CardNumber, row, current.Level);
    return;
  }
  if (isGameRun) {
    PlayerRunData* mine = PlayerRunData::Mine();
    if (!mine || mine->Wood < static_cast<float>(cost)) return;  // short of wood: nothing happens
    mine->AddWood(static_cast<float>(-cost));
    mine->AddWeaponLevel(row, card->CardNumber);
    // Raised after the level has been added, so a listener that reads the levels finds the new
    // one.
    RunEvents::RaiseStatChanged(*mine, StatKey{}, 0);
  } else {
    if (Golds() < cost) return GoldNotEnough(cost);
    // Outside a run the price is taken from the profile's gold and the level goes into the save,
    // not into the run data.
    CurrentSettings::Instance()->UpdateGolds(-cost);
    Saves().AddWeaponLevel(row, card->CardNumber);
  }
  // Drawn from the levels just changed, so it shows the new value and the price of the step after
  // it.
  PropertyRows[static_cast<size_t>(row)]->SetProperty(ShowTowerStats(row, *card, nullptr));
}

namespace {
// One level of a miner or home row: sold only below its maximum and when the next configuration
// exists; paid in run wood or profile gold.
template <typename Config>
bool BuyTableLevel(const PropertyRowData& d, const Config* next, const char* what, int row, int cost,
                   void (PlayerRunData::*runAdd)(int), void (SaveManager::*saveAdd)(int32_t)) {
  // `next` is the configuration one level up, looked up by the caller. Without it there is nothing
  // to buy, even below the maximum.
  if (d.Level >= d.MaxLevel || !next) {
    engine::log::Warn("{} row {}: level {} has no next level to sell", what, row, d.Level);
    return false;
  }
  if (MenuPropertyAddition::isGameRun) {
    PlayerRunData* mine = PlayerRunData::Mine();
    // Wood is a float and is compared without rounding: 49.5 does not pay a cost of 50. A missing
    // player is treated like a shortage.
    if (!mine || mine->Wood < static_cast<float>(cost)) {
      GoldNotEnough(cost);
      return false;
    }
    mine->AddWood(static_cast<float>(-cost));
    (mine->*runAdd)(row);
  } else {
    if (Golds() < cost) {
      GoldNotEnough(cost);
      return false;
    }
    CurrentSettings::Instance()->UpdateGolds(-cost);
    (Saves().*saveAdd)(row);
  }
  return true;
}
}  // namespace

void MenuPropertyAddition::BuyMinerLevelAction(int row, int cost) {
  const PropertyRowData d = ShowMinerRows(row);
  // The two member pointers choose where the level is added, in the run or in the save, so miner
  // and home can share the same payment code. A false result means nothing was paid and the row
  // needs no redraw.
  if (!BuyTableLevel(d, TowerLevels::MinerAt(d.Level + 1), "miner", row, cost, &PlayerRunData::AddMinerLevel,
                     &SaveManager::AddMinerLevel))
    return;
  if (static_cast<size_t>(row) < PropertyRows.size()) PropertyRows[static_cast<size_t>(row)]->SetProperty(ShowMinerRows(row));
}

void MenuPropertyAddition::BuyHomeLevelAction(int row, int cost) {
  // The level found here also selects the next configuration, so the check and the purchase speak
  // of the same step.
  const PropertyRowData d = ShowHomeRows(row);
  if (!BuyTableLevel(d, TowerLevels::HomeAt(d.Level + 1), "home", row, cost, &PlayerRunData::AddHomeLevel,
                     &SaveManager::AddHomeLevel))
    return;
  if (static_cast<size_t>(row) < PropertyRows.size()) PropertyRows[static_cast<size_t>(row)]->SetProperty(ShowHomeRows(row));
}

void MenuPropertyAddition::OnClickBuyTower() {
  const WeaponCard* card = SelectedCard();
  if (!card) return;
  const int price = card->BaseWeaponPrice;
  // Unlocking a tower costs profile gold in both modes; wood is not used here, unlike for the
  // levels.
  if (Golds() < price) return GoldNotEnough(price);
  CurrentSettings::Instance()->UpdateGolds(-price);
  Saves().SetWeaponUnLock(card->CardNumber);
  if (unlockTowerPanel) unlockTowerPanel->SetActive(false);
  // Showing the parent is enough, since SelectTower has already filled the rows of this tower.
  if (PropertyItemParent) PropertyItemParent->gameObject().SetActive(true);
}

// --- red dots ---

bool MenuPropertyAddition::TowerHasOffer(size_t tower, int money, bool gameRun) {
  const WeaponCard* card = TowerCard(tower);
  if (!card) return false;
  // For a locked tower the offer is the tower itself, so its level prices are not looked at.
  if (!TowerUnlocked(tower)) return money >= card->BaseWeaponPrice;
  const std::array<int, 4> levels = GameData::Instance()->GetWeaponLevels(card->CardNumber, gameRun ? 0 : 1);
  for (int j = 0; j < 4; ++j) {
    const int l = levels[static_cast<size_t>(j)];
    // A finished row has nothing to sell, but the other rows may, so the search goes on.
    if (l >= RowMax(tower, j)) continue;
    // Same layout as in ShowTowerStats: row 2 at level 3 reads index 14. One affordable row is
    // enough.
    const int* price = PriceAt(*card, l * 4 + j);
    if (price && money >= *price) return true;
  }
  return false;
}

namespace {
int Money(bool gameRun) {
  if (!gameRun) return Golds();
  const PlayerRunData* mine = PlayerRunData::Mine();
  // Cut down to whole wood: 49.9 counts as 49, so no dot promises a level costing 50. Without a
  // player there is no money.
  return mine ? engine::math::TruncToInt(mine->Wood) : 0;
}
}  // namespace

void MenuPropertyAddition::CheckWeaponRedPoint(bool gameRun) {
  // All dots go off first, so one lit by an earlier check disappears when its offer is gone.
  for (engine::GameObject* dot : TowerTips)
    if (dot) dot->SetActive(false);
  const int money = Money(gameRun);
  for (size_t i = 0; i < TowerTips.size(); ++i)
    if (TowerTips[i] && TowerHasOffer(i, money, gameRun)) TowerTips[i]->SetActive(true);
}

void MenuPropertyAddition::CheckRedPoint(engine::GameObject* redDot, bool gameRun) {
  // A null dot is allowed: the call then just refreshes the dots of the panel itself.
  if (redDot) redDot->SetActive(false);
  const int money = Money(gameRun);
  for (size_t i = 0; i < static_cast<size_t>(kTowerCount); ++i) {
    if (!TowerHasOffer(i, money, gameRun)) continue;
    if (redDot) redDot->SetActive(true);
    // The dot is already lit at this point and nothing later in the loop turns it off, so stopping
    // here does not change the result.
    if (!TowerUnlocked(i)) break;
  }
  if (UIManagers* menus = UIManagers::Instance())
    if (auto* panel = menus->GetMenu<MenuPropertyAddition>(MenuId::MenuPropertyAddition)) panel->CheckWeaponRedPoint(gameRun);
}

// --- template ---

void MenuPropertyAddition::Install() {
  // The key is the menu id's name with ".prefab" added; a lookup under another name will not find
  // this template.
  engine::UITemplates::Register(std::string(MenuIdName(MenuId::MenuPropertyAddition)) + ".prefab", &BuildTemplate);
}

void MenuPropertyAddition::BuildTemplate(engine::GameObject& root) {
  auto& rootRect = engine::RectTransform::Of(root);
  rootRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rootRect.SetSizeDelta({0.f, 0.f});
  // Added before the children are made, because their pointers are stored in its fields and their
  // buttons call it.
  auto& menu = root.AddComponent<MenuPropertyAddition>();
  menu.MenuID = MenuId::MenuPropertyAddition;
  auto& wrapper = engine::RectTransform::Create("Wrapper", &rootRect.transform());
  // Anchored to the middle of the bottom edge. SetPageType sets the height later, 468 in a run and
  // 568 outside.
  wrapper.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
  wrapper.SetSizeDelta({680.f, 900.f});
  wrapper.gameObject().AddComponent<engine::UIImage>().SetColor({0.1f, 0.1f, 0.12f, 0.95f});
  menu.ParentPanel = &wrapper;

  auto& bar = engine::RectTransform::Create("TowerSelectPanel", &wrapper.transform());
  bar.SetAnchoredPosition({0.f, 380.f});
  bar.SetSizeDelta({660.f, 110.f});
  menu.TowerSelectPanel = &bar.gameObject();
  for (int i = 0; i < kTowerCount; ++i) {
    auto& b = engine::RectTransform::Create("Tower" + std::to_string(i + 1), &bar.transform());
    b.SetSizeDelta({50.f, 50.f});
    // Steps of 55 with buttons 50 wide leave gaps of 5: tower 1 sits at x = -302, tower 2 at -247.
    b.SetAnchoredPosition({-302.f + 55.f * static_cast<float>(i), 0.f});
    auto& select = b.gameObject().AddComponent<UISelectButton>();
    select.bg = &b.gameObject().AddComponent<engine::UIImage>();
    select.colorBg = {{0.3f, 0.3f, 0.3f, 1.f}, {0.9f, 0.7f, 0.2f, 1.f}};
    auto& button = b.gameObject().AddComponent<engine::Button>();
    // A copy made per button and counted from 1, as SelectTower expects; the lambda keeps the
    // value after the loop moves on.
    const int number = i + 1;
    button.onClick() += engine::Delegate<>::Lambda(&menu, &kTowerKeys[static_cast<size_t>(i)],
                                                    [&menu, number] { menu.OnClickTower(number); }, &menu);
    auto& tip = engine::RectTransform::Create("RedPoint", &b.transform());
    tip.SetSizeDelta({12.f, 12.f});
    tip.SetAnchoredPosition({20.f, 20.f});
    tip.gameObject().AddComponent<engine::UIImage>().SetColor(engine::Color::Red());
    // Hidden until CheckWeaponRedPoint finds an offer for this tower.
    tip.gameObject().SetActive(false);
    menu.TowerBtns[static_cast<size_t>(i)] = &select;
    menu.TowerTips[static_cast<size_t>(i)] = &tip.gameObject();
  }

  auto& rows = engine::RectTransform::Create("Properties", &wrapper.transform());
  rows.SetSizeDelta({620.f, 420.f});
  // The rows are created later by RowWidget, which gives them no position; the layout group stacks
  // them.
  rows.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  menu.PropertyItemParent = &rows.transform();

  auto& unlock = engine::RectTransform::Create("UnlockTower", &wrapper.transform());
  unlock.SetSizeDelta({300.f, 90.f});
  unlock.gameObject().AddComponent<engine::UIImage>();
  unlock.gameObject().AddComponent<engine::Button>().onClick() +=
      engine::Delegate<>::Bind<&MenuPropertyAddition::OnClickBuyTower>(&menu);
  auto& cost = engine::RectTransform::Create("Cost", &unlock.transform());
  menu.unlockTowerCost = &cost.gameObject().AddComponent<engine::Text>();
  menu.unlockTowerPanel = &unlock.gameObject();
  // Starts hidden; SelectTower shows it when the chosen tower is locked.
  unlock.gameObject().SetActive(false);
}
