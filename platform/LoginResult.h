#pragma once
// What a channel's login reports to the dispatcher.
#include <cstdint>

enum class LoginResult : int32_t { OK = 0, Cancle = -1, Error = -2, RealNameOK = 1, RealNameCancle = -3 };
