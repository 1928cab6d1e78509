#pragma once
// The common base of every card: identity, tags, effects and upgrade effects, and the card's
// persistent state (lock, levels), which the kinds keep in the persistent store under keys formed
// from ItemName and read fresh on every access.
//
// Cards are loaded with the game database (CardLoader) and live as long as it does; their authored
// fields never change at run time. Applying the effects to a run is done by the run code, which
// turns each EffectDef into a live effect.
#include <memory>
#include <string>
#include <vector>

#include "data/CardEnums.h"
#include "data/EffectDef.h"
#include "data/UpgradeData.h"
#include "engine/core/Name.h"

class DataReader;
class CharacterCard;
class DifficultyCard;
class PropCard;
class LevelUpCard;
class EquipCard;
class WeaponCard;

enum class CardKind { Character, Difficulty, Prop, LevelUp, Equip, Weapon };

// The persistent keys of one card: ItemName followed by the suffix.
struct CardKeys {
  std::string Lock;          // "_LOCK": unlocked when non-zero
  std::string Level;         // "_Level"
  std::string LevelUp;       // "_LevelUp"
  std::string EndLessDiff;   // "_EndLessDiff"
  std::string EndLessLevel;  // "_EndLessLevel"
  std::string Equiped;       // "_Equiped": 1 = equipped
  std::string TodayADPro;    // "TodayADPro", without an underscore
};

class CardBase {
 public:
  explicit CardBase(CardKind kind) : kind_(kind) {}
  virtual ~CardBase() = default;
  CardBase(const CardBase&) = delete;
  CardBase& operator=(const CardBase&) = delete;

  CardKind kind() const { return kind_; }
  // The card as one of its kinds, or null (a weapon card is also an equipment card).
  WeaponCard* AsWeapon();
  const WeaponCard* AsWeapon() const;
  PropCard* AsProp();
  const PropCard* AsProp() const;
  EquipCard* AsEquip();
  const EquipCard* AsEquip() const;
  CharacterCard* AsCharacter();
  const CharacterCard* AsCharacter() const;
  DifficultyCard* AsDifficulty();
  LevelUpCard* AsLevelUp();

  // Authored fields, in declaration order.
  int ID = 0;  // index in the database array of its kind (set by the database)
  int CardNumber = 0;
  std::vector<CardType> CardTypes;
  std::string ItemName;
  std::string ItemType;
  std::string IconPath;
  std::string PropertyDescribe;
  std::vector<EffectDef> Effects;
  std::string UpgradeIds;
  // Entry i - 1 holds the extra effects of upgrade level i (weapon cards: WeaponUpgradeData).
  std::vector<std::unique_ptr<UpgradeData>> UpgradeDatas;
  std::string Remarks;

  // Run-time state.
  CardState CartState = CardState::Show;
  virtual int EndLessLevel() const { return endLessLevel_; }
  virtual void SetEndLessLevel(int value) { endLessLevel_ = value; }
  virtual bool IsLock() const { return isLock_; }
  virtual void SetIsLock(bool value) { isLock_ = value; }
  virtual int LevelUp() const { return levelUp_; }
  virtual void SetLevelUp(int value) { levelUp_ = value; }
  virtual int Level() const { return level_; }
  virtual void SetLevel(int value) { level_ = value; }
  virtual int EndLessDiff() const { return endLessDiff_; }
  virtual void SetEndLessDiff(int value) { endLessDiff_ = value; }
  virtual bool IsDefaultLock() const { return isDefaultLock_; }
  virtual int CardPrice() const { return cardPrice_; }
  // Drops the cached sprites and templates of the card (none are cached by the data layer).
  virtual void ReleaseCachedAssets() {}

  bool HasCardType(CardType type) const;
  // Some effect of Effects has that Key.
  bool HasEffectWithKey(engine::Name key) const;
  // Some effect of Effects is exactly of that kind.
  bool HasEffectOfType(EffectKind kind) const;
  // The list holds an effect of exactly the same kind with equal Key and CustomKey.
  static bool ContainsEffect(const std::vector<EffectDef>& list, const EffectDef& effect);
  // 0 below level 1; else the summed value of the matching effects of upgrade entries 1 ... level.
  int GetUpgradeBonus(const EffectDef& effect, int level) const;

  // The persistent keys of the card, formed from the current ItemName.
  const CardKeys& Keys() const;

  // Reads the authored fields; kinds read their own after those of the base.
  virtual void Read(DataReader& r);

 protected:
  // A new, empty entry of UpgradeDatas as this kind stores it.
  virtual std::unique_ptr<UpgradeData> NewUpgradeData() const { return std::make_unique<UpgradeData>(); }

 private:
  CardKind kind_;
  int level_ = 0;
  int levelUp_ = 0;
  int endLessLevel_ = 0;
  int endLessDiff_ = 0;
  bool isLock_ = false;
  bool isDefaultLock_ = false;
  int cardPrice_ = 0;
  mutable std::string keysFor_;
  mutable bool keysBuilt_ = false;
  mutable CardKeys keys_;
};
