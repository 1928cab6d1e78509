#pragma once
// A one-line text field: a box (the graphic on its object) showing its text, or its placeholder
// while the text is empty, and a blinking caret after the text while it has focus. A press on it
// gives it focus (it becomes the event system's selected object) and turns the device's text
// input on; while focused it takes what is typed (Input::inputString): text is appended, a
// backspace erases the last whole character (UTF-8), Return submits. Return, Escape and a press
// anywhere else end the editing. Text an input method is still composing is shown after the text
// but is not part of it until the method commits it.
//
// What may be typed: any printable text, digits only, or Latin letters and digits; at most
// `characterLimit` characters (0: no limit), counted as characters, not bytes. Text that does
// not fit the kind or the limit is dropped character by character. `onValueChanged` is raised
// with the whole text after every change (not by the WithoutNotify setter); `onEndEdit` with the
// text when the editing ends.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class UIImage;

class InputField : public Selectable,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IUpdateSelectedHandler {
 public:
  enum class ContentType : uint8_t { Standard, IntegerNumber, Alphanumeric };
  static constexpr double kCaretBlinkSeconds = 0.5;

  InputField() = default;
  InputField(const InputField& other);

  // Makes `box` a field: a box of `boxColor` (unless it has an image already), a text and a
  // placeholder of `fontSize` filling it (the placeholder dimmed), left aligned with a margin.
  static InputField& Create(RectTransform& box, float fontSize, Color boxColor);

  const std::string& text() const { return text_; }
  // Filtered by the content type and the limit.
  void SetText(std::string_view text) { Set(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
  Event<const std::string&>& onValueChanged() { return onValueChanged_; }
  Event<const std::string&>& onEndEdit() { return onEndEdit_; }

  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);
  size_t characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(size_t limit);

  // Shows the text (the composition after it); its rich-text tags are turned off, so typed
  // brackets show as typed.
  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* text);
  // Shown while there is neither text nor a composition.
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* graphic);
  // The caret's graphic (made under the text component when one is set); shown while focused.
  UIImage* caret() const { return caret_.get(); }
  bool caretShown() const;

  bool isFocused() const { return focused_; }
  // Focus and typing as a press would (when interactable).
  void ActivateInputField();
  void DeactivateInputField();

  // Characters of UTF-8 text (a lead byte each).
  static size_t CharacterCount(std::string_view text);

  void OnPointerDown(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnUpdateSelected() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Set(std::string_view text, bool notify);
  // Appends what of `text` the kind and the limit let through; whether anything was.
  bool Append(std::string_view text);
  bool Accepts(char32_t c) const;
  bool EraseLast();
  void EndEdit();
  void Refresh();
  void PlaceCaret();

  std::string text_, shown_;
  ContentType contentType_ = ContentType::Standard;
  size_t characterLimit_ = 0;
  Event<const std::string&> onValueChanged_, onEndEdit_;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  Ref<UIImage> caret_;
  bool focused_ = false;
  double blinkStart_ = 0.0;
};

}  // namespace engine
