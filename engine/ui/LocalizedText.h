#pragma once
// Sets the text of the Text on its object from a term of the game's localisation, and again
// whenever the language changes. A term without a translation shows as the term itself.
#include <string>

#include "engine/core/Component.h"
#include "engine/services/Localization.h"

namespace engine {

class Text;

class LocalizedText : public Component {
 public:
  LocalizedText() = default;
  explicit LocalizedText(std::string term) : term_(std::move(term)) {}
  LocalizedText(const LocalizedText& other) : Component(other), term_(other.term_) {}

  const std::string& term() const { return term_; }
  // Sets the term and shows its text now.
  void SetTerm(std::string term);
  // Writes the current translation into the text.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string term_;
  Localization::ListenerId listener_ = 0;
};

}  // namespace engine
