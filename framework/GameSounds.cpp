/*
 * Loads the clips named in the header into the two sound players, which hold the results. Both
 * Setup overloads return before touching the player when the sounds folder is absent.
 */
#include "framework/GameSounds.h"

#include "engine/audio/AudioClip.h"
#include "framework/AssetFolders.h"
#include "framework/AudioManager.h"
#include "framework/UISFX.h"

namespace {

template <size_t N>
void Fill(std::vector<AudioManager::Clip>& into, const std::array<std::string_view, N>& paths) {
  // Clearing first makes a repeated Setup replace the clips instead of doubling them.
  into.clear();
  // A clip that fails to load is skipped, so the list may be shorter than its path array but holds
  // no null entry.
  for (std::string_view path : paths)
    if (auto clip = engine::AudioClip::Load(path)) into.push_back(std::move(clip));
}

}  // namespace

void GameSounds::Setup(AudioManager& manager) {
  if (!AssetFolders::Present(AssetFolders::kSounds, "runs without sounds")) return;
  Fill(manager.crit_sounds, Crit);
  Fill(manager.hurt_sounds, Hurt);
  Fill(manager.player_hurt_sounds, PlayerHurt);
  Fill(manager.burn_sounds, Burn);
  Fill(manager.dodge_sounds, Dodge);
  manager.BuySound = engine::AudioClip::Load(Buy);
}

void GameSounds::Setup(UISFX& sfx) {
  if (!AssetFolders::Present(AssetFolders::kSounds, "runs without sounds")) return;
  sfx.click = engine::AudioClip::Load(Click);
  sfx.close = engine::AudioClip::Load(Close);
}
