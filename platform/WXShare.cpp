/*
 * Runs the optional onShared callback, then hands over to WXShareConfig::Share.
 */
#include "platform/WXShare.h"

#include "platform/WXShareConfig.h"

void WXShare::OnClickShare() {
  if (onShared) onShared();
  WXShareConfig::Share();
}
