#pragma once
// The reward cell of the reward pages: a tier background, an icon, "x<amount>" and a fragment mark
// on weapon fragments, drawn as shapes and colours until their art exists. The run's reward page
// and the lobby's goods-received panel both show their lines in these cells.
#include <string>

#include "data/RewardEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace RewardCell {

constexpr float kPitch = 110.f;

// The background of a tier (1 the lowest; outside 1 ... 4 the nearest).
engine::Color TierColor(int rarity);
// A hidden cell under the parent (children "Icon", "debris", "Num").
engine::GameObject& Create(engine::Transform& parent, std::string name);
// Shows the line in the cell, the index-th of `count` laid out in a centred row.
void Show(engine::GameObject& cell, const RewardEntry& line, size_t index, size_t count);

}  // namespace RewardCell
