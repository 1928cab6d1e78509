#pragma once
// A text drawn in its rectangle through the renderer's fonts: rich-text tags (RichText.h) when
// enabled, alignment, wrapping or overflowing horizontally, truncating (whole lines) or
// overflowing vertically, line spacing, and best fit (the largest font size from `minSize` to
// `maxSize` at which the text fits). Tagged colours replace the text's colour; the tint and
// canvas group alpha apply to all of it. The layout is kept until the text, a setting or the
// rectangle's size changes.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UITypes.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
 public:
  enum class HorizontalOverflow : uint8_t { Wrap, Overflow };
  enum class VerticalOverflow : uint8_t { Truncate, Overflow };

  Text() = default;
  Text(const Text& other);

  const std::string& text() const { return text_; }
  void SetText(std::string_view t);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float s);
  bool bold() const { return bold_; }
  void SetBold(bool b);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  HorizontalOverflow horizontalOverflow() const { return hOverflow_; }
  void SetHorizontalOverflow(HorizontalOverflow o);
  VerticalOverflow verticalOverflow() const { return vOverflow_; }
  void SetVerticalOverflow(VerticalOverflow o);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool v);
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool v);
  float resizeTextMinSize() const { return minSize_; }
  float resizeTextMaxSize() const { return maxSize_; }
  void SetResizeTextRange(float minSize, float maxSize);

  // Measures text pieces (the renderer's fonts by default); tests may give their own.
  static void SetMeasure(MeasureFn fn);
  static MeasureFn measure();

  // Font size used after best fit (the font size without it).
  float shownFontSize();
  // The layout for the current rectangle (every line, also those truncated away).
  const TextLayoutResult& layout();
  // Lines drawn: all of them, or those that fit entirely when truncating.
  uint32_t shownLineCount();
  const ParsedText& parsed();
  // Where the block of lines starts in local space: the left edge of line 0 is at
  // LineOrigin(0).x, its top at LineOrigin(0).y.
  Vec2 LineOrigin(size_t line);

  float minWidth() const override { return 0.f; }
  float preferredWidth() const override { return preferred_.x; }
  float flexibleWidth() const override { return -1.f; }
  float minHeight() const override { return 0.f; }
  float preferredHeight() const override { return preferred_.y; }
  float flexibleHeight() const override { return -1.f; }
  int layoutPriority() const override { return 0; }
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;

  void Draw(Renderer& renderer, const GraphicDrawState& state) override;

 protected:
  // The text that is parsed and laid out: the component's text; a subclass may lay out another
  // form of it (calling SourceChanged when that form changes).
  virtual std::string_view LayoutSource() const { return text_; }
  void SourceChanged() { Changed(); }

 private:
  void Changed();
  void EnsureParsed();
  void EnsureLayout();
  bool Fits(const TextLayoutResult& r, Vec2 box) const;

  std::string text_;
  float fontSize_ = 14.f;
  bool bold_ = false;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalOverflow hOverflow_ = HorizontalOverflow::Wrap;
  VerticalOverflow vOverflow_ = VerticalOverflow::Truncate;
  float lineSpacing_ = 1.f;
  bool richText_ = true;
  bool bestFit_ = false;
  float minSize_ = 10.f, maxSize_ = 40.f;

  ParsedText parsed_;
  bool parsedValid_ = false;
  TextLayoutResult layout_;
  bool layoutValid_ = false;
  Vec2 layoutBox_;
  float shownSize_ = 14.f;
  uint32_t shownLines_ = 0;  // lines kept after truncation
  Vec2 preferred_;
  bool preferredWidthValid_ = false;
  float preferredHeightWidth_ = -1.f;  // the width the preferred height was found for; -1: none
  TextLayoutResult scratch_;
};

}  // namespace engine
