#include "run/ArenaShop.h"

#include <utility>

#include "combat/arena/NPCBase.h"
#include "combat/arena/NPCManager.h"
#include "combat/units/PlayerRunData.h"
#include "data/GameSave.h"
#include "data/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/TriggerArea2D.h"
#include "framework/UIManagers.h"
#include "run/MapMananger.h"
#include "run/NpcShop.h"
#include "run/UIWarehouse.h"

void ArenaShop::RestoreGoodsAtNextWave(bool restore) {
  restorePending_ = nullptr;
  if (!restore) return;
  const SaveManager* saves = SaveManager::Instance();
  if (saves && saves->GameSaveData) restorePending_ = std::make_shared<const GameSave>(*saves->GameSaveData);
  else engine::log::Warn("arena shop: a resumed run has no run save; the next wave's goods are rolled");
}

bool ArenaShop::KeepSavedPanelState(GameSave& save) {
  if (!restorePending_) return false;
  NpcShop::CopySavedState(*restorePending_, save);
  return true;
}

void ArenaShop::EnterWave() {
  const std::shared_ptr<const GameSave> kept = std::exchange(restorePending_, nullptr);
  const bool restoreFromSave = kept != nullptr;
  // The panel takes its state back from the run data's record: it holds the kept one's.
  if (PlayerRunData* run = PlayerRunData::Mine(); kept && run) {
    if (!run->Save) run->Save = std::make_shared<GameSave>();
    NpcShop::CopySavedState(*kept, *run->Save);
  }
  // The panel first: the wave's goods are rolled (or taken back) whether or not the NPC can come.
  // Its displays show them once rolled.
  const auto setUp = [restoreFromSave](UIWarehouse* panel) {
    if (!panel) return;
    panel->SetData(restoreFromSave);
    // Its labels are laid out before the player can meet the NPC in the fight.
    panel->WarmUpLabels();
  };
  if (UIWarehouse* panel = UIWarehouse::Instance()) {
    setUp(panel);
  } else if (UIManagers* menus = UIManagers::Instance()) {
    menus->AddOverlayMenu<UIWarehouse>(MenuId::UIWarehouse, setUp);
  } else {
    engine::log::Warn("arena shop: no menus to load the NPC panel on; the shop NPC opens nothing");
  }
  NPCManager* npcs = NPCManager::Instance();
  if (!npcs) {
    engine::log::Error("arena shop: the run scene has no NPC manager; the shop NPC stays away");
    return;
  }
  const MapMananger* map = MapMananger::Instance();
  if (!map || !map->ShopNpcPoint) {
    engine::log::Error("arena shop: the map gives the shop NPC no place; it stays away");
    return;
  }
  NPCBase* shop = ShopNpc();
  if (!shop) shop = npcs->CreateNPC(NPCType::ShopNPC);
  if (!shop) return;
  shop->Pos = map->ShopNpcPoint->position();
  npcs->ShowNPC(NPCType::ShopNPC, nullptr);
}

void ArenaShop::HideNpcs() {
  NPCManager* npcs = NPCManager::Instance();
  if (!npcs) return;
  npcs->HideNPC(NPCType::ShopNPC, nullptr);
  npcs->HideNPC(NPCType::LevelNPC, nullptr);
}

NPCBase* ArenaShop::ShopNpc() {
  NPCManager* npcs = NPCManager::Instance();
  return npcs ? npcs->GetNPC<NPCBase>(NPCType::ShopNPC) : nullptr;
}

bool ArenaShop::ShopNpcShown() {
  const NPCBase* shop = ShopNpc();
  // Away it waits far above the arena; while it drops in its area is off.
  return shop && shop->gameObject().activeInHierarchy() && shop->transform().position().y < NPCBase::kAway.y * 0.5f &&
         shop->TriggerArea && shop->TriggerArea->isActiveAndEnabled();
}

engine::Vec2 ArenaShop::ShopNpcPosition() {
  const NPCBase* shop = ShopNpc();
  return shop ? shop->transform().position() + (shop->TriggerArea ? shop->TriggerArea->offset() : engine::Vec2{})
              : engine::Vec2{};
}

float ArenaShop::ShopNpcReach() {
  const NPCBase* shop = ShopNpc();
  return shop && shop->TriggerArea ? shop->TriggerArea->radius() : 0.f;
}
