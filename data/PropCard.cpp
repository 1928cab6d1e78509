/*
 * Reads a shop item from its data record and decides whether it is locked. Read also derives the
 * prerequisite number and the weapon gate, so later code need not parse text or search the effects
 * again.
 */
#include "data/PropCard.h"

#include "data/DataReader.h"
#include "data/PrefKey.h"
#include "data/RunView.h"
#include "engine/services/NumberText.h"

bool PropCard::IsLock() const {
  const RunView* run = RunView::Local();
  if ((CardNumber == kMixRunItem && run && run->IsMixRun()) || PropDefaultLock) return false;
  // An absent key reads as 0, so an item with no stored unlock counts as locked.
  return prefs::GetInt(Keys().Lock, 0) == 0;
}

void PropCard::Read(DataReader& r) {
  CardBase::Read(r);
  r.Field("PropLevel", PropLevel);
  r.Field("BasePropPrice", BasePropPrice);
  r.Field("PropDefaultLock", PropDefaultLock);
  r.Field("AppearanceContent", AppearanceContent);
  r.Field("AppearanceDatas", AppearanceDatas);
  r.Field("NumberLimit", NumberLimit);
  r.Field("Tags", Tags);
  r.Field("FrontCardNumber", FrontCardNumber);

  int front = 0;
  // Cleared first so that reading again cannot keep an old prerequisite; text that does not parse
  // leaves it empty.
  FrontCard.reset();
  if (engine::ParseNumber(FrontCardNumber, front)) FrontCard = front;
  LevelUpGate.reset();
  // The loop does not stop at a match: two such effects with levels 2 and 5 leave a gate of level
  // 5.
  for (const EffectDef& e : Effects) {
    if (e.IsA(EffectKind::LevelUpEffect)) {
      LevelUpGate = WeaponGate{e.EnumField("WeaponType", WeaponType::Glove), e.IntField("Level")};
    }
  }
}
