#include "engine/ui/TextWarmUp.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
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
  std::vector<Text*> texts;
  root.GetComponentsInChildren<Text>(texts, true);
  for (Text* text : texts) LayOut(*text);
}

}  // namespace engine
