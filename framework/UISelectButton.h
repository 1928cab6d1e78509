#pragma once
// A tab or selection button whose background colour, text colour and sprites follow a state
// number. Sprites are laid out state-major per image: image i shows sprites[i * images + state].
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class Text;
class UIImage;
}  // namespace engine

class UISelectButton : public engine::Component {
 public:
  engine::UIImage* bg = nullptr;
  engine::Text* text = nullptr;
  engine::UIImage* Img = nullptr;
  std::vector<engine::Color> colorBg;
  std::vector<engine::Color> colorText;
  std::vector<engine::UIImage*> images;
  std::vector<std::shared_ptr<const engine::Sprite>> sprites;
  engine::GameObject* Other = nullptr;
  std::string StringParam;

  // Colours for states that have one; a sprite index past the list is logged and skipped.
  void SetState(int state);
  void SetColorState(std::string_view label, int state);
  // The button on this object.
  void SetInteractable(bool interactable);
  void SetOther(bool show);
  void SetImgVisible(bool visible);
};
