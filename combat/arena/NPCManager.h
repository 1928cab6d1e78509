#pragma once
// The run scene's two NPCs: made out of sight when the scene starts (from the item service's
// templates, the built-in ones when those are missing), shown and hidden by kind.
#include <functional>
#include <map>

#include "combat/arena/NPCBase.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/BehaviourBase.h"

class NPCManager : public BehaviourBase {
  DECLARE_BEHAVIOUR(NPCManager)

 public:
  static constexpr const char* NPCSTART = "Npc_Start";

  std::map<::NPCType, engine::Ref<NPCBase>> NPCs;

  // The manager of the loaded scenes (searched once, again when the kept one is gone).
  static NPCManager* Instance();

  void Start() override;
  // Null for None.
  NPCBase* CreateNPC(::NPCType type);
  void ShowNPC(::NPCType type, const NPCBase::Callback& callback);
  // Nothing, and no callback, when no NPC of the type is recorded.
  void HideNPC(::NPCType type, const NPCBase::Callback& callback);

  // The recorded NPC as that kind; null when there is none; the wrong kind is a programming error
  // (logged, null).
  template <typename T>
  T* GetNPC(::NPCType type) const {
    const auto it = NPCs.find(type);
    if (it == NPCs.end() || !it->second) return nullptr;
    T* npc = dynamic_cast<T*>(it->second.get());
    if (!npc) engine::log::Error("NPC {} is not of the kind asked for", static_cast<int>(type));
    return npc;
  }

 private:
  static inline engine::Ref<NPCManager> instance_;
};
