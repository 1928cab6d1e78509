/*
 * Holds a language listener while enabled, so a language change rewrites the Text beside it.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {

void LocalizedText::SetTerm(std::string term) {
  term_ = std::move(term);
  Refresh();
}

void LocalizedText::Refresh() {
  if (term_.empty()) return;
  if (Text* t = gameObject().GetComponent<Text>()) t->SetText(Localization::Main().Translate(term_));
}

void LocalizedText::OnEnable() {
  // Zero means not registered. The listener captures this, so OnDisable has to remove it before
  // the component goes.
  if (listener_ == 0)
    listener_ = Localization::Main().AddLanguageChangedListener([this](const std::string&) { Refresh(); });
  Refresh();
}

void LocalizedText::OnDisable() {
  if (listener_ != 0) Localization::Main().RemoveLanguageChangedListener(listener_);
  listener_ = 0;
}

}  // namespace engine
