#pragma once
// What the game data reads of the local player's run: the stat dictionary, the owned cards and
// the run-wide values. The run's own data implements it and installs itself with SetLocal; tests
// install a fake. Reads never build a string: stats are looked up by interned name.
#include "engine/core/Name.h"

class CardBase;
class CharacterCard;
class WeaponCard;
struct ShopItem;

class RunView {
 public:
  virtual ~RunView() = default;

  // The stored int of a stat key (0, with the missing-key error, when absent).
  virtual int GetValue(engine::Name key) const = 0;
  // The total of a stat (stored value with its gain, wave bonus and linked part).
  virtual float GetStat(engine::Name key) const = 0;

  // Owned weapons in the order gained (duplicates allowed) and owned item cards.
  virtual int WeaponCount() const = 0;
  virtual const WeaponCard* WeaponAt(int index) const = 0;
  virtual int ItemCount() const = 0;
  virtual const CardBase* ItemAt(int index) const = 0;
  virtual const CharacterCard* Character() const = 0;
  // The first owned item with that card number, else null.
  virtual const CardBase* FindItem(int cardNumber) const = 0;
  // Shop goods kept between waves.
  virtual int LockedShopItemCount() const = 0;
  virtual const ShopItem* LockedShopItemAt(int index) const = 0;

  // Run-wide values.
  virtual int WaveIndex() const = 0;  // 0 for the first wave
  virtual int MaxWave() const = 0;
  // The extra strength of late waves for a wave number (-1: the current wave).
  virtual float WaveScaling(int wave) const = 0;
  virtual bool IsMixRun() const = 0;

  // The local player's run, or null when none is installed.
  static RunView* Local() { return local_; }
  static void SetLocal(RunView* view) { local_ = view; }

 private:
  static inline RunView* local_ = nullptr;
};
