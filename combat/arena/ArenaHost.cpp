/*
 * Holds the process-wide pointer to the run and hands out a do-nothing host while that pointer is
 * null, so callers of Current() use the reference without a null check. What that host returns can
 * still be null or empty.
 */
#include "combat/arena/ArenaHost.h"

namespace {

// The arena with no run around it.
class NoRun final : public ArenaHost {
 public:
  engine::Transform* PlayerTransform() override { return nullptr; }
  EntitySpawnerManager* Spawner() override { return nullptr; }
  engine::Camera* MainCamera() override { return nullptr; }
  engine::Scene* CreateCacheScene(const std::string&) override { return nullptr; }
  MatchState GetMatchState() override { return MatchState::Wait; }
  void GamePause(bool) override {}
  // The co_return makes this a coroutine that ends with no work done, so a caller waiting for the
  // skill can carry on.
  engine::Routine UseSkill(bool) override { co_return; }
  void ShowSkillButton() override {}
  std::optional<WaveClock> Clock() override { return std::nullopt; }
  void SpawnGardenFruit(engine::Vec2) override {}
  void HomeBaseFell() override {}
  void BoxItemUsed(PropCard*) override {}
  void ShowCardInfo(CardBase*, int, std::string_view, PickupItem*) override {}
  void HideCardInfo(CardBase*) override {}
  void ShowNpcPanel(NPCType) override {}
  void HideNpcPanel() override {}
  void ShowGainTip(float, engine::Vec2, GainKind) override {}
  float MapScale() override { return 1.f; }
  bool HasLiveCircle() override { return false; }
  bool IsInLiveCircle(engine::Vec2) override { return false; }
  engine::Vec2 RandomPointInLiveCircle() override { return {}; }
};

NoRun& Fallback() {
  static NoRun none;
  return none;
}

ArenaHost*& Installed() {
  static ArenaHost* host = nullptr;
  return host;
}

}  // namespace

// The pointer is read at each call, so a reference kept across an Install still names the earlier
// host.
ArenaHost& ArenaHost::Current() {
  ArenaHost* host = Installed();
  return host ? *host : Fallback();
}

void ArenaHost::Install(ArenaHost* host) { Installed() = host; }

bool ArenaHost::IsInstalled() { return Installed() != nullptr; }
