/*
 * Builds the description by walking the card's own effects and then those of its upgrade levels,
 * sending each through AppendEffect. That helper asks the shared live effect for its text and adds
 * the gains between the current and the target level. The list of definitions already shown links
 * the two loops, so the card's own effects must go first.
 */
#include "combat/units/CardEffectsText.h"

#include <cmath>
#include <memory>
#include <vector>

#include "combat/units/Effect.h"
#include "combat/units/PlayerRunData.h"
#include "data/CardBase.h"
#include "data/EquipData.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"

namespace {

// One effect's line: its text at the card's (or piece's) level, the gains up to the target level,
// and a line break when the text is not empty.
void AppendEffect(std::string& out, const CardBase& card, const EffectDef& def, int target, int equipId,
                  const EquipData* piece) {
  const Effect* effect = Effect::Of(def);
  const int at = piece ? piece->Level : card.LevelUp();
  const std::string text = effect->GetText(PlayerRunData::Mine(), &card, at, equipId, true);
  out += text;
  if (card.LevelUp() < target) {
    // If the bonus is 2 at the card's level and 5 at the target, the text gains "(+3)".
    const int gain = card.GetUpgradeBonus(def, target) - card.GetUpgradeBonus(def, card.LevelUp());
    if (gain != 0) out += fmt::format("{}{}{}", CardEffectsText::kGainOpen, gain, CardEffectsText::kGainClose);
  }
  const auto& levelBonus = Effect::hooks().equipLevelBonus;
  if (piece && at < target && levelBonus) {
    // Rounded to one decimal: a difference of 1.26 becomes 12.6, then 13, then 1.3. A difference
    // of 0.04 rounds to 0 and shows nothing.
    const double gain = std::round((levelBonus(*piece, *effect, target) - levelBonus(*piece, *effect, at)) * 10.0) / 10.0;
    if (gain != 0.0) out += fmt::format("{}{}{}", CardEffectsText::kGainOpen, gain, CardEffectsText::kGainClose);
  }
  if (!text.empty()) out += CardEffectsText::kLineBreak;
}

}  // namespace

std::string CardEffectsText::Of(const CardBase& card, int level, int equipId, const EquipData* given) {
  const int target = level == -1 ? card.LevelUp() : level;
  const EquipData* piece = given;
  // Holds the profile's piece for the whole call, because piece is just a raw pointer into it.
  std::shared_ptr<EquipData> owned;
  if (!piece && equipId > 0) {
    if (SaveManager* saves = SaveManager::Instance()) owned = saves->GetEquipData(equipId);
    piece = owned.get();
    if (!piece) engine::log::Warn("effects text of {}: no owned equipment piece {}", card.ItemName, equipId);
  }
  std::string out;
  std::vector<EffectDef> seen;
  for (const EffectDef& def : card.Effects) {
    AppendEffect(out, card, def, target, equipId, piece);
    seen.push_back(def);
  }
  // Levels count from 1 and the list from 0, so level 1 reads entry 0; a target past the last
  // upgrade stops at the end of the list.
  for (int i = 1; i <= target && static_cast<size_t>(i) <= card.UpgradeDatas.size(); ++i) {
    for (const EffectDef& def : card.UpgradeDatas[static_cast<size_t>(i - 1)]->Effects) {
      if (CardBase::ContainsEffect(seen, def)) continue;
      AppendEffect(out, card, def, target, equipId, piece);
      seen.push_back(def);
    }
  }
  return out;
}
