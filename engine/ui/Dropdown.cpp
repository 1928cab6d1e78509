/*
 * Keeps a list of options with a chosen index and mirrors the choice into a caption text and
 * image. Opening builds a temporary tree: a blocker under the root canvas, and a list under the
 * dropdown with one button row per option. The reference to the list doubles as the expanded flag,
 * so Show sets it last and Hide resets it. A row click closes the list before the value is set, so
 * value listeners run with the list already closed.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace engine {
namespace {
// One below the list's order, so the list stays above its own blocker.
constexpr int kBlockerOrder = 29999;
constexpr int kListOrder = 30000;
}  // namespace

// The caption references, list and blocker are not copied, since they belong to the source: a copy
// starts closed and has no caption until one is set.
Dropdown::Dropdown(const Dropdown& other)
    : Selectable(other), options_(other.options_), value_(other.value_), onValueChanged_(other.onValueChanged_),
      look_(other.look_) {}

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  // Keeps the index valid when the new list is shorter: value 5 with three options becomes 2.
  // Listeners are not told.
  value_ = options_.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options_.push_back({t, nullptr});
  // Appending leaves the index valid, but the first option added to an empty list becomes the
  // shown one, so the caption is rewritten.
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
  if (options_.empty() || v == value_) return;
  value_ = std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
  RefreshShownValue();
  if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::SetCaptionText(Text* t) {
  caption_ = t;
  RefreshShownValue();
}

void Dropdown::SetCaptionImage(UIImage* i) {
  captionImage_ = i;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  const OptionData* o = options_.empty() ? nullptr : &options_[static_cast<size_t>(value_)];
  if (Text* t = caption_.get()) t->SetText(o ? o->text : std::string());
  if (UIImage* i = captionImage_.get()) {
    i->SetSprite(o ? o->image : nullptr);
    i->SetEnabled(o && o->image);
  }
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) Show();
}

void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled() || options_.empty()) return;
  Canvas* root = gameObject().GetComponentInParent<Canvas>();
  if (!root) return;
  // Under the root canvas the stretched blocker covers all of it, not just a nested canvas.
  root = &root->rootCanvas();

  // Behind the list, over everything else: a press there closes the list.
  auto& blocker = RectTransform::Create("Dropdown Blocker", &root->transform());
  blocker.Stretch();
  auto& blockerCanvas = blocker.gameObject().AddComponent<Canvas>();
  blockerCanvas.SetOverrideSorting(true);
  blockerCanvas.SetSortingOrder(kBlockerOrder);
  blocker.gameObject().AddComponent<UIImage>().SetColor(Color::Clear());
  blocker.gameObject().AddComponent<Button>().onClick().Add(Delegate<>::Bind<&Dropdown::Hide>(this));
  blocker_ = &blocker.gameObject();

  const int n = static_cast<int>(options_.size());
  const float contentHeight = look_.itemHeight * static_cast<float>(n);
  const float height = std::min(contentHeight, look_.listMaxHeight);
  auto& list = RectTransform::Create("Dropdown List", &transform());
  auto& listCanvas = list.gameObject().AddComponent<Canvas>();
  listCanvas.SetOverrideSorting(true);
  listCanvas.SetSortingOrder(kListOrder);
  // Anchored to the dropdown's bottom edge with the pivot on the list's own top, so it hangs down;
  // the zero horizontal size delta gives it the dropdown's width.
  list.SetAnchors({0.f, 0.f}, {1.f, 0.f});
  list.SetPivot({0.5f, 1.f});
  list.SetSizeDelta({0.f, height});
  list.SetAnchoredPosition({0.f, 0.f});
  if (list.WorldRect().y < 0.f) {
    // No room below: open upwards.
    list.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    list.SetPivot({0.5f, 0.f});
    list.SetAnchoredPosition({0.f, 0.f});
  }
  list.gameObject().AddComponent<UIImage>().SetColor(look_.listColor);
  list.gameObject().AddComponent<RectMask2D>();
  auto& scroll = list.gameObject().AddComponent<ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetMovementType(ScrollRectBase::MovementType::Clamped);
  auto& content = RectTransform::Create("Content", &list.transform());
  content.SetAnchors({0.f, 1.f}, {1.f, 1.f});
  content.SetPivot({0.5f, 1.f});
  content.SetSizeDelta({0.f, contentHeight});
  content.SetAnchoredPosition({0.f, 0.f});
  scroll.SetContent(&content);
  rows_.clear();
  for (int i = 0; i < n; ++i) {
    auto& row = RectTransform::Create("Item " + std::to_string(i), &content.transform());
    row.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    row.SetPivot({0.5f, 1.f});
    row.SetSizeDelta({0.f, look_.itemHeight});
    row.SetAnchoredPosition({0.f, -look_.itemHeight * static_cast<float>(i)});
    row.gameObject().AddComponent<UIImage>().SetColor(i == value_ ? look_.selectedColor : look_.itemColor);
    GameObject* rowObject = &row.gameObject();
    row.gameObject().AddComponent<Button>().onClick().Add(
        Delegate<>::Lambda(rowObject, this, [this, i] { Pick(i); }, rowObject));
    auto& labelRt = RectTransform::Create("Label", &row.transform());
    labelRt.Stretch({16.f, 0.f}, {-16.f, 0.f});
    Text& label = labelRt.gameObject().AddComponent<Text>();
    label.SetText(options_[static_cast<size_t>(i)].text);
    label.SetFontSize(look_.fontSize);
    label.SetColor(look_.textColor);
    label.SetAlignment(TextAnchor::MiddleLeft);
    label.SetSupportRichText(false);
    label.SetRaycastTarget(false);
    rows_.emplace_back(&row);
  }
  // The chosen option wholly in view, scrolled no further than that: a list whose chosen row
  // already shows opens at its first row.
  if (const float range = contentHeight - height; range > 0.f) {
    const float chosenBottom = look_.itemHeight * static_cast<float>(value_ + 1);
    // With ten rows of 60 and a height of 480, the range is 120. Index 8 has its bottom at 540, so
    // the offset is 60 and the normalized position 0.5. Index 3 gives a negative offset, clamped
    // to 0, which is position 1, the top.
    const float offset = std::clamp(chosenBottom - height, 0.f, range);
    scroll.SetVerticalNormalizedPosition(1.f - offset / range);
  }
  list_ = &list.gameObject();
}

void Dropdown::Pick(int index) {
  Hide();
  SetValue(index);
}

void Dropdown::Hide() {
  for (Ref<GameObject>* r : {&list_, &blocker_}) {
    if (GameObject* o = r->get()) {
      o->SetActive(false);
      Destroy(o);
    }
    // Reset even when the object is already gone, so calling Hide on a closed dropdown changes
    // nothing.
    r->reset();
  }
  rows_.clear();
}

RectTransform* Dropdown::ItemRow(int index) const {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
  return rows_[static_cast<size_t>(index)].get();
}

void Dropdown::OnDisable() {
  // The blocker is not a child of the dropdown, so without this it would stay on the root canvas
  // after the dropdown is disabled.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

}  // namespace engine
