/*
 * Creates the NPCs under the manager's own transform and keeps one per kind in NPCs, through which
 * showing and hiding find them. The references turn null when an NPC is destroyed, so lookups test
 * the entry as well as its presence.
 */
#include "combat/arena/NPCManager.h"

#include "combat/arena/UnitTemplates.h"
#include "data/ItemService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

NPCManager* NPCManager::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<NPCManager>();
  return instance_.get();
}

void NPCManager::Start() {
  CreateNPC(::NPCType::ShopNPC);
  CreateNPC(::NPCType::LevelNPC);
}

NPCBase* NPCManager::CreateNPC(::NPCType type) {
  if (type == ::NPCType::None) return nullptr;
  const ItemService* items = ItemService::Instance();
  const std::string* path = items ? (type == ::NPCType::ShopNPC ? &items->ShopNPC : &items->LevelNPC) : nullptr;
  // A missing service, an empty path and an unknown template all end in the built-in look.
  const engine::Prefab* prefab = path && !path->empty() ? UnitTemplates::Find(*path) : nullptr;
  engine::GameObject& object = engine::Instantiate(prefab ? *prefab : NPCBase::DefaultTemplate(type), &transform());
  NPCBase* npc = object.GetComponent<NPCBase>();
  if (!npc) {
    engine::log::Error("NPC template '{}' has no NPC", object.name());
    // An object without an NPCBase could never be shown or hidden, so it is removed and not
    // recorded.
    engine::Destroy(&object);
    return nullptr;
  }
  NPCs[type] = npc;
  return npc;
}

void NPCManager::ShowNPC(::NPCType type, const NPCBase::Callback& callback) {
  const auto it = NPCs.find(type);
  NPCBase* npc = it != NPCs.end() ? it->second.get() : nullptr;
  // Replaces an NPC that was never made or has been destroyed. If creation fails, the callback is
  // not called.
  if (!npc) npc = CreateNPC(type);
  if (npc) npc->Show(callback);
}

void NPCManager::HideNPC(::NPCType type, const NPCBase::Callback& callback) {
  const auto it = NPCs.find(type);
  if (it != NPCs.end() && it->second) it->second->Hide(callback);
}
