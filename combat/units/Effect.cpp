/*
 * Carries out the behaviour shared by the effect kinds: changing a run's stats or effect lists,
 * and describing the effect in text. Apply and Unapply choose their branch from the same two
 * fields, CustomKey and Storage, so both take the same path for one effect. What a single
 * application must remember goes into the run data under its instance key, since the effect object
 * itself is shared and const. For descriptions, GetText collects arguments and signs, lets
 * CustomArgs overwrite some of them, and passes the result to EffectTextFormatter.
 */
#include "combat/units/Effect.h"

#include <charconv>

#include "combat/units/EffectTextFormatter.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "data/CardBase.h"
#include "data/EquipData.h"
#include "data/SaveManager.h"
#include "data/UpgradeData.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/services/NumberText.h"

namespace {

// An unset or empty name gives a default key, so two definitions that both leave a key out compare
// as equal.
StatKey KeyOfName(engine::Name name) {
  if (!name.valid() || name.str().empty()) return {};
  return StatKey(name.str());
}

// The same class with the same Key and CustomKey.
bool SameEffect(const EffectDef& def, const Effect& effect) {
  // The value is not compared: an upgrade's definition worth 2 matches the card's effect worth 5,
  // which is how GetValue finds the amounts to add up.
  return def.Kind == effect.kind() && KeyOfName(def.Key) == effect.Key && KeyOfName(def.CustomKey) == effect.CustomKey;
}

bool ListHolds(const std::vector<EffectDef>& list, const Effect& effect) {
  for (const EffectDef& def : list) {
    if (SameEffect(def, effect)) return true;
  }
  return false;
}

std::string Text(int number) { return std::to_string(number); }

}  // namespace

EffectSign SignOf(int number) {
  return number > 0 ? EffectSign::POSITIVE : number < 0 ? EffectSign::NEGATIVE : EffectSign::NEUTRAL;
}

// Made on first call and shared by the whole process; the reference lets callers install hooks as
// well as read them.
Effect::Hooks& Effect::hooks() {
  static Hooks h;
  return h;
}

Effect::Effect(const EffectDef& def) : Effect(EffectKind::Effect, def) {}

Effect::Effect(EffectKind kind, const EffectDef& def)
    : OwnerNumber(def.OwnerNumber),
      OwnerType(def.OwnerType),
      Key(KeyOfName(def.Key)),
      TextKey(def.TextKey),
      value(def.value),
      CustomKey(KeyOfName(def.CustomKey)),
      Storage(def.Storage),
      Sign(def.Sign),
      Remarks(def.Remarks),
      NeedingOperator(def.NeedingOperator),
      NeedingPercent(def.NeedingPercent),
      CustomArgs(def.CustomArgs),
      kind_(kind) {}

bool Effect::IsA(EffectKind kind) const {
  // Climbs from the effect's own kind through its bases. The match is tested before the stop at
  // the root, so asking for EffectKind::Effect is true for every kind.
  for (EffectKind k = kind_;; k = effect_kinds::BaseOf(k)) {
    if (k == kind) return true;
    if (k == EffectKind::Effect) return false;
  }
}

std::string_view Effect::DescriptionKey() const {
  if (!TextKey.empty()) return TextKey;
  return Key.str();
}

int Effect::IntOr(const EffectDef& def, const char* name, int fallback) {
  const auto it = def.Fields.find(name);
  // A number with a fraction, such as 2.5, is not an integer in JSON and gives the fallback,
  // whereas FloatOr also accepts whole numbers.
  return it != def.Fields.end() && it->is_number_integer() ? it->get<int>() : fallback;
}
float Effect::FloatOr(const EffectDef& def, const char* name, float fallback) {
  const auto it = def.Fields.find(name);
  return it != def.Fields.end() && it->is_number() ? it->get<float>() : fallback;
}
bool Effect::BoolOr(const EffectDef& def, const char* name, bool fallback) {
  const auto it = def.Fields.find(name);
  return it != def.Fields.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
std::string Effect::TextOr(const EffectDef& def, const char* name, std::string_view fallback) {
  const auto it = def.Fields.find(name);
  return it != def.Fields.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}
const nlohmann::json& Effect::ObjectOr(const EffectDef& def, const char* name) {
  // Static because the function returns a reference, which must outlive the call when the field is
  // absent.
  static const nlohmann::json empty = nlohmann::json::object();
  const auto it = def.Fields.find(name);
  return it != def.Fields.end() && it->is_object() ? *it : empty;
}

// --- run data ---

void Effect::Apply(PlayerRunData& data, EffectInstanceKey key) const {
  if (!CustomKey.valid() && Storage == EffectStorage::REPLACE) {
    // The old value has to be stored before SetStat overwrites it. With a stat at 10 and an effect
    // value of 3, 10 is remembered, the stat becomes 3, and Unapply puts 10 back.
    data.EffectState(key).BaseValue = data.GetInt(Key);
    data.SetStat(Key, value);
  } else if (!CustomKey.valid() && Storage == EffectStorage::SUM) {
    // The sum is formed in 64 bits because two large ints could overflow before the clamp sees
    // them.
    data.SetStat(Key, ClampToInt(int64_t{data.GetInt(Key)} + value));
  } else {
    JoinList(data, CustomKey, key);
  }
}

void Effect::Unapply(PlayerRunData& data, EffectInstanceKey key) const {
  if (!CustomKey.valid() && Storage == EffectStorage::REPLACE) {
    const EffectInstanceState* state = data.EffectStates().Find(key);
    // Without a remembered value there is nothing to restore, and writing a default would wipe the
    // stat.
    if (!state) {
      engine::log::Error("effect '{}': removed without having been applied; the stat stays as it is", Key.str());
      return;
    }
    data.SetStat(Key, state->BaseValue);
  } else if (!CustomKey.valid() && Storage == EffectStorage::SUM) {
    data.SetStat(Key, ClampToInt(int64_t{data.GetInt(Key)} - value));
  } else {
    LeaveList(data, CustomKey, key);
  }
}

namespace {

// Adds or removes the effect in the list under listKey, whatever element class that list holds,
// when the effect is of that class.
template <typename T>
bool TryList(PlayerRunData& data, StatKey listKey, const Effect& effect, EffectInstanceKey key, bool join,
             bool& found) {
  // A null result means that the key does not hold a list of this element class, and the caller
  // goes on to the next class.
  auto* list = data.Stats.FindObject<EffectList<T>>(listKey);
  if (!list) return false;
  found = true;
  const T* typed = dynamic_cast<const T*>(&effect);
  if (!typed) {
    engine::log::Error("effect '{}': the list '{}' does not take this kind of effect", effect.Key.str(), listKey.str());
    // Returns true although nothing was added: the list has been identified, so trying further
    // classes would be pointless.
    return true;
  }
  if (join) AddToEffectList(*list, typed, key);
  else RemoveFromEffectList(*list, typed, key);
  return true;
}

void ChangeList(PlayerRunData& data, StatKey listKey, const Effect& effect, EffectInstanceKey key, bool join) {
  if (!listKey.valid()) {
    engine::log::Error("effect '{}': no list key", effect.Key.str());
    return;
  }
  if (data.Stats.KindOf(listKey) != StatDictionary::Kind::Object) {
    // Logs the missing key (or the wrong kind) as every list read does.
    (void)data.GetList<EffectList<Effect>>(listKey);
    return;
  }
  bool found = false;
  // The chain of || stops at the first class whose list is found, so at most one list is changed.
  // A list with a new element class needs its own line here, or joining it ends in the error
  // below.
  TryList<Effect>(data, listKey, effect, key, join, found) ||
      TryList<StatEffect>(data, listKey, effect, key, join, found) ||
      TryList<ItemExplodingEffect>(data, listKey, effect, key, join, found) ||
      TryList<GainStatForEveryStatEffect>(data, listKey, effect, key, join, found) ||
      TryList<ChanceStatDamageEffect>(data, listKey, effect, key, join, found) ||
      TryList<ProjectileEffect>(data, listKey, effect, key, join, found) ||
      TryList<ClassBonusEffect>(data, listKey, effect, key, join, found) ||
      TryList<ConvertStatEffect>(data, listKey, effect, key, join, found) ||
      TryList<StructureEffect>(data, listKey, effect, key, join, found) ||
      TryList<LevelUpEffect>(data, listKey, effect, key, join, found) ||
      TryList<WeaponEffect>(data, listKey, effect, key, join, found);
  if (!found) engine::log::Error("effect '{}': '{}' holds no effect list", effect.Key.str(), listKey.str());
}

}  // namespace

void Effect::JoinList(PlayerRunData& data, StatKey listKey, EffectInstanceKey key) const {
  ChangeList(data, listKey, *this, key, true);
}

void Effect::LeaveList(PlayerRunData& data, StatKey listKey, EffectInstanceKey key) const {
  ChangeList(data, listKey, *this, key, false);
}

// --- description ---

int Effect::GetValue(const PlayerRunData*, const CardBase* card, int level, int equipId) const {
  int r = value;
  if (level < 0 || !card) return r;
  const bool equipment = card->AsEquip() != nullptr && card->kind() == CardKind::Equip;
  if (!equipment) {
    // An effect that comes just from upgrades starts at 0, because the loop below adds its own
    // definition's value; starting from value would count it twice. A card effect of 5 with
    // matching upgrades of 2 and 3 gives 10 at level 2.
    if (!ListHolds(card->Effects, *this)) r = 0;
  } else if (SaveManager* saves = SaveManager::Instance()) {
    if (std::shared_ptr<EquipData> piece = saves->GetEquipData(equipId)) {
      if (hooks().equipLevelBonus) {
        // The fraction of the bonus is cut off, so a piece bonus of 2.9 adds 2.
        r = ClampToInt(int64_t{r} + engine::math::TruncToInt(hooks().equipLevelBonus(*piece, *this, level)));
      }
    }
  }
  // Levels beyond the card's upgrade list add nothing more.
  const int upgrades = std::min(level, static_cast<int>(card->UpgradeDatas.size()));
  for (int i = 0; i < upgrades; ++i) {
    const UpgradeData* upgrade = card->UpgradeDatas[static_cast<size_t>(i)].get();
    if (!upgrade) continue;
    for (const EffectDef& def : upgrade->Effects) {
      if (SameEffect(def, *this)) r = ClampToInt(int64_t{r} + def.value);
    }
  }
  return r;
}

std::vector<std::string> Effect::GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                         int equipId) const {
  return {Text(GetValue(data, card, level, equipId)), Key.str()};
}

std::string Effect::GetText(const PlayerRunData* data, const CardBase* card, int level, int equipId,
                            bool coloured) const {
  const std::string_view k = DescriptionKey();
  std::vector<std::string> args = GetArgs(data, card, level, equipId);
  const int v = GetValue(data, card, level, equipId);
  std::vector<EffectSign> signs;
  signs.reserve(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    // FROM_ARG looks at the effect's plain value, while FROM_VALUE looks at the total for the
    // level, so the two can differ once upgrades or a piece's bonus count.
    switch (Sign) {
      case EffectSign::FROM_ARG: signs.push_back(SignOf(value)); break;
      case EffectSign::FROM_VALUE: signs.push_back(SignOf(v)); break;
      default: signs.push_back(Sign); break;
    }
  }
  for (const EffectCustomArg& custom : CustomArgs) {
    if (custom.Index < 0) {
      engine::log::Error("effect '{}': custom argument index {} is negative; skipped", Key.str(), custom.Index);
      continue;
    }
    const size_t i = static_cast<size_t>(custom.Index);
    // Grows both lists together so that signs[i] stays the sign of args[i]. With two arguments and
    // index 4, three empty ones are added at 2, 3 and 4.
    while (args.size() < i + 1) {
      args.emplace_back();
      signs.push_back(EffectSign::NEUTRAL);
    }
    // The current argument is passed in as the text to keep, so a custom entry can change the sign
    // or format alone.
    args[i] = GetArgValue(data, custom.Value, args[i]);
    const int code = static_cast<int>(custom.Value);
    switch (custom.Sign) {
      case EffectSign::FROM_ARG: signs[i] = SignOf(code); break;
      case EffectSign::FROM_VALUE: signs[i] = SignOf(value); break;
      default: signs[i] = custom.Sign; break;
    }
    args[i] = FormatArg(custom.Format, args[i], code);
  }
  // An uncoloured text is requested by handing the formatter an empty sign list.
  if (!coloured) signs.clear();
  return EffectTextFormatter::Format(*this, k, args, signs);
}

std::string Effect::GetArgValue(const PlayerRunData* data, EffectArgValue kind, std::string_view text) const {
  switch (kind) {
    case EffectArgValue::VALUE: return Text(value);
    case EffectArgValue::KEY: return Key.str();
    case EffectArgValue::UNIQUE_WEAPONS: {
      // Multiplied in 64 bits, since the count times value may not fit an int; outside a run the
      // count is 0.
      const int64_t n = data ? static_cast<int64_t>(data->UniqueWeaponChanges.size()) : 0;
      return std::to_string(n * value);
    }
    case EffectArgValue::ADDITIONAL_WEAPONS: {
      const int64_t n = data ? static_cast<int64_t>(data->Weapons.size()) : 0;
      return std::to_string(n * value);
    }
    case EffectArgValue::SCALING_STAT:
      // Scaling values are written in hundredths: a value of 50 is passed on as a scale of 0.5.
      return hooks().scalingStatText ? hooks().scalingStatText(Key, static_cast<float>(value) * 0.01f) : std::string();
    case EffectArgValue::SCALING_STAT_VALUE: {
      const float sum = data && hooks().sumScalingStats
                            ? hooks().sumScalingStats(*data, Key, static_cast<float>(value) * 0.01f)
                            : 0.f;
      return engine::FormatNumber(sum);
    }
    case EffectArgValue::MAX_NB_OF_WAVES: return Text(PlayerRunData::MaxWave);
    case EffectArgValue::USUAL:
    // Neither kind is computed here; both fall through to the text that was passed in.
    case EffectArgValue::TIER: break;
  }
  return std::string(text);
}

std::string Effect::FormatArg(EffectArgFormat format, std::string_view text, int number) {
  switch (format) {
    case EffectArgFormat::ARG_VALUE_AS_NUMBER: return Text(number);
    case EffectArgFormat::PERCENT: {
      float parsed = 0.f;
      if (!engine::ParseNumber(text, parsed)) {
        engine::log::Warn("effect text: '{}' is not a number; shown as it is", text);
        return std::string(text);
      }
      // Divides by 100 and adds no percent sign: "150" becomes the number 1.5.
      return engine::FormatNumber(parsed * 0.01f);
    }
    case EffectArgFormat::USUAL: break;
  }
  return std::string(text);
}
