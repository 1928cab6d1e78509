#include "engine/services/DeviceIdentifier.h"

#include <openssl/rand.h>

#include <array>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"

namespace engine {

std::string DeviceUniqueIdentifier() {
  KeyValueStore& store = Store();
  std::string id = store.GetString(kDeviceIdentifierKey);
  if (id.size() == 32) return id;
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) log::Warn("device id: no random bytes; an id of zeros is used");
  id.clear();
  for (unsigned char b : bytes) id += fmt::format("{:02x}", b);
  store.SetString(kDeviceIdentifierKey, id);
  return id;
}

}  // namespace engine
