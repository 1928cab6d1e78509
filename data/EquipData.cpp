/*
 * Passes the piece to the installed hook, or does nothing.
 */
#include "data/EquipData.h"

void EquipData::InitEffect() {
  if (initEffectHook) initEffectHook(*this);
}

void EquipData::CreateEffect() {
  if (createEffectHook) createEffectHook(*this);
}
