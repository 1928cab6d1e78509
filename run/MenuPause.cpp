/*
 * Fills the pause overlay from the live run data and carries out its exits. The template readers
 * attach the menu and store the places its cells go; Init then rebuilds the equipment, diamond and
 * item cells from PlayerRunData::Mine(). Cells outlive an opening, so the Show methods hide the
 * old ones first and reuse them by index. A tap passes that index back, into DroppedEquips for
 * equipment and into ItemCounts for items. Leaving and the restart outside single play meet in
 * LeaveRun, where left_ lets one claim through per opening; the single play restart claims
 * nothing.
 */
#include "run/MenuPause.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "combat/units/PlayerRunData.h"
#include "data/CardBase.h"
#include "data/CharacterCard.h"
#include "data/DifficultyCard.h"
#include "data/EquipData.h"
#include "data/GameData.h"
#include "data/RandomSource.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/MatchSettings.h"
#include "framework/MenuTemplateParts.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/ToastKind.h"
#include "framework/UIManagers.h"
#include "platform/AnalyticsLog.h"
#include "run/GameManager.h"
#include "run/ItemStatsPanel.h"
#include "run/MenuGameOver.h"
#include "run/RewardCell.h"
#include "run/RunLaunch.h"

namespace {

using json = nlohmann::json;

constexpr int kRowCells = 5;  // cells per row of the item grid

void ReadMenu(engine::GameObject& object, const json&, const engine::UITemplates::Resolve&) {
  object.AddComponent<MenuPause>().MenuID = MenuId::MenuPause;
}

// The handler is a template argument, so each use binds one fixed method. Returns false when the
// object has no Button yet, which ReadPart reports.
template <auto Method>
bool BindClick(engine::GameObject& object, MenuPause& menu) {
  auto* button = object.GetComponent<engine::Button>();
  if (!button) return false;
  button->onClick() += engine::Event<>::DelegateType::Bind<Method>(&menu);
  return true;
}

// Finds the menu among the object's parents, so the root's MenuPause must have been added before
// its parts are read.
void ReadPart(engine::GameObject& object, const json& j, const engine::UITemplates::Resolve&) {
  MenuPause* menu = object.GetComponentInParent<MenuPause>();
  const std::string part = menu_template::StringField(j, "part");
  if (!menu) {
    engine::log::Error("pause menu part {} (\"{}\") lies outside the pause menu", object.name(), part);
    return;
  }
  bool read = true;
  if (part == "continue") read = BindClick<&MenuPause::OnClickContinue>(object, *menu);
  else if (part == "restart") read = BindClick<&MenuPause::NewGame>(object, *menu);
  else if (part == "leave") read = BindClick<&MenuPause::BackMenu>(object, *menu);
  else if (part == "equips") menu->WeaponItemParent = &object.transform();
  else if (part == "items") menu->PropItemParent = &object.transform();
  else if (part == "resources") menu->ResParent = &object.transform();
  else if (part == "stats") {
    // Starts hidden. ShowEquipInfo and ShowItemInfo later switch on the panel's parent, not the
    // panel itself.
    menu->StatsPanel = &ItemStatsPanel::Create(object.transform());
    object.SetActive(false);
  } else if (part == "statsBack") {
    menu->BackItemPanel = &object;
    read = BindClick<&MenuPause::HideInfo>(object, *menu);
    object.SetActive(false);
  } else {
    read = false;
  }
  // Reached with read false in two cases: a part name that matched nothing, or BindClick finding
  // no Button.
  if (!read) engine::log::Error("pause menu part {}: unknown part \"{}\", or it lacks its Button", object.name(), part);
}

// A cell that can be tapped: the reward cell's look with a Button on its background.
engine::GameObject& MakeCell(engine::Transform& parent, std::string name) {
  engine::GameObject& cell = RewardCell::Create(parent, std::move(name));
  // Taps have to hit the background for the Button added next to receive them.
  if (auto* back = cell.GetComponent<engine::UIImage>()) back->SetRaycastTarget(true);
  cell.AddComponent<engine::Button>();
  return cell;
}

// Shows the cell at `index` of a grid of kRowCells a row, from the parent's top left corner.
void Place(engine::GameObject& cell, size_t index) {
  auto* rt = cell.GetComponent<engine::RectTransform>();
  if (!rt) return;
  rt->SetAnchors({0.f, 1.f}, {0.f, 1.f});
  // The half pitch puts the position in the middle of a grid square. Index 7 gives column 7 % 5 =
  // 2 and row 7 / 5 = 1, so x is 2.5 pitches and y is -1.5 pitches; y is negative because rows run
  // down from the top corner.
  const float x = RewardCell::kPitch * (0.5f + static_cast<float>(index % kRowCells));
  const float y = -RewardCell::kPitch * (0.5f + static_cast<float>(index / kRowCells));
  rt->SetAnchoredPosition({x, y});
}

// Makes a tap open the info of entry `index`; `equip` tells which list the index belongs to. The
// menu is held through a Ref and looked up at the tap.
void SetClick(engine::GameObject& cell, MenuPause& menu, bool equip, size_t index) {
  auto* button = cell.GetComponent<engine::Button>();
  if (!button) return;
  static const char kKey = 0;
  // Cells are reused, so the handler of the previous opening must go first, or one tap would run
  // both.
  button->onClick().Clear();
  engine::Ref<MenuPause> target(menu);
  button->onClick() += engine::Event<>::DelegateType::Lambda(&cell, &kKey, [target, equip, index] {
    if (MenuPause* m = target.get()) equip ? m->ShowEquipInfo(index) : m->ShowItemInfo(index);
  }, &cell);
}

}  // namespace

void MenuPause::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  ItemStatsPanel::RegisterTemplateReader();
  engine::UITemplates::RegisterComponent("MenuPause", &ReadMenu);
  engine::UITemplates::RegisterComponent("MenuPausePart", &ReadPart);
}

// Each flag writes "_Normal" when it is off, so a plain run ends in "_Normal_Normal" and the
// position tells the flags apart: endless comes first, mix run second.
std::string MenuPause::ModeTag() {
  std::string value = GameModeName(MatchSettings::mode);
  value += PlayerRunData::IsEndless ? "_EndLess" : "_Normal";
  value += PlayerRunData::IsMixRun ? "_MixRun" : "_Normal";
  return value;
}

// Missing data still gives a tag: no character leaves the name empty and no difficulty gives level
// 0, so with neither the tag is "_0".
std::string MenuPause::RunTag() {
  const PlayerRunData* mine = PlayerRunData::Mine();
  const std::string name = mine && mine->Character ? mine->Character->ItemName : std::string();
  const int level = PlayerRunData::Difficulty ? PlayerRunData::Difficulty->Level() : 0;
  return name + "_" + std::to_string(level);
}

void MenuPause::Init() {
  UIMenuBase::Init();
  // The menu object can be opened again, so the claim guard is reset here, and HideInfo closes an
  // info panel left open last time.
  left_ = false;
  HideInfo();
  ShowEquips();
  ShowResources();
  ShowItems();
}

// Returns the cell kept at `index`, or makes one when the slot is missing or its object is gone.
// Growing the list can leave empty slots: with pieces 0 and 2 present and 1 null, the list has
// three slots and slot 1 stays empty, which is why the hiding loops test each cell. Without a
// parent the cell goes under the menu itself.
engine::GameObject& MenuPause::Cell(std::vector<engine::Ref<engine::GameObject>>& cells, engine::Transform* parent,
                                    size_t index, const char* prefix) {
  if (index < cells.size() && cells[index]) return *cells[index];
  engine::GameObject& cell = MakeCell(parent ? *parent : transform(), prefix + std::to_string(index));
  if (index >= cells.size()) cells.resize(index + 1);
  cells[index] = &cell;
  return cell;
}

// Hiding all cells first keeps leftovers off the page when there are fewer pieces than before. A
// cell's index is the piece's own index in DroppedEquips: a null piece leaves a gap in the grid
// rather than shifting the rest, so a tap still finds the right piece.
void MenuPause::ShowEquips() {
  for (auto& cell : EquipCells)
    if (cell) cell->SetActive(false);
  const PlayerRunData* mine = PlayerRunData::Mine();
  if (!mine) return;
  const GameData* data = GameData::Instance();
  for (size_t i = 0; i < mine->DroppedEquips.size(); ++i) {
    const EquipData* piece = mine->DroppedEquips[i].get();
    if (!piece) continue;
    const CardBase* card = data ? data->GetCardByNumber(piece->CardNumber) : nullptr;
    engine::GameObject& cell = Cell(EquipCells, WeaponItemParent.get(), i, "Equip");
    // The cell gets a level of at least 1 and falls back to an empty name when the database or the
    // card is missing.
    RewardCell::Show(cell, {RewardKind::Equip, piece->CardNumber, 1, card ? card->ItemName : std::string(), std::max(1, piece->Level)}, i, 1);
    Place(cell, i);
    if (engine::Transform* num = cell.transform().Find("Num"))
      if (auto* text = num->gameObject().GetComponent<engine::Text>()) text->SetText("Lv" + std::to_string(piece->Level));
    SetClick(cell, *this, true, i);
  }
}

// One cell is enough for the diamonds. It is made the first time there are any, hidden while there
// are none, and has no Button, so it cannot be tapped.
void MenuPause::ShowResources() {
  if (DiamondCell) DiamondCell->SetActive(false);
  const PlayerRunData* mine = PlayerRunData::Mine();
  if (!mine || mine->Diamonds <= 0) return;
  if (!DiamondCell) DiamondCell = &RewardCell::Create(ResParent ? *ResParent : transform(), "Diamond");
  RewardCell::Show(*DiamondCell, {RewardKind::Diamond, 0, mine->Diamonds, {}, 1}, 0, 1);
  Place(*DiamondCell, 0);
}

void MenuPause::ShowItems() {
  for (auto& cell : ItemCells)
    if (cell) cell->SetActive(false);
  // Cleared before the check for a player, so no card pointers of an earlier run remain for
  // ShowItemInfo.
  ItemCounts.clear();
  const PlayerRunData* mine = PlayerRunData::Mine();
  if (!mine) return;
  for (CardBase* card : mine->Items) {
    if (!card || !card->AsProp()) continue;
    // Copies are grouped by card number, not by pointer. Items A, B, A become {A, 2} and {B, 1},
    // which gives two cells; cards that are not props take no cell, so this grid has no gaps.
    auto it = std::find_if(ItemCounts.begin(), ItemCounts.end(),
                           [card](const ItemCount& c) { return c.card->CardNumber == card->CardNumber; });
    if (it != ItemCounts.end()) ++it->count;
    else ItemCounts.push_back({card, 1});
  }
  for (size_t i = 0; i < ItemCounts.size(); ++i) {
    engine::GameObject& cell = Cell(ItemCells, PropItemParent.get(), i, "Item");
    RewardCell::Show(cell, {RewardKind::Weapon, ItemCounts[i].card->CardNumber, ItemCounts[i].count, {}, 1}, i, 1);
    Place(cell, i);
    SetClick(cell, *this, false, i);
  }
}

// The index was fixed when the cell was filled, so it is checked again against the current list
// before use.
void MenuPause::ShowEquipInfo(size_t index) {
  const PlayerRunData* mine = PlayerRunData::Mine();
  if (!StatsPanel || !mine || index >= mine->DroppedEquips.size() || !mine->DroppedEquips[index]) return;
  StatsPanel->SetEquip(*mine->DroppedEquips[index]);
  StatsPanel->transform().parent()->gameObject().SetActive(true);
  if (BackItemPanel) BackItemPanel->SetActive(true);
}

void MenuPause::ShowItemInfo(size_t index) {
  if (!StatsPanel || index >= ItemCounts.size()) return;
  // Describes the first owned card of the group, the one ItemCounts kept.
  StatsPanel->SetData(ItemCounts[index].card);
  StatsPanel->transform().parent()->gameObject().SetActive(true);
  if (BackItemPanel) BackItemPanel->SetActive(true);
}

void MenuPause::HideInfo() {
  if (StatsPanel && StatsPanel->transform().parent()) StatsPanel->transform().parent()->gameObject().SetActive(false);
  if (BackItemPanel) BackItemPanel->SetActive(false);
}

// The menu closes even without a run controller; only the resume is skipped and logged.
void MenuPause::OnClickContinue() {
  if (GameManager* manager = GameManager::Instance()) manager->GamePause(false);
  else engine::log::Error("pause menu: no run to resume");
  UIResponse_Close();
}

// Outside single play this is a leave: it claims the reward through LeaveRun and goes to the
// lobby. In single play nothing happens until the toast is confirmed, and cancelling leaves the
// run paused.
void MenuPause::NewGame() {
  if (MatchSettings::mode != GameMode::Single) {
    AnalyticsLog::LogEvent("GameExit", ModeTag());
    LeaveRun();
    return;
  }
  UIManagers* menus = UIManagers::Instance();
  if (!menus) {
    engine::log::Error("pause menu: no menus to confirm the restart on; the run stays paused");
    return;
  }
  // The answer can come after this menu is gone, so the toast holds a Ref and not `this`.
  engine::Ref<MenuPause> self(this);
  menus->ShowToast(ToastKind::Tips3, GameUtils::Localize("Txt_Tips_Restart"), 0.f, [self] {
    if (MenuPause* menu = self.get()) menu->Restart();
  }, [] {});
}

void MenuPause::Restart() {
  PlayerRunData* mine = PlayerRunData::Mine();
  CharacterCard* character = mine ? mine->Character : nullptr;
  // The database's own card of the run's difficulty (the run holds it read-only).
  DifficultyCard* difficulty = nullptr;
  // Matched by address: a difficulty that is not one of the database's cards leaves `difficulty`
  // null and stops the restart below.
  if (const GameData* db = GameData::Instance())
    for (DifficultyCard* card : db->AllDifficulty)
      if (card && card == PlayerRunData::Difficulty) difficulty = card;
  std::string error;
  if (!character || !difficulty) {
    engine::log::Error("pause menu: the run has no {}; it cannot restart", character ? "difficulty" : "character");
    return;
  }
  // Asked before anything is changed, so a refusal leaves the saved run and the pause as they
  // were.
  if (!RunLaunch::CanEnter(error)) {
    engine::log::Error("pause menu: {}; the run does not restart", error);
    return;
  }
  // Logged with the tags of the run left behind.
  const std::string mode = ModeTag();
  const std::string run = RunTag();
  // Read before Prepare and written back after it, so an endless run restarts as an endless run.
  const bool endless = PlayerRunData::IsEndless;
  // The time scale is global and would carry over into the next run.
  engine::Time::SetTimeScale(1.f);
  // The run given up cannot be resumed any more.
  if (SaveManager* saves = SaveManager::Instance()) saves->DeleteGameData();
  RunLaunch::Prepare(*character, *difficulty);
  PlayerRunData::IsEndless = endless;
  if (!RunLaunch::Enter(error)) {
    engine::log::Error("pause menu: {}; the run does not restart", error);
    return;
  }
  // Logged only once Enter has succeeded.
  AnalyticsLog::LogEvent("GameNewGame", mode);
  AnalyticsLog::LogEvent("NewGame", run);
}

// Checks left_ itself as well, so that a second tap logs no second pair of events. The run's tag
// is taken before LeaveRun, while the run's data is still the one being left.
void MenuPause::BackMenu() {
  if (left_) return;
  const std::string run = RunTag();
  AnalyticsLog::LogEvent("GameExit", ModeTag());
  LeaveRun();
  AnalyticsLog::LogEvent("MidGameQuit", run);
}

void MenuPause::LeaveRun() {
  if (left_) {
    engine::log::Debug("pause menu: the run is left already");
    return;
  }
  // Set before the claim, so a second call cannot grant the reward again.
  left_ = true;
  // What the run earned so far, the full reward as a give-up pays it.
  GameData* data = GameData::Instance();
  // Built while the run's data is still in place, before the claim drops the saved run. Draws come
  // from the database's random source, or the global one when there is no database.
  const std::vector<RewardEntry> rewards =
      MenuGameOver::BuildRewards(MenuGameOver::RunPlan(MenuGameOver::kFullReward), data ? data->random() : RandomSource::Global());
  MenuGameOver::ClaimRunReward(rewards);
  engine::Time::SetTimeScale(1.f);
  MenuGameOver::LeaveToLobby();
}
