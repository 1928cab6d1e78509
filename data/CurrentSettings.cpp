/*
 * Changes balances and settings in the one saved profile and writes it out at once. Gold, diamond
 * and stamina changes are saved before they are broadcast. A stamina spend passes through
 * CheckStrength first, and the regeneration countdown is kept going after a refusal as well as
 * after a change. Language and display settings are stored without an event.
 */
#include "data/StrengthCountdown.h"
#include "data/CurrentSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "framework/EventCenter.h"
#include "framework/GameUtils.h"
#include "framework/UIManagers.h"

namespace {

// The text key of the low-stamina toast.
constexpr const char* kStrengthRefusedKey = "Txt_Tips_StrengthLow";

PlayerSave& Profile() { return SaveManager::Instance()->state; }

void SaveProfile() { SaveManager::Instance()->Save(); }

std::string DeviceLanguage() {
  if (CurrentSettings::systemLanguage) return CurrentSettings::systemLanguage();
  // The first variable that is set and not empty decides: "fr_FR" in LC_ALL gives English without
  // a look at LANG.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string_view locale(value);
    // These two prefixes must be tested before the bare "zh", which would match them too.
    if (locale.starts_with("zh_TW") || locale.starts_with("zh_HK")) return "ChineseTraditional";
    if (locale.starts_with("zh")) return "ChineseSimplified";
    return "English";
  }
  return "English";
}

}  // namespace

void CurrentSettings::Start() {
  UpdateSave();
  InitLanguage();
}

void CurrentSettings::UpdateGolds(int32_t delta) {
  Profile().GoldsNumber += delta;
  SaveProfile();
  EventCenter::Broadcast(MetaEventType::ChangeGolds, MetaEventArg{delta});
}

void CurrentSettings::UpdateCurrency(int32_t delta) {
  Profile().DiamondNumber += delta;
  SaveProfile();
  EventCenter::Broadcast(MetaEventType::ChangeDiamond, MetaEventArg{delta});
}

bool CurrentSettings::CheckStrength(int32_t cost) {
  const int32_t points = Profile().StrengthNumber;
  // With the floor at 4, 5 points can pay a cost of 5 and end at 0, while 4 points cannot pay even
  // 1. A cost of 0 or less passes.
  if (cost <= 0 || (points > kStrengthSpendFloor && int64_t{points} - cost >= 0)) return true;
  engine::log::Info("Not enough stamina ({} stamina, {} asked)", points, cost);
  // A refused spend leaves the regeneration running: a player at 0 gets points back.
  StrengthCountdown::Keep(*SaveManager::Instance());
  if (UIManagers* ui = UIManagers::Instance()) {
    ui->ShowToast(ToastKind::Tips4, GameUtils::Localize(kStrengthRefusedKey), 3.f);
    ui->AddOverlayMenu<UIMenuBase>(MenuId::MenuBuyStrength);
  }
  return false;
}

bool CurrentSettings::UpdateStrength(int32_t delta, bool allowOverCap) {
  int32_t& points = Profile().StrengthNumber;
  // Widened before the negation because -INT32_MIN does not fit in 32 bits.
  if (delta < 0 && !CheckStrength(static_cast<int32_t>(std::min<int64_t>(-int64_t{delta}, INT32_MAX)))) return false;
  // With the cap at 30, 28 points plus 5 give 30, and 35 plus 5 stay 35.
  if (delta > 0 && !allowOverCap) {
    // A gain fills up to the cap; points bought or rewarded above it stay.
    points = std::max(points, static_cast<int32_t>(std::min<int64_t>(int64_t{points} + delta, kStrengthCap)));
  } else {
    points += delta;
  }
  SaveProfile();
  // Unlike the gold and diamond events, this one carries the over-cap flag and not the amount.
  EventCenter::Broadcast(MetaEventType::ChangeStrength, MetaEventArg{allowOverCap});
  StrengthCountdown::Keep(*SaveManager::Instance());
  return true;
}

void CurrentSettings::UpdateLanguage(std::string_view code) {
  engine::Localization& texts = engine::Localization::Main();
  const bool offered = isLanguageOffered ? isLanguageOffered(code) : texts.HasLanguage(code);
  if (!offered) {
    engine::log::Warn("Language \"{}\" is not offered; ignored", code);
    return;
  }
  // An offered language without loaded texts is still stored below.
  if (!texts.SetCurrentLanguage(code)) engine::log::Warn("Language \"{}\" has no loaded texts", code);
  // InitLanguage passes a view of this very string, so a copy is built before the assignment
  // overwrites it.
  Profile().LanguageCode = std::string(code);
  SaveProfile();
}

void CurrentSettings::InitLanguage() {
  const std::string& stored = Profile().LanguageCode;
  if (!stored.empty()) {
    UpdateLanguage(stored);
    return;
  }
  const std::string device = DeviceLanguage();
  const bool chinese = device == "Chinese" || device == "ChineseSimplified" || device == "ChineseTraditional";
  UpdateLanguage(chinese ? "zh-CN" : "en");
}

void CurrentSettings::UpdateShowPing(bool show) {
  Profile().ShowPing = show;
  ShowPing = show;
  SaveProfile();
}

void CurrentSettings::UpdateShowFrameRate(bool show) {
  Profile().ShowFrameRate = show;
  ShowFrameRate = show;
  SaveProfile();
}

// Feeds each stored switch back through its setter, which brings the members in line with the
// profile.
void CurrentSettings::UpdateSave() {
  UpdateShowFrameRate(Profile().ShowFrameRate);
  UpdateShowPing(Profile().ShowPing);
}

std::string CurrentSettings::GetCurLanguage() const { return engine::Localization::Main().CurrentLanguage(); }
