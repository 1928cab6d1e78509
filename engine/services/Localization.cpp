/*
 * Keeps a map of terms for each language code and a pointer to the map of the current language, so
 * a lookup costs one search. Loading parses each file and hands its terms to AddLanguage, which
 * also serves callers that add terms directly. SetCurrentLanguage moves the pointer and then calls
 * the listeners. Whatever replaces or clears the maps must keep current_ and currentTerms_ in
 * step.
 */
#include "engine/services/Localization.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Assets.h"
#include "engine/services/JsonReader.h"

namespace engine {

Localization& Localization::Main() {
  static Localization texts;
  return texts;
}

int Localization::LoadFromAssets(std::string_view folder) {
  int loaded = 0;
  for (const std::string& code : Assets::List(folder, ".json")) {
    const std::string path = std::string(folder) + "/" + code;
    const auto text = Assets::LoadDataAsset(path);
    if (!text) continue;
    Result<nlohmann::json> doc = json_detail::Parse(*text);
    if (!doc || !doc->is_object()) {
      log::Error("Language {} not loaded: {}", code, doc ? "not a JSON object" : doc.error());
      continue;
    }
    std::unordered_map<std::string, std::string> terms;
    for (const auto& [term, value] : doc->items()) {
      if (value.is_string()) {
        terms.emplace(term, value.get<std::string>());
      } else {
        log::Warn("Language {}: term {} is not a text, skipped", code, term);
      }
    }
    AddLanguage(code, std::move(terms));
    ++loaded;
  }
  return loaded;
}

void Localization::AddLanguage(std::string code, std::unordered_map<std::string, std::string> terms) {
  // An unordered_map never moves its elements when it grows, so currentTerms_ stays valid while
  // other languages are added.
  Terms& slot = languages_[code];
  // Terms has its own hash type, so the incoming map cannot be moved whole; its entries are moved
  // one by one.
  slot = Terms(std::make_move_iterator(terms.begin()), std::make_move_iterator(terms.end()));
  // New terms for the current language take effect at once, but listeners are not called.
  if (code == current_) currentTerms_ = &slot;
}

// Listeners stay registered and are not told. The pointer must be reset because its target goes
// with the map.
void Localization::Clear() {
  languages_.clear();
  current_.clear();
  currentTerms_ = nullptr;
}

std::vector<std::string> Localization::AvailableLanguages() const {
  std::vector<std::string> codes;
  codes.reserve(languages_.size());
  for (const auto& entry : languages_) codes.push_back(entry.first);
  std::sort(codes.begin(), codes.end());
  return codes;
}

bool Localization::HasLanguage(std::string_view code) const { return languages_.find(code) != languages_.end(); }

bool Localization::SetCurrentLanguage(std::string_view code) {
  const auto it = languages_.find(code);
  if (it == languages_.end()) {
    log::Warn("Unknown language code ignored: {}", code);
    return false;
  }
  currentTerms_ = &it->second;
  if (current_ == code) return true;
  current_ = it->first;
  // A listener may add or remove listeners; those changes count from the next change on.
  const auto listeners = listeners_;
  // The list is a copy, so a listener removed during this round may still be called. current_ goes
  // by reference: if a listener switches language, those after it get the newer code.
  for (const auto& [id, listener] : listeners) listener(current_);
  return true;
}

// The pointer leads into the stored terms: it ends when that language is replaced or Clear runs.
const std::string* Localization::Find(std::string_view term) const {
  if (!currentTerms_) return nullptr;
  const auto it = currentTerms_->find(term);
  return it == currentTerms_->end() ? nullptr : &it->second;
}

std::string Localization::Translate(std::string_view term) const {
  const std::string* text = Find(term);
  return text && !text->empty() ? *text : std::string(term);
}

Localization::ListenerId Localization::AddLanguageChangedListener(Listener listener) {
  // Ids come from a counter, not from list positions, so a removal leaves the other ids valid.
  const ListenerId id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Localization::RemoveLanguageChangedListener(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
