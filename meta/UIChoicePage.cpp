/*
 * Prepares the next run and starts it, alone or through a match lobby. Init puts the chosen
 * character, difficulty and worn piece into the local player's run data; SelectDifficulty later
 * swaps the difficulty card and redraws the page. GameStart in single mode and AutoGameStart both
 * end in Launch, which checks the conditions, spends the stamina and enters the run, while
 * GameResume bypasses it. SelectedDifficulty and the static PlayerRunData::Difficulty have to stay
 * in step, because an old card is taken off the run only when the two agree. Init clears ready_
 * and started_ for each fresh showing.
 */
#include "meta/UIChoicePage.h"

#include <string>

#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "combat/units/RunStatCatalog.h"
#include "data/CharacterCard.h"
#include "data/CurrentSettings.h"
#include "data/DifficultyCard.h"
#include "data/EquipData.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/LocalPrefs.h"
#include "data/PropCard.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "framework/MatchSettings.h"
#include "framework/OnTouchEvent.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "framework/ToastKind.h"
#include "framework/UIManagers.h"
#include "meta/ChoicePageRewards.h"
#include "meta/TeachManager.h"
#include "platform/RealName.h"
#include "platform/AnalyticsLog.h"
#include "run/PlayerManager.h"
#include "run/RunLaunch.h"

namespace {

constexpr const char* kWeaponsTip = "Txt_BackpackGameUI_EquioTip1";
constexpr float kRefusalSeconds = 3.f;

// Null when there is no local player or the player has no run data yet, so callers test the result
// before use.
PlayerRunData* MyRun() {
  PlayerEntry* me = PlayerManager::GetMyPlayer();
  return me ? me->RunData.get() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void ShowText(const engine::Ref<engine::Text>& text, bool shown) {
  if (text) text->gameObject().SetActive(shown);
}

// The picture of `level` from its list, or none (logged) when the list has no such entry.
std::shared_ptr<const engine::Sprite> PictureOf(const std::vector<std::shared_ptr<const engine::Sprite>>& pictures,
                                                int level, const char* what) {
  // The sign is tested before the cast, since a negative level would turn into a huge index. With
  // 3 pictures, levels 0 to 2 can match and 3 is logged; an empty slot in the list counts as
  // missing too.
  if (level >= 0 && static_cast<size_t>(level) < pictures.size() && pictures[static_cast<size_t>(level)])
    return pictures[static_cast<size_t>(level)];
  engine::log::Error("lobby page: no {} picture for difficulty level {} (the page has {})", what, level,
                     pictures.size());
  return nullptr;
}

}  // namespace

// Joins three parts, so an ordinary run gives the mode's name followed by "_Normal_Normal" and an
// endless mix run the name followed by "_EndLess_MixRun".
std::string UIChoicePage::RunKindText() {
  std::string value = GameModeName(MatchSettings::mode);
  value += PlayerRunData::IsEndless ? "_EndLess" : "_Normal";
  value += PlayerRunData::IsMixRun ? "_MixRun" : "_Normal";
  return value;
}

void UIChoicePage::Setup() {
  UIMenuBase::Setup();
  // Guards against a second Setup, which would otherwise bind the handler twice and refresh the
  // texts twice per language change.
  if (!subscribed_) {
    RunEvents::LanguageChanged += engine::Event<>::DelegateType::Bind<&UIChoicePage::OnLanguageChanged>(this);
    subscribed_ = true;
  }
  if (!Rewards) Rewards = &ChoicePageRewards::Create(*this);
  if (TouchArea) {
    // The handlers hold a Ref instead of a bare this, so an event that arrives after the page is
    // destroyed does nothing.
    engine::Ref<UIChoicePage> page(this);
    TouchArea->OnEventDown = [page](engine::PointerEventData& e) {
      if (page) page->OnPointerDown(e);
    };
    TouchArea->OnEventUp = [page](engine::PointerEventData& e) {
      if (page) page->OnPointerUp(e);
    };
  }
}

void UIChoicePage::OnDestroy() {
  // The delegate holds a plain pointer to this page; left in the static event, it would be called
  // on a destroyed object.
  if (subscribed_) RunEvents::LanguageChanged -= engine::Event<>::DelegateType::Bind<&UIChoicePage::OnLanguageChanged>(this);
  subscribed_ = false;
  UIMenuBase::OnDestroy();
}

void UIChoicePage::Init() {
  UIMenuBase::Init();
  // Shown again under the loading page while a run's scene loads: the run's character and level
  // are set already (by this page or by a launch from the command line) and stay as they are.
  if (const SceneMgr* scenes = SceneMgr::Instance(); scenes && scenes->switching()) return;
  InitPlayerAndLevel();
  // The run data was prepared afresh: nobody is ready and nothing has started yet.
  ready_ = false;
  // Cleared together with ready_: otherwise AutoGameStart would refuse the next match as already
  // started.
  started_ = false;
  // SetReady hides the back button, so a new showing has to bring it back.
  Show(BackBtn, true);
  if (MatchLobbyPanel* panel = Panel()) {
    const bool network = MatchSettings::mode != GameMode::Single;
    panel->SetShown(network);
    if (network) panel->Init(*this);
  }
  if (Rewards) Rewards->Refresh();
  RealName::OpenIfNeeded();
}

void UIChoicePage::InitPlayerAndLevel() {
  const GameData* db = GameData::Instance();
  PlayerRunData* run = MyRun();
  // Cleared before the checks, so that an early return leaves no stale difficulty:
  // RefreshStartButtons then shows the level as locked and GameStart refuses.
  SelectedDifficulty = nullptr;
  DifficultyIndex = 0;
  WeaponEquip = nullptr;
  if (!db || !run || db->AllDifficulty.empty() || !db->AllDifficulty.front()) {
    engine::log::Error("lobby page: no game database, local player or difficulty; no run can be prepared");
    RefreshStartButtons();
    return;
  }
  const int saved = LocalPrefs::Instance().GetCurCharacterId();
  // Tries the saved number, then kDefaultCharacter, then the first card in the list. The
  // replacement is not written back to the preferences here.
  SelectedCharacter = RunLaunch::FindCharacter(saved);
  if (!SelectedCharacter) {
    SelectedCharacter = RunLaunch::FindCharacter(kDefaultCharacter);
    if (!SelectedCharacter && !db->AllCharacter.empty()) SelectedCharacter = db->AllCharacter.front();
    engine::log::Warn("lobby page: the saved character {} is not in the game; character {} is used", saved,
                      SelectedCharacter ? SelectedCharacter->CardNumber : 0);
  }
  if (!SelectedCharacter) {
    engine::log::Error("lobby page: the game has no character; no run can be prepared");
    RefreshStartButtons();
    return;
  }
  DifficultyIndex = db->GetTopUnlockedDifficulty();
  // An unusable index falls back to 0, whose card was found to be non-null at the top of the
  // method.
  if (DifficultyIndex < 0 || static_cast<size_t>(DifficultyIndex) >= db->AllDifficulty.size() ||
      !db->AllDifficulty[static_cast<size_t>(DifficultyIndex)])
    DifficultyIndex = 0;
  SelectedDifficulty = db->AllDifficulty[static_cast<size_t>(DifficultyIndex)];
  // Prepare takes both cards by reference, so neither may be null by this point. It returns the
  // piece that ApplyWeaponEquip will later have to take off.
  WeaponEquip = RunLaunch::Prepare(*SelectedCharacter, *SelectedDifficulty);
  // SelectedDifficulty is already this card, so if the run holds it as well the call only redraws
  // the arrows, texts and buttons.
  SelectDifficulty(DifficultyIndex);
}

void UIChoicePage::SelectDifficulty(int index) {
  const GameData* db = GameData::Instance();
  if (!db || index < 0 || static_cast<size_t>(index) >= db->AllDifficulty.size() ||
      !db->AllDifficulty[static_cast<size_t>(index)]) {
    engine::log::Error("lobby page: there is no difficulty at {}", index);
    // A bad index leaves the earlier selection and the run data as they were.
    return;
  }
  DifficultyIndex = index;
  // The arrows vanish at the ends of the list: with 5 difficulties, index 0 hides the left one and
  // index 4 the right one, as 4 + 1 equals 5.
  Show(LevelBtns[0], DifficultyIndex != 0);
  Show(LevelBtns[1], static_cast<size_t>(DifficultyIndex) + 1 != db->AllDifficulty.size());
  DifficultyCard* card = db->AllDifficulty[static_cast<size_t>(index)];
  if (card != SelectedDifficulty || PlayerRunData::Difficulty != card) {
    PlayerRunData* run = MyRun();
    // The old card comes off before the new one goes on, and only if the run really holds it.
    // Selecting the card already in place skips this block, so nothing is applied twice.
    if (run && SelectedDifficulty && PlayerRunData::Difficulty == SelectedDifficulty)
      run->UnapplyCard(SelectedDifficulty, -1);
    SelectedDifficulty = card;
    if (run) run->SetDifficulty(card);
  }
  RefreshLevelTexts();
  RefreshStartButtons();
  if (Rewards) Rewards->OnDifficultyShown();
}

void UIChoicePage::ApplyWeaponEquip(const std::shared_ptr<EquipData>& piece) {
  PlayerRunData* run = MyRun();
  // Without run data WeaponEquip stays unchanged too, so the field keeps matching what was
  // applied.
  if (!run) return;
  // The piece taken off is no longer applied: it is not taken off a second time later.
  if (WeaponEquip) run->UnequipWeapon(WeaponEquip);
  WeaponEquip = piece;
  if (piece) run->EquipWeapon(piece, true);
}

void UIChoicePage::RefreshLevelTexts() {
  if (!SelectedDifficulty) return;
  const DifficultyCard& card = *SelectedDifficulty;
  if (LevelName) LevelName->SetText(GameUtils::Localize(card.ItemName));
  const int best = LocalPrefs::Instance().GetDifficultyMaxLevel(card.Level());
  if (LevelMax) {
    // The order of the tests matters for the text. With a MaxWave of 20, a best of 20 reads as
    // passed, 0 as none yet, and 7 as "7/20".
    if (best >= card.MaxWave) LevelMax->SetText(GameUtils::Localize("Txt_UI_PassLevel"));
    else if (best < 1) LevelMax->SetText(GameUtils::Localize("Txt_GameUI_Tip_Noneyet"));
    else LevelMax->SetText(GameUtils::Localize("Txt_UI_MaxLevel", std::to_string(best) + "/" + std::to_string(card.MaxWave)));
  }
  RefreshLevelIcons();
}

void UIChoicePage::RefreshLevelIcons() {
  if (!SelectedDifficulty) return;
  const int level = SelectedDifficulty->Level();
  if (MapIcon) {
    auto picture = PictureOf(SpMapIcons, level, "map");
    // A missing picture hides the icon, so the previous level's picture does not stay on screen.
    // The test comes before the move below, which empties the pointer.
    MapIcon->gameObject().SetActive(picture != nullptr);
    if (picture) MapIcon->SetSprite(std::move(picture));
  }
  if (MonsterIcon) {
    auto picture = PictureOf(SpMonsterIcons, level, "monster");
    MonsterIcon->gameObject().SetActive(picture != nullptr);
    if (picture) {
      MonsterIcon->SetSprite(std::move(picture));
      // The native size is taken from the sprite, so this has to follow SetSprite.
      MonsterIcon->SetNativeSize();
    }
  }
}

void UIChoicePage::RefreshStartButtons() {
  // Everything is hidden first, then at most the front button is shown; the other entries of
  // StartButton stay hidden.
  for (const auto& button : StartButton) Show(button, false);
  const bool open = SelectedDifficulty && !SelectedDifficulty->IsLock();
  ShowText(LockLevel, !open);
  Show(StartObject, open);
  if (open && !StartButton.empty()) Show(StartButton.front(), true);
  // Uses the same threshold as the passed text in RefreshLevelTexts. Testing open first also keeps
  // a null SelectedDifficulty from being read.
  const bool cleared =
      open && LocalPrefs::Instance().GetDifficultyMaxLevel(SelectedDifficulty->Level()) >= SelectedDifficulty->MaxWave;
  Show(SweepButton, cleared);
}

bool UIChoicePage::GameStart() {
  if (!SelectedCharacter || !SelectedDifficulty) {
    engine::log::Error("lobby page: no character or difficulty selected; the run does not start");
    return false;
  }
  // In network modes true means the player is ready, not that a run was entered; the lobby does
  // that later through AutoGameStart. The lock test below is therefore for single mode.
  if (MatchSettings::mode != GameMode::Single) {
    SetReady();
    return true;
  }
  if (SelectedDifficulty->IsLock()) {
    engine::log::Error("lobby page: difficulty {} is locked; the run does not start", SelectedDifficulty->Level());
    return false;
  }
  return Launch();
}

bool UIChoicePage::Launch() {
  std::string error;
  // Asked before the stamina is touched, so a scene that cannot be entered costs the player
  // nothing.
  if (!RunLaunch::CanEnter(error)) {
    engine::log::Error("lobby page: {}; the run does not start", error);
    return false;
  }
  const GameData* db = GameData::Instance();
  // Without a database the count is 0, which the weapon check below refuses.
  const size_t deployed = db ? db->GetEquipedWeapons().size() : 0;
  if (deployed < kWeaponsNeeded) {
    engine::log::Info("lobby page: {} weapons deployed, {} needed", deployed, kWeaponsNeeded);
    if (UIManagers* menus = UIManagers::Instance())
      menus->ShowToast(ToastKind::Tips4, GameUtils::Localize(kWeaponsTip), kRefusalSeconds);
    return false;
  }
  // Refused at too little stamina: the settings show their own toast and the stamina purchase.
  if (!CurrentSettings::Instance()->UpdateStrength(-kRunStamina, false)) return false;
  // The characters drop what they cached before the scene changes.
  if (db)
    for (auto it = db->AllCharacter.rbegin(); it != db->AllCharacter.rend(); ++it)
      if (*it) (*it)->ReleaseCachedAssets();
  // Comes after the weapon and stamina checks, so a refused press does not count as the tutorial's
  // start step.
  if (TeachManager::ins) TeachManager::ins->CheckGameTeachOver(nullptr, TeachManager::kButtonEvent, "StartGame");
  if (!RunLaunch::Enter(error)) {
    engine::log::Error("lobby page: {}; the run does not start", error);
    return false;
  }
  // Reached only when the run was entered, so refused starts are not counted.
  AnalyticsLog::LogEvent("EnterGame", RunKindText());
  return true;
}

void UIChoicePage::SetReady() {
  // The guard matters most in Live, where the health is multiplied in place: 100 becomes 1000, and
  // a second pass would make it 10000.
  if (ready_ || MatchSettings::mode == GameMode::Single) return;
  ready_ = true;
  PlayerRunData* run = MyRun();
  if (MatchSettings::mode == GameMode::Live && run) {
    run->SetStat(RunStats::MaxHp, GameUtils::GetValue(run->Stats, RunStats::MaxHp) * kLiveHealthFactor);
    const GameData* db = GameData::Instance();
    PropCard* prop = db ? db->FindProp(kLiveReadyProp) : nullptr;
    if (prop) run->AddItem(prop);
    else engine::log::Error("lobby page: prop card {} is not in the game; the Live player goes without it", kLiveReadyProp);
  }
  Show(BackBtn, false);
  if (MatchLobbyPanel* panel = Panel()) panel->SetPlayerReady();
}

bool UIChoicePage::AutoGameStart() {
  // This early false leaves the back button and the lobby alone, unlike the refusals that fall
  // through to the end.
  if (started_) {
    engine::log::Warn("lobby page: the match has started already");
    return false;
  }
  const GameData* db = GameData::Instance();
  if (!db || db->AllDifficulty.empty() || !SelectedCharacter) {
    engine::log::Error("lobby page: no difficulty or character to start on");
  } else {
    SetReady();
    // The lobby plays the last difficulty in the list: with 6 entries, index 5.
    SelectDifficulty(static_cast<int>(db->AllDifficulty.size()) - 1);
    if (Launch()) {
      // Set only on success, so a refused start can be tried again; ready_ stays set and the Live
      // bonus is not applied a second time.
      started_ = true;
      return true;
    }
  }
  // The player is not left waiting: the way back shows again and the match lobby stops.
  Show(BackBtn, true);
  if (MatchLobbyPanel* panel = Panel()) panel->Stop();
  return false;
}

void UIChoicePage::GameRestart() {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) return;
  // The answer comes after this method has returned, when the page may be gone; the Ref makes a
  // late OK harmless.
  engine::Ref<UIChoicePage> page(this);
  menus->ShowToast(ToastKind::Tips3, GameUtils::Localize("Txt_Tips_Restart"), -1.f, [page] {
    if (page) page->RestartConfirmed();
  });
}

void UIChoicePage::RestartConfirmed() {
  // The saved run goes only once the new one has started: a refused start keeps it.
  if (!GameStart()) return;
  if (SaveManager* saves = SaveManager::Instance()) saves->DeleteGameData();
}

void UIChoicePage::GameResume() {
  const std::shared_ptr<GameSave> save = SaveManager::Instance()->CheckedGameSave();
  PlayerEntry* me = PlayerManager::GetMyPlayer();
  if (!save || !me || !me->RunData) {
    engine::log::Error("UIChoicePage: no saved run or no local player; nothing to resume");
    return;
  }
  me->RunData->LoadFromSave(*save);
  const GameData* data = GameData::Instance();
  // This is a position in AllCharacter, unlike the number in LocalPrefs, which InitPlayerAndLevel
  // looks up with FindCharacter. The two cannot be exchanged.
  const int index = save->CurrentCharacterID;
  if (data && index >= 0 && index < static_cast<int>(data->AllCharacter.size())) {
    SelectedCharacter = data->AllCharacter[static_cast<size_t>(index)];
  } else {
    engine::log::Error("UIChoicePage: the saved run names character {}, which does not exist", index);
    SelectedCharacter = nullptr;
  }
  me->Character = SelectedCharacter;
  // The scene is loaded without going through Launch, so resuming neither checks the weapons nor
  // costs stamina.
  if (SceneMgr* switcher = SceneMgr::Instance()) switcher->LoadLevel(StartupScenes::kRunScene);
  else engine::log::Error("UIChoicePage: no scene switcher; the run cannot start");
  AnalyticsLog::LogEvent("LoadGame", RunKindText());
}

void UIChoicePage::OnClickLevelLeft() {
  if (DifficultyIndex > 0) SelectDifficulty(DifficultyIndex - 1);
}

void UIChoicePage::OnClickLevelRight() {
  const GameData* db = GameData::Instance();
  // Adding 1 to the index instead of subtracting 1 from the size keeps the test right for an empty
  // list, where size() - 1 would wrap around.
  if (db && static_cast<size_t>(DifficultyIndex) + 1 < db->AllDifficulty.size()) SelectDifficulty(DifficultyIndex + 1);
}

void UIChoicePage::OnClickBack() {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) return;
  menus->RemoveAllOverlayMenu(true);
  menus->PushMenu<UIMenuBase>(MenuId::MenuUI);
}

void UIChoicePage::OnPointerDown(const engine::PointerEventData& e) {
  PointerDownPosition = e.position;
  if (Rewards) Rewards->HideTips();
}

void UIChoicePage::OnPointerUp(const engine::PointerEventData& e) {
  // Only horizontal travel counts. Down at 300 and up at 380 gives +80 and the previous level; up
  // at 260 gives -40 and nothing. Exactly 50 is not yet a swipe, and the two handlers keep the
  // index in range.
  const float moved = e.position.x - PointerDownPosition.x;
  if (moved > kSwipePixels) OnClickLevelLeft();
  else if (moved < -kSwipePixels) OnClickLevelRight();
}
