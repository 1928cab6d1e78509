#include "framework/EmojiText.h"

#include <charconv>
#include <regex>

#include "engine/core/Log.h"
#include "engine/services/Assets.h"

namespace {

const std::regex& TagPattern() {
  static const std::regex pattern(R"(\[[0-9]+\])");
  return pattern;
}

bool ParseFloat(std::string_view s, float& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

void EmojiText::ParseTable(std::string_view text, std::unordered_map<std::string, EmojiEntry>& out) {
  const auto lines = Split(text, '\n');
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const auto cols = Split(line, '\t');
    EmojiEntry e;
    if (cols.size() < 6 || !ParseFloat(cols[3], e.X) || !ParseFloat(cols[4], e.Y) || !ParseFloat(cols[5], e.Size)) {
      engine::log::Warn("emoji table: line {} skipped", i + 1);
      continue;
    }
    out.emplace(std::string(cols[1]), e);
  }
}

const std::unordered_map<std::string, EmojiEntry>& EmojiText::EmojiTable() {
  static const std::unordered_map<std::string, EmojiEntry> table = [] {
    std::unordered_map<std::string, EmojiEntry> t;
    if (auto text = engine::Assets::LoadText("emoji"))
      ParseTable(*text, t);
    else
      engine::log::Warn("emoji table: the asset \"emoji\" is missing; tags show as XX");
    return t;
  }();
  return table;
}

std::string EmojiText::LayoutText(std::string_view text) {
  std::string tagged = std::regex_replace(std::string(text), TagPattern(), "XX");
  std::string out;
  out.reserve(tagged.size() + 8);
  for (char c : tagged) {
    if (c == ' ')
      out += NoBreakSpace;
    else
      out += c;
  }
  return out;
}

std::vector<EmojiText::Placement> EmojiText::FindPlacements(std::string_view text,
                                                            const std::unordered_map<std::string, EmojiEntry>& table) {
  static const std::regex richTag("<.+?>");
  std::string stripped = std::regex_replace(std::string(text), richTag, "");
  std::string flat;
  flat.reserve(stripped.size());
  for (size_t i = 0; i < stripped.size(); ++i) {
    if (stripped[i] == '\r' && i + 1 < stripped.size() && stripped[i + 1] == '\n') {
      flat += 'n';
      ++i;
    } else if (stripped[i] != '\n') {
      flat += stripped[i];
    }
  }
  std::vector<Placement> out;
  size_t shrink = 0;  // every earlier tag became two letters
  for (auto it = std::sregex_iterator(flat.begin(), flat.end(), TagPattern()); it != std::sregex_iterator(); ++it) {
    const auto pos = static_cast<size_t>(it->position());
    const auto len = static_cast<size_t>(it->length());
    if (auto found = table.find(it->str()); found != table.end()) out.push_back({pos - shrink, found->second});
    shrink += len - 2;
  }
  return out;
}

void EmojiText::EmojiQuad(const Vertex (&glyph)[4], const EmojiEntry& entry, float unit, Vertex (&out)[4]) {
  const float w = glyph[1].position.x - glyph[0].position.x;
  const float g = glyph[1].position.y - glyph[2].position.y;
  const float S = w * 2.f * 0.7f;
  const float d = (S - g) * 0.5f;
  const float u = S * 0.3f;
  const float r = S + u - w;
  const engine::Vec2 moves[4] = {{u, -d}, {r, -d}, {r, d}, {u, d}};
  const float h = entry.Size * 0.03125f * 0.5f;
  const engine::Vec2 atlas[4] = {{entry.X + h, entry.Y + h},
                                 {entry.X - h + entry.Size, entry.Y + h},
                                 {entry.X - h + entry.Size, entry.Y - h + entry.Size},
                                 {entry.X + h, entry.Y - h + entry.Size}};
  for (int i = 0; i < 4; ++i) {
    out[i] = glyph[i];
    out[i].position = (glyph[i].position + moves[i]) * unit;
    out[i].uv1 = atlas[i];
  }
}

std::string_view EmojiText::LayoutSource() const {
  if (layoutFor_ != text()) {
    layoutFor_ = text();
    layoutText_ = LayoutText(layoutFor_);
  }
  return layoutText_;
}
