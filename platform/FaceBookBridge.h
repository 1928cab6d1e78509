#pragma once
// A stand-in for a social network's bridge: its object lives for the whole process.
#include "engine/core/Component.h"

class FaceBookBridge : public engine::Component {
 public:
  void Awake() override;
};
