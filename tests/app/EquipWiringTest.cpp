// Equipment pieces in the started game: the first start's weapon pieces and a piece the save
// system creates from the shipped cards have their stat lines, the stored profile keeps them, and
// a worn piece changes a run's stats by its lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/units/Effect.h"
#include "combat/units/EquipRules.h"
#include "combat/units/PlayerEntry.h"
#include "combat/units/PlayerRunData.h"
#include "data/CurrentSettings.h"
#include "data/EquipCard.h"
#include "data/EquipData.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "engine/services/KeyValueStore.h"
#include "framework/InitGame.h"
#include "tests/app/AppFixture.h"

namespace {

class EquipWiringTest : public AppTest {
 protected:
  // The lobby reached through the game's own first start.
  void StartGame() {
    AddMenuManager();
    CurrentSettings::Instance();
    engine::GameObject::Create("InitGame").AddComponent<InitGame>();
    ASSERT_TRUE(Settle([] { return UIManagers::Instance()->IsMenu(MenuId::MenuChoicePage); }));
  }

  static void ExpectLinesAndEffects(const EquipData& piece, size_t lines) {
    SCOPED_TRACE("piece " + std::to_string(piece.Id) + " of card " + std::to_string(piece.CardNumber));
    ASSERT_EQ(piece.ExtraEffects.size(), lines);
    ASSERT_EQ(piece.Effects.size(), lines);
    for (size_t i = 0; i < lines; ++i) {
      ASSERT_NE(piece.Effects[i], nullptr);
      EXPECT_EQ(piece.Effects[i]->Key.str(), piece.ExtraEffects[i].Item1);
      EXPECT_EQ(piece.Effects[i]->value, piece.ExtraEffects[i].Item2);
    }
  }
};

TEST_F(EquipWiringTest, PiecesTheSaveSystemCreatesHaveTheirLines) {
  StartGame();
  SaveManager& saves = *SaveManager::Instance();
  const GameData* db = GameData::Instance();
  ASSERT_NE(db, nullptr);

  // The first start gives every open character its first weapon as a piece: two lines worth
  // nothing until it is upgraded.
  ASSERT_FALSE(saves.state.EquipDatas.empty());
  for (const auto& piece : saves.state.EquipDatas) {
    ExpectLinesAndEffects(*piece, 2);
    EXPECT_EQ(piece->ExtraEffects[1].Item1, "stat_attack_speed");
    EXPECT_EQ(piece->ExtraEffects[1].Item2, 0);
  }

  // An armour piece and a ring from the shipped cards.
  const EquipCard* ring = nullptr;
  const EquipCard* head = nullptr;
  for (const EquipCard* card : db->AllEquips) {
    if (card->EquipType == EquipType::Ring && !ring) ring = card;
    if (card->EquipType == EquipType::Head && !head) head = card;
  }
  ASSERT_TRUE(ring && head) << "the shipped cards have a ring and a head piece";
  const std::shared_ptr<EquipData> rolledRing = saves.CreateEquip(*ring);
  const std::shared_ptr<EquipData> rolledHead = saves.CreateEquip(*head);
  ASSERT_TRUE(rolledRing && rolledHead);
  ExpectLinesAndEffects(*rolledRing, 2);
  ExpectLinesAndEffects(*rolledHead, 1);
  EXPECT_NE(rolledRing->ExtraEffects[0].Item1, rolledRing->ExtraEffects[1].Item1);
  EXPECT_GT(rolledHead->ExtraEffects[0].Item2, 0);

  // Saved as created.
  const engine::Result<PlayerSave> stored = SaveManager::Deserialize(engine::Store().GetString(SaveManager::kProfileKey, ""));
  ASSERT_TRUE(stored.ok()) << stored.error();
  bool found = false;
  for (const auto& piece : stored.value().EquipDatas) {
    if (piece->Id != rolledRing->Id) continue;
    found = true;
    EXPECT_EQ(piece->ExtraEffects, rolledRing->ExtraEffects);
  }
  EXPECT_TRUE(found) << "the ring is in the stored profile";

  // Worn in a run at level 2: each line adds its value and its whole-step level bonus, and the
  // piece's text has one line per stat line.
  PlayerEntry entry;
  entry.RunData = std::make_unique<PlayerRunData>(&entry);
  PlayerRunData& run = *entry.RunData;
  run.ResetRun(false);
  rolledHead->Level = 2;
  const Effect& line = *rolledHead->Effects[0];
  const int before = run.GetInt(line.Key);
  // A head card's own effects are armour and health, never one of the rolled lines.
  for (const EffectDef& def : head->Effects) ASSERT_NE(def.Key.str(), line.Key.str());
  run.AddEquip(rolledHead);
  const int bonus = static_cast<int>(EquipRules::GetLevelUpProp(*rolledHead, line, 2));
  EXPECT_GT(bonus, 0);
  EXPECT_EQ(run.GetInt(line.Key), before + line.value + bonus);
  run.RemoveEquip(rolledHead);
  EXPECT_EQ(run.GetInt(line.Key), before);

  const std::string text = EquipRules::GetStatsText(*rolledRing, 3);
  EXPECT_NE(text.find(std::to_string(rolledRing->ExtraEffects[0].Item2)), std::string::npos) << text;
  EXPECT_NE(text.find("<color=#FFB800>  (+"), std::string::npos) << text;
  size_t breaks = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++breaks;
  EXPECT_EQ(breaks, 2u) << text;
}

}  // namespace
