/*
 * Logs one line when the system name contains "iOS", case-sensitively.
 */
#include "platform/DYPlatform.h"

#include "engine/core/Log.h"

void DYPlatform::StartRecord() {
  if (operatingSystem.find("iOS") != std::string::npos) engine::log::Info("StartRecord  System is IOS..............");
}
