#pragma once
// The score report panel of the run's result page: the run's score, its best, and the friends'
// rank. No step of the game opens it on this target; the caller gives the run's facts.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class WeChatRank;

class WXReport : public engine::Component {
 public:
  struct Run {
    int32_t characterCard = 0;
    int32_t difficultyLevel = 0;
    int32_t waveIndex = 0;  // from 0
  };

  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::Text> ScoreTxt;
  engine::Ref<WeChatRank> Rank;

  // (f × (level × 100 + 100)) × (wave + 1) in single precision, f 0.8 for cards 1030 and 1018
  // and 1 otherwise, truncated toward zero.
  static int32_t Score(const Run& run);
  // Shows the panel with the score, reports a new best, and answers the score.
  int32_t Init(const Run& run);
  void OnRankClick();
  void OnCloseBtnClick();
};
