#pragma once
// Translated texts: one source of terms per language code, the current language, and term lookup.
// Sources come from the JSON files <asset root>/Localization/<code>.json (an object of
// term -> text), or are added directly. A language code is only ever used when it names a loaded
// source, so a code from a save or a menu can never pick a file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Localization {
 public:
  using Listener = std::function<void(const std::string& language)>;
  using ListenerId = uint32_t;

  // The game's texts.
  static Localization& Main();

  // Loads every "<code>.json" in `folder` of the assets; returns how many languages loaded.
  // A file that does not parse is skipped with an error logged; terms that are not text are
  // skipped with a warning.
  int LoadFromAssets(std::string_view folder = "Localization");
  // Adds or replaces one language's terms.
  void AddLanguage(std::string code, std::unordered_map<std::string, std::string> terms);
  void Clear();

  // Loaded codes, sorted.
  std::vector<std::string> AvailableLanguages() const;
  bool HasLanguage(std::string_view code) const;

  // Empty until a language is set.
  const std::string& CurrentLanguage() const { return current_; }
  // Makes `code` current when it is loaded (listeners are told when it changes); false and
  // nothing changed otherwise.
  bool SetCurrentLanguage(std::string_view code);

  // The term's text in the current language; null when the term has no text there.
  const std::string* Find(std::string_view term) const;
  // The text, or the term itself when it has no text (missing or empty).
  std::string Translate(std::string_view term) const;

  ListenerId AddLanguageChangedListener(Listener listener);
  void RemoveLanguageChangedListener(ListenerId id);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Terms = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;

  std::unordered_map<std::string, Terms, Hash, std::equal_to<>> languages_;
  std::string current_;
  const Terms* currentTerms_ = nullptr;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
