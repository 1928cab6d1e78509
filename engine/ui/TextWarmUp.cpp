#include "engine/ui/TextWarmUp.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Every measure the text's own passes make: its preferred sizes and its shown layout.
void LayOut(Text& label) {
  label.CalculateLayoutInputHorizontal();
  label.CalculateLayoutInputVertical();
  (void)label.layout();
}

}  // namespace

void WarmUpText(Text& label, std::span<const std::string_view> texts) {
  const std::string kept = label.text();
  for (const std::string_view text : texts) {
    label.SetText(text);
    LayOut(label);
  }
  label.SetText(kept);
  LayOut(label);
}

void WarmUpText(Text& label, std::string_view text) { WarmUpText(label, std::span<const std::string_view>(&text, 1)); }

void WarmUpTexts(GameObject& root) {
  // Each rectangle's list of layout parts is made when a layout pass first meets it.
  std::vector<RectTransform*> rects;
  root.GetComponentsInChildren<RectTransform>(rects, true);
  for (RectTransform* rect : rects) (void)rect->layoutComponents();
  std::vector<Text*> texts;
  root.GetComponentsInChildren<Text>(texts, true);
  for (Text* text : texts) LayOut(*text);
}

}  // namespace engine
