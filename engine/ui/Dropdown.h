#pragma once
// A control that shows one of a list of options in its caption and, when clicked, opens the list
// below itself (above when there is no room below) over everything else, with a screen-wide
// blocker behind it: picking an option sets `value` and closes the list; a press anywhere else
// closes it unchanged. `onValueChanged` is raised when the value changes (not by the
// WithoutNotify setter). The list is built by the dropdown itself: one row per option, scrolled
// when taller than `listMaxHeight`, and opened scrolled just far enough to show the chosen row whole.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class UIImage;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<const Sprite> image;
  };
  struct ListLook {
    float itemHeight = 60.f;
    float listMaxHeight = 480.f;
    float fontSize = 28.f;
    Color listColor{0.15f, 0.15f, 0.15f, 1.f};
    Color itemColor{0.25f, 0.25f, 0.25f, 1.f};
    Color selectedColor{0.35f, 0.55f, 0.85f, 1.f};
    Color textColor{1.f, 1.f, 1.f, 1.f};
  };

  Dropdown() = default;
  Dropdown(const Dropdown& other);

  const std::vector<OptionData>& options() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& options);
  void ClearOptions();

  int value() const { return value_; }
  // Clamped to the options; nothing happens without options or when unchanged.
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  Event<int>& onValueChanged() { return onValueChanged_; }

  Text* captionText() const { return caption_.get(); }
  void SetCaptionText(Text* t);
  UIImage* captionImage() const { return captionImage_.get(); }
  void SetCaptionImage(UIImage* i);
  // Writes the current option into the caption.
  void RefreshShownValue();

  const ListLook& listLook() const { return look_; }
  void SetListLook(const ListLook& l) { look_ = l; }
  bool IsExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();
  // The row of option `index` while the list is shown (for tests and tutorials); null otherwise.
  RectTransform* ItemRow(int index) const;

  void OnPointerClick(PointerEventData& e) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Set(int v, bool notify);
  void Pick(int index);

  std::vector<OptionData> options_;
  int value_ = 0;
  Event<int> onValueChanged_;
  Ref<Text> caption_;
  Ref<UIImage> captionImage_;
  ListLook look_;
  Ref<GameObject> list_, blocker_;
  std::vector<Ref<RectTransform>> rows_;
};

}  // namespace engine
