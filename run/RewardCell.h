#pragma once
// The reward cell of the reward pages: a tier background, an icon, "x<amount>" and a fragment mark
// on weapon fragments. The run's reward page and the lobby's goods-received panel both show their
// lines in these cells.
#include <memory>
#include <string>

#include "data/RewardEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
struct Sprite;
}

namespace RewardCell {

constexpr float kPitch = 110.f;

// The background of a tier (1 the lowest; outside 1 ... 4 the nearest).
engine::Color TierColor(int rarity);
// The icon of a reward: the currency's, the weapon's for its fragments or for a weapon or a piece
// of equipment (by card number), the fragments' own for draws of no one weapon.
std::shared_ptr<const engine::Sprite> IconOf(RewardKind kind, const std::string& weapon = {}, int card = 0);
inline std::shared_ptr<const engine::Sprite> IconOf(const RewardEntry& line) { return IconOf(line.Kind, line.Name, line.Id); }
// A hidden cell under the parent (children "Icon", "debris", "Num").
engine::GameObject& Create(engine::Transform& parent, std::string name);
// Shows the line in the cell, the index-th of `count` laid out in a centred row.
void Show(engine::GameObject& cell, const RewardEntry& line, size_t index, size_t count);

}  // namespace RewardCell
