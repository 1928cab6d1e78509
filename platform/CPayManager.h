#pragma once
// The base of the payment wrappers.
#include "framework/SingletonBehavior.h"

template <typename T>
class CPayManager : public SingletonBehavior<T> {};
