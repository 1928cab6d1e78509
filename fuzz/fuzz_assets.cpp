// The readers of the game's own asset files: a card, monster or wave file, an arena template and a
// map description. A damaged or hostile file either reads or is refused with an error that names
// it; nothing crashes, hangs or reads out of bounds. The first byte of the input picks the reader
// (see scripts/fuzz.sh, which seeds each with the shipped files).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "combat/arena/ArenaTemplates.h"
#include "combat/arena/MapDescription.h"
#include "data/CharacterCard.h"
#include "data/DataReader.h"
#include "data/DifficultyCard.h"
#include "data/EquipCard.h"
#include "data/LevelUpCard.h"
#include "data/MonsterSettings.h"
#include "data/PropCard.h"
#include "data/WaveData.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/services/JsonReader.h"

namespace {

constexpr const char* kFile = "Fuzz/Input.json";

// A refusal must say which file it was.
void CheckError(const std::string& error) {
  if (error.find(kFile) == std::string::npos) std::abort();
}

template <typename Record>
void ReadRecord(std::string_view text) {
  engine::Result<nlohmann::json> doc = engine::json_detail::Parse(text);
  if (!doc || !doc->is_object()) return;
  Record record;
  DataReader r(kFile, doc.value());
  record.Read(r);
  if (!r.failed()) r.CheckUnknownKeys();
  if (r.failed()) CheckError(r.error());
}

void ReadTemplate(std::string_view text, ArenaTemplates::Family family) {
  auto read = ArenaTemplates::Read(kFile, text, family, "Input");
  if (!read) CheckError(read.error());
  else if (!read.value()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetLevel("off");  // every refused input logs; the fuzzer only needs the verdicts
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0]) {
    case 'C': ReadRecord<CharacterCard>(text); break;
    case 'W': ReadRecord<WeaponCard>(text); break;
    case 'E': ReadRecord<EquipCard>(text); break;
    case 'P': ReadRecord<PropCard>(text); break;
    case 'D': ReadRecord<DifficultyCard>(text); break;
    case 'L': ReadRecord<LevelUpCard>(text); break;
    case 'M': ReadRecord<MonsterSettings>(text); break;
    case 'V': ReadRecord<WaveData>(text); break;
    case 'U': ReadTemplate(text, ArenaTemplates::Family::Unit); break;
    case 'N': ReadTemplate(text, ArenaTemplates::Family::Npc); break;
    case 'S': ReadTemplate(text, ArenaTemplates::Family::Structure); break;
    case 'T': ReadTemplate(text, ArenaTemplates::Family::Shot); break;
    case 'A': {
      auto map = MapDescriptions::Read(kFile, text, "Input");
      if (!map) CheckError(map.error());
      else if (map->SpawnArea.size() < 3) std::abort();
      break;
    }
    default: break;
  }
  return 0;
}
