// The configuration reader: any text either fails cleanly or gives a record whose tables are long
// enough for their readers, whose gift entries are usable and whose identity address is https.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/ClientStaticConfig.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetLevel("off");  // every refused input logs; the fuzzer only needs the verdicts
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Result<ClientStaticConfig> parsed = ClientStaticConfig::Parse(text);
  if (!parsed) return 0;
  const ClientStaticConfig& c = parsed.value();
  if (c.OpenMode.size() < ClientStaticConfig::kModeCount || c.LevelUpCost.size() < ClientStaticConfig::kLevelUpCostCount ||
      c.WeaponLevelUpCost.size() < ClientStaticConfig::kEquipTiers * ClientStaticConfig::kEquipLevels ||
      c.RecyclePrice.size() < ClientStaticConfig::kRecyclePriceCount) {
    std::abort();
  }
  // The scheme in any case ('|' 0x20 lowers letters and keeps ':' and '/').
  for (size_t i = 0; i < 8; ++i) {
    if (i >= c.IDAuthenticateURL.size() || (c.IDAuthenticateURL[i] | 0x20) != "https://"[i]) std::abort();
  }
  for (const GiftConfig& gift : c.Gifts) {
    if (gift.Items.size() % 2 != 0) std::abort();
    if (static_cast<int32_t>(gift.TypeId) < 0 || static_cast<int32_t>(gift.TypeId) > 4) std::abort();
  }
  for (int32_t tier = 0; tier <= 5; ++tier) {
    (void)c.RecyclePriceAt(tier);
    for (int32_t level = -1; level <= 11; ++level) (void)c.WeaponLevelUpCostAt(tier, level);
  }
  return 0;
}
