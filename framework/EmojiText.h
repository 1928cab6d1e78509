#pragma once
// A text that shows small pictures from the emoji atlas in place of tags such as "[12]". Each tag
// is laid out as the two letters "XX" (spaces as no-break spaces); a tag found in the emoji table
// ("emoji" text asset) is drawn over its two letters, any other stays "XX". Tags are found only
// with rich text on.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

struct EmojiEntry {
  float X = 0.f, Y = 0.f, Size = 0.f;  // the tag's square in the atlas, texture coordinates
};

class EmojiText : public engine::Text {
 public:
  static constexpr std::string_view NoBreakSpace = "\u00A0";

  struct Vertex {
    engine::Vec2 position;
    engine::Vec2 uv0, uv1;
  };
  // An emoji to draw: its tag's entry at a character index of the laid-out text.
  struct Placement {
    size_t charIndex = 0;
    EmojiEntry entry;
  };

  // The table, read from the "emoji" asset on first use (header line and empty lines skipped;
  // tab-separated, column 1 the tag, columns 3..5 X, Y and Size). Rows that do not parse are
  // logged and skipped.
  static const std::unordered_map<std::string, EmojiEntry>& EmojiTable();
  static void ParseTable(std::string_view text, std::unordered_map<std::string, EmojiEntry>& out);

  // Tags replaced by "XX", spaces by no-break spaces.
  static std::string LayoutText(std::string_view text);
  // Where the known tags of `text` land in the laid-out text, counted in characters (code
  // points, one mesh quad each) with rich-text tags removed, CR LF as one letter and other line
  // feeds dropped.
  static std::vector<Placement> FindPlacements(std::string_view text, const std::unordered_map<std::string, EmojiEntry>& table);
  // The emoji quad over the first placeholder glyph quad (corners 0..3: top-left, top-right,
  // bottom-right, bottom-left), positions scaled by `unit`; the second texture set holds the
  // atlas square inset by half a texel of a 32-texel square.
  static void EmojiQuad(const Vertex (&glyph)[4], const EmojiEntry& entry, float unit, Vertex (&out)[4]);

  // One quad of the mesh: a glyph of the laid-out text (bytes [begin, end) of the parsed text,
  // in style span `span`) or an emoji drawn over two placeholder glyphs.
  struct MeshQuad {
    Vertex v[4];
    bool emoji = false;
    uint32_t begin = 0, end = 0, span = 0;
  };

  Vertex QuadBuffer[4];

  // The quads of the shown lines in local space (corners top-left, top-right, bottom-right,
  // bottom-left), emoji quads in place of their placeholders. Kept until the next call.
  const std::vector<MeshQuad>& BuildMesh();
  void Draw(engine::Renderer& renderer, const engine::GraphicDrawState& state) override;

 protected:
  std::string_view LayoutSource() const override;

 private:
  void GlyphQuads();

  mutable std::string layoutText_;
  mutable std::string layoutFor_;
  std::string placementsFor_;
  bool placementsRich_ = false;
  std::vector<Placement> placements_;
  std::vector<MeshQuad> glyphs_, mesh_;
  std::shared_ptr<const engine::Sprite> atlas_;  // looked up at the first draw
  bool atlasLooked_ = false;
};
