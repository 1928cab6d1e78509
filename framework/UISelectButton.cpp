/*
 * Applies a state number to a button's colours and sprites; SetColorState writes the label first
 * and then goes through SetState, while the remaining setters switch single parts and skip those
 * not assigned.
 */
#include "framework/UISelectButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

void UISelectButton::SetState(int state) {
  // A negative state leaves the colours as they are.
  if (state >= 0) {
    const auto s = static_cast<size_t>(state);
    if (bg && s < colorBg.size()) bg->SetColor(colorBg[s]);
    if (text && s < colorText.size()) text->SetColor(colorText[s]);
  }
  const int count = static_cast<int>(images.size());
  for (int i = 0; i < count; ++i) {
    // The step from one image to the next is the number of images: with 2 images, state 1 gives
    // image 0 sprite 1 and image 1 sprite 3.
    const int index = i * count + state;
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
      engine::log::Warn("UISelectButton '{}': no sprite {} for state {}", gameObject().name(), index, state);
      continue;
    }
    if (images[static_cast<size_t>(i)]) images[static_cast<size_t>(i)]->SetSprite(sprites[static_cast<size_t>(index)]);
  }
}

void UISelectButton::SetColorState(std::string_view label, int state) {
  if (text) text->SetText(label);
  SetState(state);
}

void UISelectButton::SetInteractable(bool interactable) {
  if (auto* button = gameObject().GetComponent<engine::Button>()) button->SetInteractable(interactable);
}

void UISelectButton::SetOther(bool show) {
  if (Other) Other->SetActive(show);
}

void UISelectButton::SetImgVisible(bool visible) {
  if (Img) Img->gameObject().SetActive(visible);
}
