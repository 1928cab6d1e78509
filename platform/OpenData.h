#pragma once
// The social platform's open-data view and its message record. Neither does anything on this
// target: the view shows nothing and no message is made.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine { class GameObject; }

namespace WX_CODE {

class OpenData : public engine::Component {
 public:
  engine::Ref<engine::GameObject> RawImage;
};

}  // namespace WX_CODE

struct OpenDataMessage {
  std::string type;
  std::string shareTicket;
  int32_t score = 0;
};
