#pragma once
// A duration setting read from the environment: the variable's value when it is a whole number
// of milliseconds from 1 on, else `fallback` (with a warning when the variable held something else).
#include <chrono>

std::chrono::milliseconds MillisecondsSetting(const char* variable, std::chrono::milliseconds fallback);
