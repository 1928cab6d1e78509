#pragma once
// An address setting read from the environment: the variable's value when it is an https
// address, else `fallback` (with a warning when the variable held something else). An empty
// fallback: no address.
#include <string>

std::string HttpsSetting(const char* variable, const char* fallback);
