#pragma once
// The lobby's weapon bag: the tier-1 weapons a run draws from (Money weapons are never listed),
// split into the deployed and undeployed unlocked ones and the locked ones, and the deploy rule:
// at most kDeployLimit unlocked weapons deployed, a locked one never. The rule is checked again
// against the stored flags every time a weapon is deployed.
#include <cstddef>
#include <vector>

#include "data/GameData.h"

class WeaponCard;

class WeaponBag {
 public:
  static constexpr int kDeployLimit = static_cast<int>(GameData::kDeployedWeapons);
  static constexpr const char* kFullToast = "Txt_EquipBag_DeployFull";  // "上阵已达上限！"

  struct Lists {
    std::vector<WeaponCard*> deployed;    // unlocked and deployed, in database order
    std::vector<WeaponCard*> undeployed;  // unlocked, not deployed, in database order
    std::vector<WeaponCard*> locked;      // by UnLockCondition, ascending (ties in database order)
  };
  static Lists Sort(const GameData& db);
  // The unlocked tier-1 weapons deployed now (older profiles may hold more than the limit).
  static int DeployedCount(const GameData& db);

  enum class Outcome { Done, Full, Locked, NotListed, NotSaved };
  // Deploys (on) or withdraws a listed weapon. Deploying refuses a locked weapon and a ninth one.
  static Outcome SetDeployed(const GameData& db, const WeaponCard& weapon, bool on);

  // The height of a grid of `cells` cells, four to a row of 210 (one row when empty).
  static float GridHeight(size_t cells);
  static constexpr float kGridWidth = 640.f;
  static constexpr float kRowHeight = 210.f;
  static constexpr int kColumns = 4;
};
