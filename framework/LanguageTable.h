#pragma once
// The game's languages: the 13 codes the settings menu offers, with their display names, in menu
// order. The only codes the game ever makes current or stores; a code read from a save is checked
// here before any use. "eo" is the code kept for Español.
#include <array>
#include <string_view>

struct LanguageEntry {
  std::string_view code;
  std::string_view name;
};

class LanguageTable {
 public:
  static constexpr std::array<LanguageEntry, 13> kEntries = {{
      {"zh-CN", "简体中文"},
      {"en", "English"},
      {"ja", "日本語"},
      {"fr", "Français"},
      {"ko", "한국어"},
      {"zh-TW", "繁体中文"},
      {"ru", "Русский язык"},
      {"pl", "Polski"},
      {"pt", "Português"},
      {"de", "Deutsch"},
      {"tr", "Türk"},
      {"it", "Italiano"},
      {"eo", "Español"},
  }};
  static constexpr std::string_view kFallback = "en";

  static constexpr bool IsOffered(std::string_view code) {
    for (const LanguageEntry& e : kEntries)
      if (e.code == code) return true;
    return false;
  }

  // Loads the language sources (assets "Localization/<code>.json") into the game's texts, warns
  // about a code of the table without one, and makes kFallback current when no language is;
  // returns how many loaded. Which of them can be chosen is still this table's to say.
  static int LoadSources();
};
