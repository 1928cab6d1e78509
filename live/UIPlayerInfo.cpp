/*
 * Runs the waiting room before a match: a countdown, simulated joins and the moment the start is
 * asked for. Init resets the timers and opens the panel for the current mode, and Update then
 * steps one of two mode-specific lobbies until stopped_ is set. Both end in AskStart, which stops
 * the panel before it calls the page. The readers at the end attach rows and parts to the panel
 * while the template is built, so a missing part stays an empty reference and is tested before
 * use.
 */
#include "live/UIPlayerInfo.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "combat/units/PlayerEntry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UITemplates.h"
#include "framework/MatchSettings.h"
#include "framework/MenuTemplateParts.h"
#include "run/PlayerManager.h"

namespace {

// Switches the text's parent object, so whatever else sits under that parent appears and
// disappears with the number.
void ShowParentOf(const engine::Ref<engine::Text>& text, bool shown) {
  if (!text) return;
  if (engine::Transform* parent = text->transform().parent()) parent->gameObject().SetActive(shown);
}

float RandomSeconds(float min, float max) { return engine::Random::Global().Range(min, max); }

}  // namespace

void UIPlayerInfo::SetShown(bool shown) { gameObject().SetActive(shown); }

void UIPlayerInfo::Init(UIChoicePage& owner) {
  page = &owner;
  const GameMode mode = MatchSettings::mode;
  const bool network = mode != GameMode::Single;
  if (NetWorkTime) NetWorkTime->gameObject().SetActive(network);
  if (!network) {
    stopped_ = true;
    return;
  }
  countdown = kCountdownSeconds;
  joinedCount = 0;
  // Cooperation's first wait, 1 to 5 seconds; Live replaces it below with at most one second.
  joinTimer = RandomSeconds(kMinJoinSeconds, kMaxJoinSeconds);
  // No countdown shows -1, so the first ShowCountdown writes its text even if an earlier lobby
  // ended on the same number.
  shownSeconds_ = -1;
  ShowCountdown();
  ShowParentOf(TxtPlayerNums, false);
  playerReady = false;
  if (mode == GameMode::Live) {
    joinTimer = RandomSeconds(0.f, kMaxFirstLiveJoinSeconds);
    ShowParentOf(TxtPlayerNums, true);
    ShowPlayerNums();
  }
  // Rows filled in an earlier lobby must not reappear, so they are hidden before the local player
  // is put in row 0.
  for (const auto& row : Players)
    if (row) row->gameObject().SetActive(false);
  // The local player heads the team's list.
  if (mode == GameMode::Cooperation)
    if (const PlayerEntry* me = PlayerManager::GetMyPlayer()) InitPlayer(0, *me);
  // Cleared last, once the timers and rows are ready for Update.
  stopped_ = false;
}

void UIPlayerInfo::InitPlayer(size_t row, const PlayerEntry& record) {
  if (MatchSettings::mode == GameMode::Single) return;
  if (row >= Players.size() || !Players[row]) {
    engine::log::Error("match lobby: there is no row {} for {} (the panel has {})", row, record.Nickname, Players.size());
    return;
  }
  Players[row]->gameObject().SetActive(true);
  Players[row]->Init(record);
}

// Marks the front row if there is one. The flag is set regardless, because the Live lobby reads
// the flag and not the row.
void UIPlayerInfo::SetPlayerReady() {
  if (!Players.empty() && Players.front()) Players.front()->SetReady();
  playerReady = true;
}

void UIPlayerInfo::Stop() {
  stopped_ = true;
  countdown = 0.f;
}

// Without its page the panel could neither ready the player nor start the run, so it stops for
// good until the next Init.
void UIPlayerInfo::Update() {
  if (stopped_) return;
  if (!page) {
    stopped_ = true;
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (MatchSettings::mode == GameMode::Cooperation) UpdateCooperationLobby(dt);
  else if (MatchSettings::mode == GameMode::Live) UpdateLiveLobby(dt);
}

void UIPlayerInfo::UpdateCooperationLobby(float dt) {
  if (stopped_ || !page) return;
  if (countdown > 0.f) {
    countdown -= dt;
    ShowCountdown();
    const bool over = countdown <= 0.f;
    // The player is readied before the check because this is the last one: with the countdown at
    // zero this block is not entered again.
    if (over) page->AutoReady();
    CheckAllReady(over);
  }
  // The check above may have stopped the panel. A timer at or below zero means that joining has
  // ended.
  if (stopped_ || joinTimer <= 0.f) return;
  joinTimer -= dt;
  // With a full team the timer stays at or below zero, so no later frame tries another join.
  if (joinTimer > 0.f || PlayerManager::players.size() >= kTeamSize) return;
  joinTimer = RandomSeconds(kMinJoinSeconds, kMaxJoinSeconds);
  // The size is read before the new player is made, so it is the next free row: with the local
  // player alone it is 1.
  const size_t row = PlayerManager::players.size();
  if (const PlayerEntry* teammate = PlayerManager::InitPlayer()) InitPlayer(row, *teammate);
}

void UIPlayerInfo::UpdateLiveLobby(float dt) {
  if (stopped_ || !page) return;
  if (countdown > 0.f) {
    countdown -= dt;
    ShowCountdown();
    // An expired countdown starts the run however many have joined; before that it takes both a
    // ready player and a full room.
    if (countdown <= 0.f) {
      page->AutoReady();
      AskStart();
    } else if (playerReady && joinedCount >= roomSize) {
      AskStart();
    }
  }
  if (stopped_ || joinTimer <= 0.f) return;
  joinTimer -= dt;
  if (joinTimer > 0.f || joinedCount >= roomSize) return;
  // The upper bound of the draw is exclusive, hence the plus one. The cap keeps the count at the
  // room size: 98 joined plus a draw of 4 gives 100, not 102.
  joinedCount = std::min(joinedCount + engine::Random::Global().Range(kMinLiveJoins, kMaxLiveJoins + 1), roomSize);
  joinTimer = RandomSeconds(0.f, kMaxLiveJoinSeconds);
  ShowPlayerNums();
}

// One unready row is enough to return without starting. While the countdown runs hidden rows are
// tested too, so with two of four rows filled, an unmarked hidden row holds the start until time
// is up.
void UIPlayerInfo::CheckAllReady(bool countdownOver) {
  for (const auto& row : Players) {
    if (!row) continue;
    if (countdownOver && !row->gameObject().activeSelf()) continue;
    if (!row->IsReady()) return;
  }
  AskStart();
}

void UIPlayerInfo::AskStart() {
  countdown = 0.f;
  // The panel's part is done either way: a refused start stops it through the page as well.
  stopped_ = true;
  if (page) page->AutoGameStart();
}

void UIPlayerInfo::ShowCountdown() {
  // Fractions are cut off: 29.7 seconds shows (29), and the last second shows (0). The text is
  // rebuilt only when the whole number changes, not every frame.
  const int seconds = countdown > 0.f ? static_cast<int>(countdown) : 0;
  if (seconds == shownSeconds_ || !NetWorkTime) return;
  shownSeconds_ = seconds;
  NetWorkTime->SetText(fmt::format("({})", seconds));
}

void UIPlayerInfo::ShowPlayerNums() {
  if (TxtPlayerNums) TxtPlayerNums->SetText(fmt::format("{}/{}", joinedCount, roomSize));
}

namespace {

using json = nlohmann::json;
using Resolve = engine::UITemplates::Resolve;

void ReadRow(engine::GameObject& object, const json& j, const Resolve&) {
  UIPlayerItem& row = object.AddComponent<UIPlayerItem>();
  const auto index = j.find("index");
  row.Index = index != j.end() && index->is_number_integer() ? index->get<int>() : -1;
  // The search starts at the parent, so a row needs an object above it that belongs to the panel.
  UIPlayerInfo* panel = object.transform().parent() ? object.transform().parent()->gameObject().GetComponentInParent<UIPlayerInfo>()
                                                    : nullptr;
  if (!panel || row.Index < 0) {
    engine::log::Error("match lobby row {}: needs a whole \"index\" from 0 inside the match lobby panel", object.name());
    return;
  }
  const size_t at = static_cast<size_t>(row.Index);
  // Rows may be read in any order: index 2 on an empty list makes three slots, with 0 and 1 empty
  // until their rows arrive. A repeated index keeps the row that came first.
  if (panel->Players.size() <= at) panel->Players.resize(at + 1);
  if (panel->Players[at]) engine::log::Error("match lobby row {}: index {} is taken", object.name(), row.Index);
  else panel->Players[at] = &row;
}

void ReadPart(engine::GameObject& object, const json& j, const Resolve&) {
  const std::string part = menu_template::StringField(j, "part");
  // The Text is looked up while the template is read, so it has to be on the object before this
  // part is.
  engine::Text* text = object.GetComponent<engine::Text>();
  const bool rowPart = part == "headIcon" || part == "itemName" || part == "playerName" || part == "ready";
  const bool panelPart = part == "netWorkTime" || part == "playerNums";
  const bool needsText = part == "itemName" || part == "playerName" || panelPart;
  if (!rowPart && !panelPart) {
    engine::log::Error("match lobby part {}: unknown part \"{}\"", object.name(), part);
    return;
  }
  if (needsText && !text) {
    engine::log::Error("match lobby part {} (\"{}\") needs a Text", object.name(), part);
    return;
  }
  if (rowPart) {
    UIPlayerItem* row = object.GetComponentInParent<UIPlayerItem>();
    if (!row) {
      engine::log::Error("match lobby part {} (\"{}\") lies outside a row", object.name(), part);
      return;
    }
    if (part == "headIcon") row->HeadIcon = &object;
    else if (part == "itemName") row->ItemName = text;
    else if (part == "playerName") row->PlayerName = text;
    else row->Ready = &object;
    return;
  }
  UIPlayerInfo* panel = object.GetComponentInParent<UIPlayerInfo>();
  if (!panel) {
    engine::log::Error("match lobby part {} (\"{}\") lies outside the match lobby panel", object.name(), part);
    return;
  }
  if (part == "netWorkTime") panel->NetWorkTime = text;
  else panel->TxtPlayerNums = text;
}

}  // namespace

void UIPlayerInfo::RegisterTemplateReaders() {
  engine::UITemplates::RegisterComponent("UIPlayerInfo", [](engine::GameObject& o, const json&, const Resolve&) {
    o.AddComponent<UIPlayerInfo>();
  });
  engine::UITemplates::RegisterComponent("UIPlayerItem", &ReadRow);
  engine::UITemplates::RegisterComponent("PlayerInfoPart", &ReadPart);
}
