#include "engine/ui/TextWarmUp.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Children a group may be given between two warm-ups beyond twice those it has.
constexpr size_t kChildrenAhead = 16;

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
  // A group (an item strip) may be given children later: room for as many again as it has, and
  // some, so that its layout pass does not grow its list when they come.
  std::vector<LayoutGroup*> groups;
  root.GetComponentsInChildren<LayoutGroup>(groups, true);
  for (LayoutGroup* group : groups) group->ReserveChildren(2 * group->transform().children().size() + kChildrenAhead);
  std::vector<Text*> texts;
  root.GetComponentsInChildren<Text>(texts, true);
  for (Text* text : texts) LayOut(*text);
}

}  // namespace engine
