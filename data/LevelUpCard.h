#pragma once
// An upgrade offered at a character level-up; never locked.
#include "data/CardBase.h"

class LevelUpCard : public CardBase {
 public:
  LevelUpCard() : CardBase(CardKind::LevelUp) {}

  int LevelUpCardLevel = 0;  // tier, 1-based

  bool IsLock() const override { return false; }
  int Level() const override { return LevelUpCardLevel; }

  void Read(DataReader& r) override;
};
