#pragma once
// The base of every ad-network wrapper.
#include "framework/SingletonBehavior.h"

template <typename T>
class CADManager : public SingletonBehavior<T> {};
