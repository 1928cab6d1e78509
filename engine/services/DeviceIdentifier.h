#pragma once
// The device's unique identifier. A phone's system gives its own; here it is a random id made on
// first use and kept in the store (`Store()`), so it stays the same for the installation.
#include <string>

namespace engine {

inline constexpr const char* kDeviceIdentifierKey = "DeviceUniqueIdentifier";

// 32 lowercase hexadecimal digits.
std::string DeviceUniqueIdentifier();

}  // namespace engine
