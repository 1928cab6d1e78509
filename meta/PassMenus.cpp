/*
 * Registers both menus' readers by calling each menu's own registration.
 */
#include "meta/PassMenus.h"

#include "meta/GamePass.h"
#include "meta/MenuActivities.h"

void PassMenus::RegisterTemplateReaders() {
  GamePass::RegisterTemplateReaders();
  MenuActivities::RegisterTemplateReaders();
}
