#pragma once
// Listens to the ad networks and tells the event centre when a banner shows or closes.
#include "framework/SingletonComponent.h"

class ADMgrListener : public SingletonComponent<ADMgrListener> {};
