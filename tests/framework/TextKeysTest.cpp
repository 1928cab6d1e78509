// Every text key the game can look up has a text in English and in Simplified Chinese.
//
// Keys come from three places:
// - string literals of the game's code that are a whole "Txt_..." key (comments are stripped by a
//   small lexer that knows string, character and raw string literals, so a key named in a comment
//   or inside a longer text is never taken);
// - the menu templates: every "term" field under UI/;
// - the data: card names (ItemName), card descriptions written as a key (PropertyDescribe), effect
//   descriptions (TextKey, else Key, through the stat text table; "[EMPTY]" shows nothing), and the
//   pass rewards' Info and NameOrKey.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/LanguageTable.h"
#include "data/UITexts.h"

namespace {

namespace fs = std::filesystem;

// Key -> the first place it was found (for the failure message).
using KeyUses = std::map<std::string, std::string>;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The contents of every string literal of a C++ source, escapes left as written. Comments are
// skipped; a quote inside a character literal or a comment opens nothing. A quote after an
// identifier character is a literal's prefix (u8"", L""); an apostrophe after one is a digit
// separator.
std::vector<std::string> StringLiterals(std::string_view src) {
  std::vector<std::string> out;
  const size_t n = src.size();
  size_t i = 0;
  while (i < n) {
    const char c = src[i];
    if (c == '/' && i + 1 < n && src[i + 1] == '/') {
      while (i < n && src[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
      const size_t end = src.find("*/", i + 2);
      i = end == std::string_view::npos ? n : end + 2;
    } else if (c == 'R' && i + 1 < n && src[i + 1] == '"' &&
               (i == 0 || !IsIdentifierChar(src[i - 1]) || src[i - 1] == '8' || src[i - 1] == 'u' ||
                src[i - 1] == 'U' || src[i - 1] == 'L')) {
      const size_t open = src.find('(', i + 2);
      if (open == std::string_view::npos) break;
      const std::string close = ")" + std::string(src.substr(i + 2, open - i - 2)) + "\"";
      const size_t end = src.find(close, open + 1);
      const size_t stop = end == std::string_view::npos ? n : end;
      out.emplace_back(src.substr(open + 1, stop - open - 1));
      i = end == std::string_view::npos ? n : end + close.size();
    } else if (c == '"' || (c == '\'' && (i == 0 || !IsIdentifierChar(src[i - 1])))) {
      size_t j = i + 1;
      while (j < n && src[j] != c && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
      if (c == '"') out.emplace_back(src.substr(i + 1, std::min(j, n) - i - 1));
      i = j + 1;
    } else {
      ++i;
    }
  }
  return out;
}

// A whole key: "Txt_" and parts of letters and digits joined by single underscores. A prefix
// ("Txt_Difficulty_") or a text that holds a key is not one.
bool IsTextKeyLiteral(std::string_view literal) {
  constexpr std::string_view kPrefix = "Txt_";
  if (!literal.starts_with(kPrefix)) return false;
  bool partOpen = false;  // the current part has a letter or digit
  for (const char c : literal.substr(kPrefix.size())) {
    if (c == '_') {
      if (!partOpen) return false;
      partOpen = false;
    } else if (IsIdentifierChar(c)) {
      partOpen = true;
    } else {
      return false;
    }
  }
  return partOpen;
}

// The length of the placeholder ("{0}", "{12}") that starts at `at`, or 0 when none does.
size_t PlaceholderAt(std::string_view text, size_t at) {
  if (at >= text.size() || text[at] != '{') return 0;
  size_t end = at + 1;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end > at + 1 && end < text.size() && text[end] == '}' ? end + 1 - at : 0;
}

constexpr std::array<std::string_view, 9> kCodeFolders = {"framework", "data", "combat",   "run", "meta",
                                                          "live",      "ads",  "platform", "app"};

std::vector<fs::path> FilesUnder(const fs::path& root, std::initializer_list<std::string_view> endings) {
  std::vector<fs::path> files;
  if (!fs::is_directory(root)) return files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string name = e.path().filename().string();
    for (std::string_view ending : endings)
      if (name.size() >= ending.size() && name.ends_with(ending)) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Relative(const fs::path& path) { return fs::relative(path, GAME_SOURCE_DIR).generic_string(); }

KeyUses CodeKeys() {
  KeyUses keys;
  for (std::string_view folder : kCodeFolders) {
    for (const fs::path& file : FilesUnder(fs::path(GAME_SOURCE_DIR) / folder, {".h", ".cpp"}))
      for (const std::string& literal : StringLiterals(ReadFile(file)))
        if (IsTextKeyLiteral(literal)) keys.emplace(literal, Relative(file));
  }
  return keys;
}

nlohmann::json ReadJson(const fs::path& path) {
  nlohmann::json doc = nlohmann::json::parse(ReadFile(path), nullptr, false);
  EXPECT_FALSE(doc.is_discarded()) << Relative(path) << " does not parse";
  return doc;
}

void AddKey(KeyUses& keys, const nlohmann::json& value, const std::string& where) {
  if (value.is_string() && !value.get_ref<const std::string&>().empty())
    keys.emplace(value.get<std::string>(), where);
}

// Every value of `field` in the document, at any depth ("//" comment keys skipped).
void FieldValues(const nlohmann::json& node, std::string_view field, KeyUses& keys, const std::string& where) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (it.key().starts_with("//")) continue;
      if (it.key() == field) AddKey(keys, it.value(), where);
      FieldValues(it.value(), field, keys, where);
    }
  } else if (node.is_array()) {
    for (const nlohmann::json& item : node) FieldValues(item, field, keys, where);
  }
}

// The description key of one effect: its TextKey, else its Key, through the stat text table.
void EffectKey(const nlohmann::json& effect, KeyUses& keys, const std::string& where) {
  if (!effect.is_object()) return;
  std::string key;
  if (auto t = effect.find("TextKey"); t != effect.end() && t->is_string()) key = t->get<std::string>();
  if (key.empty())
    if (auto k = effect.find("Key"); k != effect.end() && k->is_string()) key = k->get<std::string>();
  if (key.empty() || key == "[EMPTY]") return;
  if (const std::string* mapped = UITexts::FindStatTextKey(key)) key = *mapped;
  keys.emplace(key, where);
}

// Effects of every "Effects" list that is not itself inside an effect (a structure's own effects
// are never described).
void EffectKeys(const nlohmann::json& node, KeyUses& keys, const std::string& where) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (it.key().starts_with("//")) continue;
      if (it.key() == "Effects" && it.value().is_array()) {
        for (const nlohmann::json& effect : it.value()) EffectKey(effect, keys, where);
      } else {
        EffectKeys(it.value(), keys, where);
      }
    }
  } else if (node.is_array()) {
    for (const nlohmann::json& item : node) EffectKeys(item, keys, where);
  }
}

const fs::path kAssets = GAME_ASSETS_DIR;

KeyUses DataKeys() {
  KeyUses keys;
  for (const fs::path& file : FilesUnder(kAssets / "UI", {".json"})) FieldValues(ReadJson(file), "term", keys, Relative(file));
  std::vector<fs::path> cards = FilesUnder(kAssets / "Cards", {".json"});
  cards.push_back(kAssets / "Singletons" / "ItemService.json");
  for (const fs::path& file : cards) {
    const nlohmann::json doc = ReadJson(file);
    FieldValues(doc, "ItemName", keys, Relative(file));
    KeyUses described;
    FieldValues(doc, "PropertyDescribe", described, Relative(file));
    for (const auto& [key, where] : described)
      if (IsTextKeyLiteral(key)) keys.emplace(key, where);
    EffectKeys(doc, keys, Relative(file));
  }
  const fs::path store = kAssets / "Singletons" / "GameStoreData.json";
  const nlohmann::json pass = ReadJson(store);
  FieldValues(pass, "Info", keys, Relative(store));
  FieldValues(pass, "NameOrKey", keys, Relative(store));
  return keys;
}

nlohmann::json Language(std::string_view code) {
  return ReadJson(kAssets / "Localization" / (std::string(code) + ".json"));
}

// "key (where)" for every key without a non-empty text in `texts`.
std::string Missing(const KeyUses& keys, const nlohmann::json& texts) {
  std::string out;
  for (const auto& [key, where] : keys) {
    const auto it = texts.find(key);
    if (it == texts.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
      out += "\n  " + key + "  (" + where + ")";
  }
  return out;
}

TEST(TextKeysTest, LiteralsAreFoundOnlyInCode) {
  struct Case {
    const char* source;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {R"cpp(Show("Txt_A_B"); // "Txt_InComment")cpp", {"Txt_A_B"}},
      {"/* \"Txt_Block\"\n \"Txt_Block2\" */ f(\"Txt_After\");", {"Txt_After"}},
      {R"cpp(s = "http://x"; t = "Txt_AfterSlashes";)cpp", {"Txt_AfterSlashes"}},
      {R"cpp(c = '"'; k = "Txt_AfterQuoteChar";)cpp", {"Txt_AfterQuoteChar"}},
      {R"cpp(n = 1'000'000; k = "Txt_AfterSeparators";)cpp", {"Txt_AfterSeparators"}},
      {R"cpp(e = "say \"Txt_Escaped\""; k = "Txt_AfterEscape";)cpp", {"Txt_AfterEscape"}},
      {"r = R\"x(\"Txt_InRaw\" )\" )x\"; k = \"Txt_AfterRaw\";", {"Txt_AfterRaw"}},
      {R"cpp(p = "Txt_Prefix_"; q = "Txt_A B"; r = "Txt_"; s = "xTxt_A"; t = "Txt_A__B"; u = "Txt_A-B";)cpp", {}},
      {R"cpp(u = u8"Txt_Prefixed";)cpp", {"Txt_Prefixed"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    for (const std::string& literal : StringLiterals(c.source))
      if (IsTextKeyLiteral(literal)) found.push_back(literal);
    EXPECT_EQ(found, c.keys) << c.source;
  }
}

TEST(TextKeysTest, EveryKeyHasEnglishAndChineseText) {
  KeyUses keys = CodeKeys();
  ASSERT_GT(keys.size(), 100u) << "the code scan found almost no keys; is GAME_SOURCE_DIR right?";
  const KeyUses data = DataKeys();
  ASSERT_FALSE(data.empty());
  keys.insert(data.begin(), data.end());

  for (std::string_view code : {"en", "zh-CN"}) {
    const nlohmann::json texts = Language(code);
    ASSERT_TRUE(texts.is_object()) << code;
    const std::string missing = Missing(keys, texts);
    if (!missing.empty()) ADD_FAILURE() << "keys without a text in " << code << ".json:" << missing;
  }
}

// A translation that drops or invents a placeholder loses an argument or shows "{n}".
TEST(TextKeysTest, TranslationsKeepTheEnglishPlaceholders) {
  const nlohmann::json en = Language("en");
  ASSERT_TRUE(en.is_object());
  const auto placeholders = [](const std::string& text) {
    std::set<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
      if (const size_t length = PlaceholderAt(text, i)) found.insert(text.substr(i, length));
    }
    return found;
  };
  for (const fs::path& file : FilesUnder(kAssets / "Localization", {".json"})) {
    const nlohmann::json texts = ReadJson(file);
    if (!texts.is_object()) continue;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
      const auto source = en.find(it.key());
      if (source == en.end() || !source->is_string() || !it->is_string()) continue;
      EXPECT_EQ(placeholders(it->get<std::string>()), placeholders(source->get<std::string>()))
          << Relative(file) << ": " << it.key();
    }
  }
}

// English texts kept as they stand in zh-TW: key -> why (a proper name). None so far.
const std::map<std::string, std::string> kTraditionalChineseKeptInEnglish = {};

// A text a reader sees letters in once rich-text tags and placeholders are dropped.
bool HasLetters(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    if (const size_t length = PlaceholderAt(text, i)) {
      i += length;
      continue;
    }
    const char c = text[i++];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  }
  return false;
}

// A language the settings menu offers shows the key itself for any key its file lacks, and a
// zh-TW text copied from English is an untranslated line.
TEST(TextKeysTest, OfferedLanguagesHaveEveryEnglishKeyAndTraditionalChineseIsTranslated) {
  EXPECT_FALSE(HasLetters("<color=#FBB20A>{0}</color> +5%"));
  EXPECT_TRUE(HasLetters("<b>{0}</b> Gold"));
  EXPECT_FALSE(HasLetters("{12}{3} <i>"));
  EXPECT_TRUE(HasLetters("{Gold}"));
  EXPECT_TRUE(HasLetters("5 < x"));

  const nlohmann::json en = Language("en");
  ASSERT_TRUE(en.is_object());
  KeyUses keys;
  for (auto it = en.begin(); it != en.end(); ++it) keys.emplace(it.key(), "en.json");
  ASSERT_FALSE(keys.empty());

  for (const LanguageEntry& entry : LanguageTable::kEntries) {
    const nlohmann::json texts = Language(entry.code);
    ASSERT_TRUE(texts.is_object()) << entry.code;
    const std::string missing = Missing(keys, texts);
    if (!missing.empty()) ADD_FAILURE() << "keys of en.json without a text in " << entry.code << ".json:" << missing;
  }

  const nlohmann::json tw = Language("zh-TW");
  ASSERT_TRUE(tw.is_object());
  std::string copied;
  for (auto it = tw.begin(); it != tw.end(); ++it) {
    const auto source = en.find(it.key());
    if (source == en.end() || !source->is_string() || *it != *source) continue;
    if (!HasLetters(source->get<std::string>()) || kTraditionalChineseKeptInEnglish.contains(it.key())) continue;
    copied += "\n  " + it.key() + ": " + source->get<std::string>();
  }
  if (!copied.empty()) ADD_FAILURE() << "zh-TW texts equal to their English text:" << copied;
}

}  // namespace
