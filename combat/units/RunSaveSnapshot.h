#pragma once
// The run save of one run data, both ways: which value goes into which GameSave field, and how a
// stored record rebuilds the run. Cards are written by their ID (their index in the database
// array of their kind) unless the field says card number; equipment pieces by their Id.
//
// A restore re-applies every card through the run data's own steps and then lets the saved int
// stats win over what the cards produced. Ids that the database or the profile lacks are logged
// and skipped; the rest of the run is restored.
#include <memory>
#include <span>

class BagShape;
class GameSave;
class PlayerRunData;

class RunSaveSnapshot {
 public:
  // Fills data.Save (created on first use, then reused) and returns it.
  static std::shared_ptr<GameSave> Build(PlayerRunData& data, std::span<BagShape* const> goodsRow,
                                         int currentBagIndex, bool currentBagAd);
  static void Restore(PlayerRunData& data, const GameSave& save);
};
