#include "combat/units/EquipRules.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "combat/units/Effect.h"
#include "combat/units/PlayerRunData.h"
#include "data/EquipCard.h"
#include "data/EquipStatLines.h"
#include "data/GameData.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/services/NumberText.h"
#include "framework/GameUtils.h"

namespace {

const StatKey kEngineering{"stat_engineering"};
const StatKey kPercentDamage{"stat_percent_damage"};
const StatKey kAttackSpeed{"stat_attack_speed"};

bool SameLine(const Effect& a, const Effect& b) {
  return a.kind() == b.kind() && a.Key == b.Key && a.CustomKey == b.CustomKey;
}

// The card's entries UpgradeValues[first + 2j] for j = 0 ... levels - 1, summed; entries past the
// end of the list count nothing.
float SumUpgradeValues(const EquipCard& card, int first, int levels) {
  float sum = 0.f;
  const int size = static_cast<int>(card.UpgradeValues.size());
  for (int j = 0; j < levels; ++j) {
    const int at = first + 2 * j;
    if (at >= size) {
      engine::log::Error("equipment card {}: UpgradeValues holds {} entries, level {} needs entry {}; the rest counts 0",
                         card.CardNumber, size, levels, at);
      break;
    }
    sum += card.UpgradeValues[static_cast<size_t>(at)];
  }
  return sum;
}

// The rolled-line table and the card's tier as its column, or null (logged) when either is missing.
const EquipStatLines* LineTable(const EquipCard& card) {
  const EquipStatLines* table = EquipStatLines::Instance();
  if (!table) {
    engine::log::Error("equipment card {}: no stat line table; its pieces roll no lines", card.CardNumber);
    return nullptr;
  }
  if (card.Level() < 1 || card.Level() > EquipStatLine::kTiers) {
    engine::log::Error("equipment card {}: tier {} is not 1 to {}; no stat line", card.CardNumber, card.Level(),
                       EquipStatLine::kTiers);
    return nullptr;
  }
  return table;
}

size_t Column(const EquipCard& card) { return static_cast<size_t>(card.Level() - 1); }

// The bonus of the line at the piece's level, in whole steps.
int WholeBonus(const EquipData& piece, const Effect& line) {
  return engine::math::TruncToInt(EquipRules::GetLevelUpProp(piece, line, piece.Level));
}

}  // namespace

const EquipCard* EquipRules::Card(const EquipData& piece) {
  const GameData* db = GameData::Instance();
  return db ? db->GetCardByNumber(piece.CardNumber) : nullptr;
}

const WeaponCard* EquipRules::WeaponCardOf(const EquipData& piece) {
  const EquipCard* card = Card(piece);
  return card ? card->AsWeapon() : nullptr;
}

void EquipRules::CreateEffect(EquipData& piece) {
  piece.Effects.clear();
  const EquipCard* card = Card(piece);
  if (!piece.ExtraEffects.empty()) {
    engine::log::Warn("equipment piece {} already has its stat lines; they are kept", piece.Id);
  } else if (!card) {
    engine::log::Error("equipment piece {}: no card numbered {}; no stat lines rolled", piece.Id, piece.CardNumber);
  } else if (card->EquipType == EquipType::Weapon) {
    // A weapon piece's lines start at nothing; what they give comes from its level.
    piece.ExtraEffects.push_back({card->HasEffectOfType(EffectKind::TurretEffect) ? kEngineering.str() : kPercentDamage.str(), 0});
    piece.ExtraEffects.push_back({kAttackSpeed.str(), 0});
  } else if (const EquipStatLines* table = LineTable(*card)) {
    // The lower of two distinct rows: the first rows are the likelier ones. A ring keeps both.
    std::vector<int> rows = GameUtils::GetDistinctRandomInts(0, static_cast<int>(table->Lines.size()), 2);
    std::sort(rows.begin(), rows.end());
    if (card->EquipType != EquipType::Ring && rows.size() > 1) rows.erase(rows.begin() + 1, rows.end());
    for (int row : rows) {
      const EquipStatLine& line = table->Lines[static_cast<size_t>(row)];
      piece.ExtraEffects.push_back({line.Key.str(), line.Values[Column(*card)]});
    }
  }
  InitEffect(piece);
}

void EquipRules::InitEffect(EquipData& piece) {
  piece.Effects.clear();
  piece.Effects.reserve(piece.ExtraEffects.size());
  for (const StatPair& line : piece.ExtraEffects) {
    if (line.Item1.empty()) {
      // Kept so that Effects stays one per line; it names no stat and changes nothing.
      engine::log::Error("equipment piece {}: a stat line has no key; it does nothing", piece.Id);
      piece.Effects.push_back(Effect::MakeRuntime(StatKey(), line.Item2));
      continue;
    }
    piece.Effects.push_back(Effect::MakeRuntime(StatKey(line.Item1), line.Item2));
  }
}

float EquipRules::GetLevelUpProp(const EquipData& piece, const Effect& line, int levels) {
  if (levels <= 0) return 0.f;
  const EquipCard* card = Card(piece);
  if (!card) return 0.f;
  const bool weapon = card->EquipType == EquipType::Weapon;
  float bonus = 0.f;
  // A line the card itself lists grows by the card's own increments.
  int own = -1;
  for (size_t i = 0; i < card->Effects.size() && own < 0; ++i) {
    if (SameLine(*Effect::Of(card->Effects[i]), line)) own = static_cast<int>(i);
  }
  if (own >= 0 && !weapon) {
    // Two increments per level serve the first two effects; a third one (warned of when the
    // card was read) does not grow.
    if (own >= static_cast<int>(EquipCard::kMaxEffects)) return 0.f;
    bonus = SumUpgradeValues(*card, own, levels);
  } else {
    int rolled = -1;
    for (size_t a = 0; a < piece.Effects.size() && rolled < 0; ++a) {
      if (piece.Effects[a] && SameLine(*piece.Effects[a], line)) rolled = static_cast<int>(a);
    }
    if (rolled < 0) return 0.f;
    if (weapon) {
      bonus = SumUpgradeValues(*card, rolled, levels);
    } else {
      const EquipStatLines* table = LineTable(*card);
      const int row = table ? table->RowOf(line.Key) : -1;
      if (row < 0) return 0.f;
      bonus = table->Lines[static_cast<size_t>(row)].LevelUpValues[Column(*card)] * static_cast<float>(levels);
    }
  }
  return static_cast<float>(RoundToTenth(bonus));
}

namespace {

// Each line on (sign 1) or off (sign -1): its own value, then its level bonus in whole steps.
void ChangeRun(EquipData& piece, PlayerRunData& run, int sign) {
  for (size_t i = 0; i < piece.Effects.size(); ++i) {
    const Effect* line = piece.Effects[i].get();
    if (!line || !line->Key.valid()) continue;
    if (run.Stats.KindOf(line->Key) == StatDictionary::Kind::Object) {
      // A saved line naming one of the run's lists would overwrite the list.
      engine::log::Error("equipment piece {}: '{}' holds a list, not a stat; the line is not applied", piece.Id,
                         line->Key.str());
      continue;
    }
    const EffectInstanceKey key{0, static_cast<uint32_t>(i)};
    if (sign > 0) line->Apply(run, key);
    else line->Unapply(run, key);
    const int64_t bonus = int64_t{sign} * WholeBonus(piece, *line);
    run.SetStat(line->Key, ClampToInt(GameUtils::GetValue(run.Stats, line->Key) + bonus));
  }
}

}  // namespace

void EquipRules::EquipThis(EquipData& piece, PlayerRunData& run) { ChangeRun(piece, run, 1); }

void EquipRules::DiscardThis(EquipData& piece, PlayerRunData& run) { ChangeRun(piece, run, -1); }

std::string EquipRules::GetStatsText(const EquipData& piece, int upLevel) {
  const EquipCard* card = Card(piece);
  const PlayerRunData* mine = PlayerRunData::Mine();
  std::string text;
  for (const std::shared_ptr<Effect>& line : piece.Effects) {
    if (!line) continue;
    const std::string description = line->GetText(mine, card, piece.Level, piece.Id, true);
    text += description;
    if (piece.Level < upLevel) {
      const double gain =
          RoundToTenth(double{GetLevelUpProp(piece, *line, upLevel)} - double{GetLevelUpProp(piece, *line, piece.Level)});
      const float shown = static_cast<float>(gain);
      if (shown != 0.f) {
        text += kGainOpen;
        text += "+";
        text += engine::FormatNumber(shown);
        text += kGainClose;
      }
    }
    if (!description.empty()) text += "\r\n";
  }
  return text;
}

double EquipRules::RoundToTenth(double value) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return std::nearbyint(value * 10.0) / 10.0;
}
