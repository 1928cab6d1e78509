/*
 * Builds the run HUD from its template and runs its buttons. The readers attach the components and
 * fill the references of the MenuGame above them, so that menu has to be read before its parts,
 * and the bank before the bank's parts. Init then brings the buttons in line with the saved speed
 * and the unlocks, and InitWeapon refills the weapon slots wave by wave. A locked speed goes
 * through a chain of callbacks: AddSpeed pauses the run and makes the offer, SpeedAdConfirmed
 * starts the advert, and SpeedAdRewarded pays, unlocks and resumes. The callbacks that need the
 * HUD hold a Ref and do nothing once it is gone.
 */
#include "run/MenuGame.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "ads/AdShowService.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/units/DamageVignette.h"
#include "data/ClientStaticConfig.h"
#include "data/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/AdTipsKind.h"
#include "framework/MenuTemplateParts.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/ToastKind.h"
#include "framework/UIMenuAdTips.h"
#include "run/GameManager.h"
#include "run/UIJoystick.h"
#include "run/UIMatchInfor.h"

namespace {

using json = nlohmann::json;
using Resolve = engine::UITemplates::Resolve;

using menu_template::IntField;
using menu_template::StringField;

constexpr const char* kDamageStat = "stat_percent_damage";
// The unit ids the reward-advert reports draw from: 5 to 9.
constexpr int kAdUnitIdFrom = 5, kAdUnitIdTo = 10;

// An empty path gives null without a message, so a template may leave the reference out. A path
// that names no object is logged and gives null as well, so callers have to store a reference that
// can be null.
engine::GameObject* At(const json& j, const char* key, const Resolve& resolve, engine::GameObject& object) {
  const std::string path = StringField(j, key);
  if (path.empty()) return nullptr;
  engine::GameObject* found = resolve(path);
  if (!found) engine::log::Error("run HUD {}: \"{}\" ({}) names no object", object.name(), path, key);
  return found;
}

// A click on the object's Button calls `action` on the HUD above it while it is alive.
template <typename F>
bool BindClick(engine::GameObject& object, MenuGame& hud, const void* key, F action) {
  // The Button must already be on the object when its reader runs. The false returned here lets
  // the caller report a template that lists them the other way round.
  engine::Button* button = object.GetComponent<engine::Button>();
  if (!button) return false;
  // The handler keeps a Ref and tests it at each click, as the HUD may be destroyed before the
  // click comes.
  engine::Ref<MenuGame> target(hud);
  button->onClick() += engine::Event<>::DelegateType::Lambda(&object, key, [target, action] {
    if (MenuGame* m = target.get()) action(*m);
  }, &object);
  return true;
}

void ReadMenu(engine::GameObject& object, const json&, const Resolve&) {
  object.AddComponent<MenuGame>().MenuID = MenuId::MenuGame;
}

void ReadJoystick(engine::GameObject& object, const json& j, const Resolve& resolve) {
  MenuGame* hud = object.GetComponentInParent<MenuGame>();
  UIJoystick& joystick = object.AddComponent<UIJoystick>();
  // At gives null for a frame, handle, tip or group that is not named, so the joystick can receive
  // any of the four as null.
  joystick.FromTemplate = {At(j, "frame", resolve, object), At(j, "handle", resolve, object), At(j, "tip", resolve, object),
                           At(j, "group", resolve, object)};
  // A value that is absent or of the wrong JSON type leaves the joystick's own default in place.
  if (const auto it = j.find("magnitudeMultiplier"); it != j.end() && it->is_number()) {
    joystick.magnitudeMultiplier = it->get<float>();
  }
  if (const auto it = j.find("invertX"); it != j.end() && it->is_boolean()) joystick.invertXOutputValue = it->get<bool>();
  if (const auto it = j.find("invertY"); it != j.end() && it->is_boolean()) joystick.invertYOutputValue = it->get<bool>();
  if (hud) hud->UIMoveJoystick = &joystick;
  else engine::log::Error("run HUD joystick {} lies outside the run HUD", object.name());
}

void ReadBank(engine::GameObject& object, const json&, const Resolve&) {
  MenuGame* hud = object.GetComponentInParent<MenuGame>();
  UIPlayerBank& bank = object.AddComponent<UIPlayerBank>();
  if (hud) hud->PlayerBank = &bank;
  else engine::log::Error("run HUD bank {} lies outside the run HUD", object.name());
}

// Stores the object, or the component the part needs, in the HUD or the bank. The chain's order
// matters: parts of the HUD are matched first, then a missing bank ends the search, so the
// branches below that test can use `bank` without checking it.
void ReadPart(engine::GameObject& object, const json& j, const Resolve&) {
  MenuGame* hud = object.GetComponentInParent<MenuGame>();
  UIPlayerBank* bank = object.GetComponentInParent<UIPlayerBank>();
  const std::string part = StringField(j, "part");
  if (!hud) {
    engine::log::Error("run HUD part {} (\"{}\") lies outside the run HUD", object.name(), part);
    return;
  }
  auto* image = object.GetComponent<engine::UIImage>();
  auto* text = object.GetComponent<engine::Text>();
  // The two statics serve by their addresses, which differ although both hold 0, giving each
  // button's handler a key of its own.
  static const char pauseKey = 0, skillKey = 0;
  bool read = true;
  if (part == "skillButton") {
    hud->SkillBtn = &object;
    BindClick(object, *hud, &skillKey, [](MenuGame& m) { m.OnClickUseSkill(); });
  } else if (part == "skillAd") {
    hud->ImgSkillAd = &object;
  } else if (part == "pauseButton") {
    read = BindClick(object, *hud, &pauseKey, [](MenuGame& m) { m.GamePause(); });
  } else if (part == "skillEffect") {
    hud->RectSkillEffect = object.GetComponent<engine::RectTransform>();
    read = hud->RectSkillEffect != nullptr;
  } else if (part == "weaponParent") {
    hud->WeaponParent = object.GetComponent<engine::RectTransform>();
    read = hud->WeaponParent != nullptr;
  } else if (part == "wavePanel") {
    hud->WavePanel = object.GetComponent<engine::RectTransform>();
    read = hud->WavePanel != nullptr;
  } else if (!bank) {
    read = false;
  } else if (part == "vignette") {
    // The vignette gets a material instance made here, so changes to it do not reach another
    // object's material.
    DamageVignette& vignette = object.AddComponent<DamageVignette>();
    vignette.Vignette = std::make_shared<engine::Material>("DamageVignette");
    bank->DamageVignette = &vignette;
  } else if (part == "healthCanvas" || part == "moveEnd") {
    auto* rect = object.GetComponent<engine::RectTransform>();
    (part == "moveEnd" ? bank->MoveEnd : bank->HealthCanvas) = rect;
    read = rect != nullptr;
  } else if (part == "playerInfor") {
    bank->PlayerInfor = object.GetComponent<engine::CanvasGroup>();
    read = bank->PlayerInfor != nullptr;
  } else if (part == "healthSlider" && image) {
    bank->HealthSlider = image;
  } else if (part == "levelSlider" && image) {
    bank->LevelSlider = image;
  } else if (part == "healthValue" && text) {
    bank->HealthValue = text;
  } else if (part == "defValue" && text) {
    bank->DefValue = text;
  } else if (part == "levelText" && text) {
    bank->LevelText = text;
  } else if (part == "materialsValue" && text) {
    bank->MaterialsValue = text;
  } else if (part == "bonusGoldLabel" && text) {
    bank->BonusGoldLabel = text;
  } else {
    // Also reached by a known name whose Image or Text is missing, because those branches test the
    // component along with the name.
    read = false;
  }
  if (!read)
    engine::log::Error("run HUD part {}: unknown part \"{}\", outside the bank, or it lacks its Image, Text, "
                       "CanvasGroup or Button", object.name(), part);
}

void ReadSpeed(engine::GameObject& object, const json& j, const Resolve& resolve) {
  MenuGame* hud = object.GetComponentInParent<MenuGame>();
  // A missing index reads as -1 and is refused below, so it cannot pass for button 0. The accepted
  // range is that of BtnsSpeed, which is indexed with it unchecked further down.
  const int index = IntField(j, "index", -1);
  if (!hud || index < 0 || index >= MenuGame::kSpeedCount) {
    engine::log::Error("run HUD speed button {}: needs the run HUD above it and an index 0 to {}", object.name(),
                       MenuGame::kSpeedCount - 1);
    return;
  }
  UISelectButton& button = object.AddComponent<UISelectButton>();
  button.bg = object.GetComponent<engine::UIImage>();
  // The label is searched for in the children too, while the background has to be on the button's
  // own object.
  button.text = object.GetComponentInChildren<engine::Text>();
  button.Other = At(j, "ad", resolve, object);
  if (const auto it = j.find("colors"); it != j.end() && it->is_array()) {
    for (const json& c : *it) {
      engine::Color colour;
      if (c.is_string() && engine::Color::FromHex(c.get<std::string>().c_str(), colour)) button.colorBg.push_back(colour);
      else engine::log::Error("run HUD speed button {}: a colour that does not read", object.name());
    }
  }
  hud->BtnsSpeed[static_cast<size_t>(index)] = &button;
  // One key address for each speed button, for the same reason as the keys in ReadPart. The array
  // is static because the handlers outlive this call.
  static const std::array<char, MenuGame::kSpeedCount> keys{};
  if (!BindClick(object, *hud, &keys[static_cast<size_t>(index)], [index](MenuGame& m) { m.AddSpeed(index); }))
    engine::log::Error("run HUD speed button {} has no Button before it", object.name());
}

// For the steps that need the saves in order to unlock a speed, where their absence is worth a
// message. SpeedUnlocked asks the manager directly instead, as it runs for each button at every
// refresh and would repeat the error.
SaveManager* Saves() {
  SaveManager* saves = SaveManager::Instance();
  if (!saves) engine::log::Error("run HUD: the saves are not loaded; the speeds stay locked");
  return saves;
}

}  // namespace

// The flag makes later calls return at once, so several callers may ask for the readers without
// registering them twice.
void MenuGame::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("MenuGame", &ReadMenu);
  engine::UITemplates::RegisterComponent("UIJoystick", &ReadJoystick);
  engine::UITemplates::RegisterComponent("UIPlayerBank", &ReadBank);
  engine::UITemplates::RegisterComponent("MenuGamePart", &ReadPart);
  engine::UITemplates::RegisterComponent("MenuGameSpeed", &ReadSpeed);
}

// --- opening ---

void MenuGame::Init() {
  UIMenuBase::Init();
  // The comparison below can be exact because AddSpeed and SpeedAdRewarded save values taken from
  // GameSpeeds itself, and 1, 2 and 3 have exact float forms. A saved value that matches none
  // leaves SpeedIndex as it was.
  const float saved = SaveManager::GameSpeed.Get();
  for (int i = 0; i < kSpeedCount; ++i)
    if (GameSpeeds[static_cast<size_t>(i)] == saved) SpeedIndex = i;
  RefreshSpeedButtons(SpeedIndex);
  // The run controller shows the skill button from the third wave on.
  if (SkillBtn) SkillBtn->SetActive(false);
  if (RectSkillEffect) RectSkillEffect->gameObject().SetActive(false);
  // Init runs at each showing, so the views are attached only if they are not under this wave
  // panel already.
  if (UIMatchInfor* panel = UIMatchInfor::Instance(); panel && WavePanel && panel->ViewsParent() != &WavePanel->transform())
    panel->AttachViews(WavePanel->transform());
}

void MenuGame::OnDestroy() {
  // Below, the match panel is detached only while it still draws into this HUD's wave panel. If it
  // has been attached elsewhere since, that newer place is left alone.
  UIMenuBase::OnDestroy();
  // The match panel outlives nothing it draws into.
  if (UIMatchInfor* panel = UIMatchInfor::Instance(); panel && WavePanel && panel->ViewsParent() == &WavePanel->transform())
    panel->DetachViews();
}

// --- weapon slots ---

void MenuGame::InitWeapon(const std::vector<WeaponBase*>& weapons) {
  // The slots of the last waves are filled again in their places; a wave with more weapons makes
  // the ones it lacks, and slots left over are hidden until a wave needs them.
  WeaponItems.insert(WeaponItems.end(), spareWeaponItems_.begin(), spareWeaponItems_.end());  // row order
  // The spares now stand behind the shown slots in WeaponItems. Clearing them here keeps a slot
  // from being listed twice when the row is split again at the end.
  spareWeaponItems_.clear();
  // Slots whose object was destroyed drop out here, which is why the loop can use the pointer of a
  // reused slot without a null test.
  std::erase_if(WeaponItems, [](const engine::Ref<UIGameWeaponItem>& item) { return !item; });
  ShownWeapons.clear();
  // Counts the filled slots and is also the next slot's number. With 4 slots from the last wave
  // and 3 weapons now it ends at 3 and one slot becomes a spare; a following wave with 5 weapons
  // reuses all 4 and creates one.
  size_t used = 0;
  for (WeaponBase* weapon : weapons) {
    if (!weapon || !weapon->Card() || weapon->Card()->WeaponType == WeaponType::Money) continue;
    // Recorded before the test for WeaponParent, so the list of weapons is right even when the
    // template gives no place to draw slots.
    ShownWeapons.push_back(weapon);
    if (!WeaponParent) continue;
    UIGameWeaponItem* item = nullptr;
    if (used < WeaponItems.size()) {
      item = WeaponItems[used].get();
      item->gameObject().SetActive(true);
      // The slot number is set again on reuse, as destroyed slots removed above shift the ones
      // behind them.
      item->SetSlot(static_cast<int>(used));
    } else {
      item = &UIGameWeaponItem::Create(WeaponParent->transform(), static_cast<int>(used));
      WeaponItems.emplace_back(*item);
    }
    item->Init(weapon);
    ++used;
  }
  // The tail is copied to the spares before it is erased from WeaponItems; the other order would
  // lose those slots.
  spareWeaponItems_.assign(WeaponItems.begin() + static_cast<std::ptrdiff_t>(used), WeaponItems.end());
  WeaponItems.erase(WeaponItems.begin() + static_cast<std::ptrdiff_t>(used), WeaponItems.end());
  for (const engine::Ref<UIGameWeaponItem>& spare : spareWeaponItems_) {
    // A spare lets go of its weapon, so a hidden slot does not keep pointing at a weapon of an
    // earlier wave.
    spare->Init(nullptr);
    spare->gameObject().SetActive(false);
  }
}

// --- speed ---

bool MenuGame::SpeedUnlocked(int index) {
  // Answered before the saves are looked at, so normal speed stays available without a profile.
  if (index == 0) return true;
  const SaveManager* saves = SaveManager::Instance();
  // A lock list shorter than the index counts as locked, so a profile with fewer entries than
  // there are buttons is never read past its end.
  if (!saves || index < 0 || static_cast<size_t>(index) >= saves->state.SpeedLocks.size()) return false;
  return saves->state.SpeedLocks[static_cast<size_t>(index)] > 0;
}

void MenuGame::RefreshSpeedButtons(int selected) {
  for (int i = 0; i < kSpeedCount; ++i) {
    UISelectButton* button = BtnsSpeed[static_cast<size_t>(i)].get();
    if (!button) continue;
    // State 1 is the selected look and 0 the normal one, and exactly one button gets 1 as long as
    // `selected` is a valid index.
    button->SetState(i == selected ? 1 : 0);
    button->SetOther(!SpeedUnlocked(i));
  }
  if (UISelectButton* third = BtnsSpeed[2].get()) {
    const SaveManager* saves = SaveManager::Instance();
    // This test is for any nonzero entry, while SpeedUnlocked asks for more than 0. With -1 stored
    // for the second speed, the third button would show although the second is locked.
    const bool everUnlocked = saves && saves->state.SpeedLocks.size() > 1 && saves->state.SpeedLocks[1] != 0;
    third->gameObject().SetActive(everUnlocked);
  }
}

// Either applies the speed at once or starts the advert offer. On the advert path SpeedIndex and
// the saved speed stay untouched until the reward arrives, so a cancelled offer has nothing to
// undo.
void MenuGame::AddSpeed(int index) {
  if (index < 0 || index >= kSpeedCount) {
    engine::log::Error("run HUD: no speed button {}; the speed stays", index);
    return;
  }
  GameManager* manager = GameManager::Instance();
  if (SpeedUnlocked(index)) {
    SaveManager::GameSpeed.Set(GameSpeeds[static_cast<size_t>(index)]);
    // ResetTimeScale is given no speed, so the chosen one has to be in the saves before this call.
    if (manager) manager->ResetTimeScale();
    SpeedIndex = index;
    RefreshSpeedButtons(index);
    return;
  }
  UIManagers* menus = UIManagers::Instance();
  // Checked before the pause below: returning after it would leave the run paused with no offer on
  // screen to resume it. Saves() comes last and logs its own error only when the run and the menus
  // are there.
  if (!manager || !menus || !Saves()) {
    engine::log::Error("run HUD: no run or no menus to offer the speed advert on; the speed stays");
    return;
  }
  manager->GamePause(true);
  // Drawn once per offer and handed on through the callbacks, so the reports of all stages carry
  // the same id. The upper bound is exclusive.
  const int unitId = engine::Random::Global().Range(kAdUnitIdFrom, kAdUnitIdTo);
  const char* adName = index == 2 ? kSpeed4AdName : kSpeed2AdName;
  // Stage 1 is reported before the offer opens, so it also counts offers that are cancelled later.
  if (links().reportRewardAd) links().reportRewardAd(adName, 1, unitId);
  engine::Ref<MenuGame> self(this);
  menus->ShowAdToast(
      index == 2 ? AdTipsKind::Speed4 : AdTipsKind::Speed2, {},
      [self, index, unitId] {
        // Accepting does not resume the run; it stays paused through the advert until
        // SpeedAdRewarded ends the pause.
        if (MenuGame* hud = self.get()) hud->SpeedAdConfirmed(index, unitId);
      },
      [] {
        // Cancelling looks the run up again and does not need the HUD, so the pause also ends if
        // the HUD has gone in the meantime.
        if (GameManager* run = GameManager::Instance()) run->GamePause(false);
      });
}

void MenuGame::SpeedAdConfirmed(int index, int unitId) {
  const std::string adName = index == 2 ? kSpeed4AdName : kSpeed2AdName;
  if (links().reportRewardAd) links().reportRewardAd(adName, 2, unitId);
  engine::Ref<MenuGame> self(this);
  // A failed advert leaves the run paused under the open offer, so the player can still cancel.
  AdShowService::ShowAd(
      kRewardedAd,
      [self, index, unitId] {
        if (MenuGame* hud = self.get()) hud->SpeedAdRewarded(index, unitId);
      },
      nullptr,
      [adName, unitId] {
        // Reports through the static links and a copied name, so this stage is sent whether or not
        // the HUD still exists.
        if (links().reportRewardAd) links().reportRewardAd(adName, 3, unitId);
      });
}

// The end of the offer. The order counts: the unlock comes before the buttons are refreshed, so
// the advert mark disappears, and the speed is saved before the time scale is reset.
void MenuGame::SpeedAdRewarded(int index, int unitId) {
  if (links().reportRewardAd) links().reportRewardAd(index == 2 ? kSpeed4AdName : kSpeed2AdName, 4, unitId);
  if (PlayerRunData* mine = PlayerRunData::Mine()) {
    // Index 1 pays 50 silver, and index 2 adds 25 to the damage stat. Without a local player the
    // bonus is skipped, but the speed is still applied.
    if (index == 1) mine->AddSilver(kSpeedAdSilver);
    else mine->AddStat(kDamageStat, kSpeedAdDamage);
  }
  if (SaveManager* saves = Saves()) saves->SetSpeedUnLock(index);
  SaveManager::GameSpeed.Set(GameSpeeds[static_cast<size_t>(index)]);
  GameManager* manager = GameManager::Instance();
  if (manager) manager->ResetTimeScale();
  SpeedIndex = index;
  RefreshSpeedButtons(index);
  // Ends the pause begun in AddSpeed; the offer's cancel callback, which would end it otherwise,
  // belongs to the other outcome.
  if (manager) manager->GamePause(false);
  UIManagers* menus = UIManagers::Instance();
  // The offer stayed open under the advert and is closed here, now that it has been paid.
  if (UIMenuAdTips* tips = menus ? menus->GetMenu<UIMenuAdTips>(MenuId::MenuAdTips) : nullptr) tips->SetCloseUI();
}

// --- pause ---

void MenuGame::GamePause() {
  // A finished run is left as it is, so the pause menu cannot open over its ending.
  if (GameManager::GetMatchState() == MatchState::Finish) return;
  GameManager* manager = GameManager::Instance();
  if (!manager) {
    engine::log::Error("run HUD: no run to pause");
    return;
  }
  manager->GamePause(true);
  if (UIManagers* menus = UIManagers::Instance()) menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuPause);
  else engine::log::Error("run HUD: no menus; the run is paused without its pause menu");
  // The advert kind comes from the configuration. No callback is passed, so neither the pause nor
  // the menu depends on how the advert ends.
  AdShowService::ShowAd(ClientStaticConfig::Instance().EnablePauseButtonAD, nullptr, nullptr, nullptr);
}

// --- skill ---

void MenuGame::OnClickUseSkill() {
  GameManager* manager = GameManager::Instance();
  // Stays false without a run or a spawner, so those cases end in the same toast as an empty
  // arena.
  bool anyAlive = false;
  if (manager && manager->EntitySpawnerManager) {
    for (const Entity* enemy : manager->EntitySpawnerManager->GetllAllEnemies())
      if (enemy && enemy->IsAlive() && !enemy->IsDead) anyAlive = true;
  }
  if (!anyAlive) {
    if (UIManagers* menus = UIManagers::Instance())
      menus->CreateToast(ToastKind::Tips1, kNoEnemyToast, kNoEnemyToastSeconds);
    return;
  }
  const PlayerRunData* mine = PlayerRunData::Mine();
  // A count of 0, or no local player, uses the skill at once. From 1 on, the use waits for the
  // advert's reward callback, and an advert that fails changes nothing.
  if (mine && mine->TimeSkillCount != 0) {
    engine::Ref<MenuGame> self(this);
    AdShowService::ShowAd(kRewardedAd, [self] { if (MenuGame* hud = self.get()) hud->UseSkillNow(); }, nullptr, nullptr);
    return;
  }
  UseSkillNow();
}

void MenuGame::UseSkillNow() {
  // The routine is started on the run controller and not on the HUD, unlike the sweep, which is
  // the HUD's own.
  if (GameManager* manager = GameManager::Instance()) manager->StartRoutine(manager->UseSkill(true));
  ShowSkillBtn();
}

void MenuGame::StartSkillEffect() {
  if (!RectSkillEffect) return;
  // A second use during a sweep stops the first one; otherwise two routines would move the same
  // band in the same frames.
  if (sweep_) StopRoutine(sweep_);
  sweep_ = StartRoutine(Sweep());
}

engine::Routine MenuGame::Sweep() {
  engine::RectTransform* band = RectSkillEffect.get();
  if (!band) co_return;
  band->gameObject().SetActive(true);
  // Only the height is animated, so the x the template gave the band is kept.
  const float x = band->anchoredPosition().x;
  band->SetAnchoredPosition({x, kSweepFromY});
  for (float elapsed = 0.f; elapsed < kSweepSeconds;) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    // Fetched again after each wait, as the band may be destroyed between two frames and the old
    // pointer would dangle.
    band = RectSkillEffect.get();
    if (!band) co_return;
    // Height follows elapsed time and not the number of frames: after 0.25 of the 0.5 seconds the
    // fraction is 0.5, which puts the band at -400 + 0.5 x 1000 = 100.
    band->SetAnchoredPosition({x, engine::math::Lerp(kSweepFromY, kSweepToY, elapsed / kSweepSeconds)});
  }
  band->gameObject().SetActive(false);
  // The routine is ending by itself, so its id is cleared and the next StartSkillEffect does not
  // try to stop it.
  sweep_ = 0;
}
