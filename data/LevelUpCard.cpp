/*
 * Reads an upgrade card: the shared card fields first, then its own tier.
 */
#include "data/LevelUpCard.h"

#include "data/DataReader.h"

void LevelUpCard::Read(DataReader& r) {
  CardBase::Read(r);
  r.Field("LevelUpCardLevel", LevelUpCardLevel);
}
