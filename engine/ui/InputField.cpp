/*
 * Keeps a UTF-8 string that is edited at its end, and mirrors it into a text label, a placeholder
 * and a caret. Whole-text changes come through Set and typing through OnUpdateSelected, and both
 * use Append, which applies the content type and the limit. Refresh then rebuilds `shown_` from
 * `text_` plus any composition and pushes it to the graphics. `focused_` gates the editing:
 * OnSelect sets it and starts the device's text input, and EndEdit clears it, stops the input and
 * raises the end event. Refresh must follow a change to `text_` or `focused_`, because the
 * graphics do not read either one themselves.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITypes.h"

namespace engine {
namespace {

constexpr float kCaretWidth = 2.f;

// UTF-8 bytes after the first have the bit pattern 10xxxxxx. CharacterCount and EraseLast find
// character boundaries by this test alone, which is enough because Append lets only well-formed
// sequences into `text_`.
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The character that starts at `at`, with its length in bytes; `length` 0 when the bytes there
// are no well-formed UTF-8 (an overlong form, a surrogate, past U+10FFFF, a cut sequence).
char32_t Decode(std::string_view s, size_t at, size_t& length) {
  const auto lead = static_cast<unsigned char>(s[at]);
  length = 0;
  size_t n = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  // C0 and C1 are left out because they could only begin overlong two-byte forms. Traced for the
  // bytes C3 A9: the lead gives 0x03, the next byte adds 0x29, and (0x03 << 6) | 0x29 is U+00E9.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    c = lead & 0x07;
  } else {
    return 0;
  }
  // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
  // is never read past it.
  if (at + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[at + k]);
    if (!Continuation(b)) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // The smallest value that needs this many bytes. E0 80 80 decodes to 0, which is below 0x800, so
  // it is refused as overlong.
  const char32_t least = n == 3 ? 0x800 : n == 4 ? 0x10000 : 0x80;
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  length = n;
  return c;
}

}  // namespace

// A copy starts unfocused and with an empty `shown_`, whatever the state of the source, because
// those members keep their defaults.
InputField::InputField(const InputField& other)
    : Selectable(other),
      text_(other.text_),
      contentType_(other.contentType_),
      characterLimit_(other.characterLimit_),
      onValueChanged_(other.onValueChanged_),
      onEndEdit_(other.onEndEdit_) {
  // The text, placeholder and caret of a copy are its own objects, set on it again.
}

// An image already on the box keeps its own color. The margin scales with the font: a size of 20
// insets both labels by 8 on the left and right. Neither label is a raycast target, so the box's
// own graphic is the one that takes the press.
InputField& InputField::Create(RectTransform& box, float fontSize, Color boxColor) {
  GameObject& object = box.gameObject();
  if (!object.GetComponent<UIImage>()) object.AddComponent<UIImage>().SetColor(boxColor);
  InputField& field = object.AddComponent<InputField>();
  const float margin = fontSize * 0.4f;
  auto label = [&](const char* name, Color color) -> Text& {
    RectTransform& rt = RectTransform::Create(name, &box.transform());
    rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt.Stretch({margin, 0.f}, {-margin, 0.f});
    Text& text = rt.gameObject().AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetAlignment(TextAnchor::MiddleLeft);
    text.SetRaycastTarget(false);
    return text;
  };
  Text& placeholder = label("Placeholder", {1.f, 1.f, 1.f, 0.45f});
  Text& text = label("Text", Color::White());
  field.SetPlaceholder(&placeholder);
  field.SetTextComponent(&text);
  return field;
}

// Runs the present text through the new filter. Going from Standard to IntegerNumber turns "a1b2"
// into "12" and raises the change event; text that already fits raises nothing.
void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  Set(text_, true);
}

void InputField::SetCharacterLimit(size_t limit) {
  characterLimit_ = limit;
  Set(text_, true);
}

// The caret lives under the text component, so switching to another component destroys the old
// caret and makes one under the new text. A null `text` leaves the field without a caret, which
// Refresh and PlaceCaret allow for.
void InputField::SetTextComponent(Text* text) {
  if (Text* old = textComponent_.get(); old && old != text)
    if (UIImage* caret = caret_.get()) Destroy(&caret->gameObject());
  textComponent_ = text;
  caret_ = nullptr;
  if (text) {
    text->SetSupportRichText(false);
    RectTransform& rt = RectTransform::Create("Caret", &text->transform());
    // Anchored to the lower left corner of the text's rectangle, with the pivot at the middle of
    // the caret's left edge. PlaceCaret computes its position for exactly this setup.
    rt.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rt.SetPivot({0.f, 0.5f});
    UIImage& caret = rt.gameObject().AddComponent<UIImage>();
    caret.SetColor(text->color());
    caret.SetRaycastTarget(false);
    caret_ = &caret;
  }
  Refresh();
}

void InputField::SetPlaceholder(Graphic* graphic) {
  placeholder_ = graphic;
  Refresh();
}

bool InputField::caretShown() const {
  const UIImage* caret = caret_.get();
  return caret && caret->enabled() && caret->gameObject().activeInHierarchy();
}

size_t InputField::CharacterCount(std::string_view text) {
  size_t count = 0;
  for (char c : text)
    if (!Continuation(static_cast<unsigned char>(c))) ++count;
  return count;
}

// Empties `text_` first so that Append counts characters from zero. With a limit of 3, "abcd"
// becomes "abc"; if the field already held "abc", the function returns without a refresh or an
// event.
void InputField::Set(std::string_view text, bool notify) {
  const std::string source(text);  // `text` may be the field's own text
  const std::string before = std::exchange(text_, std::string());
  Append(source);
  if (text_ == before) return;
  Refresh();
  if (notify) onValueChanged_.Invoke(text_);
}

// Judges the kind of character, not the limit. Standard refuses tabs and line breaks too, since
// they are control characters.
bool InputField::Accepts(char32_t c) const {
  const bool digit = c >= U'0' && c <= U'9';
  switch (contentType_) {
    case ContentType::IntegerNumber: return digit;
    case ContentType::Alphanumeric: return digit || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    case ContentType::Standard: break;
  }
  // Printable: no control characters (C0, DEL, C1).
  return c >= 0x20 && !(c >= 0x7F && c < 0xA0);
}

// Refused characters do not use up the limit: with IntegerNumber and a limit of 3, "12a34" gives
// "123". `count` is taken once and kept in step, which avoids recounting `text_` for every
// character.
bool InputField::Append(std::string_view text) {
  bool any = false;
  size_t count = CharacterCount(text_);
  for (size_t at = 0; at < text.size();) {
    size_t length = 0;
    const char32_t c = Decode(text, at, length);
    if (length == 0) {
      // Moving on by one byte lets decoding resume at the next possible lead, so a broken sequence
      // does not swallow a good character after it.
      ++at;  // a stray byte
      continue;
    }
    if (Accepts(c) && (characterLimit_ == 0 || count < characterLimit_)) {
      text_.append(text, at, length);
      ++count;
      any = true;
    }
    at += length;
  }
  return any;
}

bool InputField::EraseLast() {
  if (text_.empty()) return false;
  // Steps back from the last byte to the lead byte of its character. For "aé" (61 C3 A9) `end`
  // goes from 2 to 1, and both bytes of the é are erased.
  size_t end = text_.size() - 1;
  while (end > 0 && Continuation(static_cast<unsigned char>(text_[end]))) --end;
  text_.erase(end);
  return true;
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  // When the object is already selected but not being edited, the selection has nothing to change,
  // so editing is started directly.
  if (EventSystem::currentSelectedGameObject() == &gameObject()) {
    if (!focused_) OnSelect();
    return;
  }
  EventSystem::SetSelectedGameObject(&gameObject());
}

// EndEdit is called here as well as from OnDeselect, so editing ends even if the object was not
// the selected one. The second call finds `focused_` false and returns, so the end event is raised
// once.
void InputField::DeactivateInputField() {
  if (EventSystem::currentSelectedGameObject() == &gameObject()) EventSystem::SetSelectedGameObject(nullptr);
  EndEdit();
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  ActivateInputField();
}

void InputField::OnSelect() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  blinkStart_ = Time::unscaledTime();
  Input::StartTextInput(rectTransform().WorldRect());
  Refresh();
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before Refresh, so the composition is dropped from the shown text and the caret is
  // hidden, and before the event, so a handler that deactivates the field does not end the edit
  // twice.
  focused_ = false;
  Input::StopTextInput();
  Refresh();
  onEndEdit_.Invoke(text_);
}

void InputField::OnUpdateSelected() {
  if (!focused_) return;
  if (!IsInteractable()) return DeactivateInputField();
  const std::string& typed = Input::inputString();
  const bool composing = !Input::compositionString().empty();
  bool changed = false, submitted = false;
  // Handles the typed text in order, in runs split at backspace and Return. "ab\bc\nx" appends
  // "ab", erases the b, appends "c" and submits, which leaves "ac" and ignores the x.
  for (size_t at = 0; at < typed.size();) {
    const size_t control = typed.find_first_of("\b\n", at);
    changed |= Append(std::string_view(typed).substr(at, control == std::string::npos ? std::string::npos : control - at));
    if (control == std::string::npos) break;
    if (typed[control] == '\n') {
      submitted = true;
      break;  // what follows Return is not the field's
    }
    // While an input method composes, its own text takes the backspace.
    if (!composing) changed |= EraseLast();
    at = control + 1;
  }
  // Detects a composition that differs from the one on show, even when `text_` did not change. The
  // sizes are compared first, because `compare` throws if its start lies past the end of `shown_`.
  const bool composed = shown_.size() != text_.size() + Input::compositionString().size() ||
                        shown_.compare(text_.size(), std::string::npos, Input::compositionString()) != 0;
  if (changed || composed) {
    blinkStart_ = Time::unscaledTime();
    Refresh();
  }
  // Raised before the field is deactivated below, so listeners hear of the last typed text before
  // the end event.
  if (changed) onValueChanged_.Invoke(text_);
  if (submitted) Input::UseKey(Key::Return);
  const bool escaped = Input::GetKeyDown(Key::Escape);
  if (escaped) Input::UseKey(Key::Escape);
  if (submitted || escaped) return DeactivateInputField();
  if (UIImage* caret = caret_.get()) {
    // The caret is on for the first half of each period and off for the second: 0.7 s after the
    // start it is hidden, at 1.3 s the phase is 0.3 and it shows. Typing resets `blinkStart_`,
    // which keeps it visible meanwhile.
    const double phase = std::fmod(Time::unscaledTime() - blinkStart_, 2.0 * kCaretBlinkSeconds);
    caret->SetEnabled(phase < kCaretBlinkSeconds);
  }
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::OnDestroy() { DeactivateInputField(); }

// The placeholder follows `shown_`, not `text_`, so a composition in an empty field hides it. The
// text component is updated before PlaceCaret, which measures that component's layout.
void InputField::Refresh() {
  shown_ = text_;
  if (focused_) shown_ += Input::compositionString();
  if (Text* text = textComponent_.get()) text->SetText(shown_);
  if (Graphic* placeholder = placeholder_.get()) placeholder->SetEnabled(shown_.empty());
  if (UIImage* caret = caret_.get()) {
    caret->SetEnabled(focused_);
    if (focused_) PlaceCaret();
  }
}

void InputField::PlaceCaret() {
  Text* text = textComponent_.get();
  UIImage* caret = caret_.get();
  if (!text || !caret) return;
  const Rect r = text->rectTransform().rect();
  const uint32_t lines = text->shownLineCount();
  float height = text->shownFontSize();
  // No text: where a first line of one font size would stand.
  Vec2 at{r.x + r.width * AnchorFractionX(text->alignment()),
          r.yMax() - (r.height - height) * AnchorFractionFromTop(text->alignment())};
  if (lines > 0) {
    const TextLine& last = text->layout().lines[lines - 1];
    at = text->LineOrigin(lines - 1);
    at.x += last.width;
    height = last.height;
  }
  RectTransform& rt = caret->rectTransform();
  rt.SetSizeDelta({kCaretWidth, height});
  // Turns the top of the line into the caret's middle, then makes it relative to the lower left
  // corner of the rectangle, where the caret is anchored.
  rt.SetAnchoredPosition({at.x - r.x, at.y - height * 0.5f - r.y});
}

}  // namespace engine
