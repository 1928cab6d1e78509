#pragma once
// The ad-network registry, built once per process from the configuration.
#include "framework/SingletonComponent.h"

class ADMgr : public SingletonComponent<ADMgr> {};
