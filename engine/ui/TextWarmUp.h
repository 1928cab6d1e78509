#pragma once
// Texts laid out ahead of their first showing. Laying a text out the first time opens its font
// size and shapes its words, which makes many heap calls; the shaped widths are kept by the text
// cache, so a text laid out once before the action (a level label's next values, a panel's labels)
// is laid out again later from what was kept.
#include <span>
#include <string_view>

namespace engine {

class GameObject;
class Text;

// Lays each of `texts` out as `label` would show it (its size, style, wrapping and best fit, in its
// present rectangle); the label keeps its own text.
void WarmUpText(Text& label, std::span<const std::string_view> texts);
void WarmUpText(Text& label, std::string_view text);
// Lays out every text under `root`, shown or not, with its present text, makes the lists of
// layout parts of every rectangle under it, and gives each layout group under it room for more
// children than it has.
void WarmUpTexts(GameObject& root);

}  // namespace engine
