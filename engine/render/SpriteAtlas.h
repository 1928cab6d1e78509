#pragma once
// Texture atlases and the sprite library. An atlas is an image plus a JSON file of named regions:
//   { "image": "shapes.png", "pixelsPerUnit": 1,
//     "sprites": { "ball": { "x": 0, "y": 0, "w": 32, "h": 32, "pivotX": 0.5, "pivotY": 0.5 }, ... } }
// Regions are image pixels from the top-left; the pivot is a fraction of the region from its
// bottom-left (default the centre); "pixelsPerUnit" may also be given per sprite. The image path is
// relative to the JSON file's folder.
//
// The library finds a sprite by name in the atlases loaded so far, else as a loose image file
// ("Sprites/Icons/sword" -> Sprites/Icons/sword.png). A sprite found nowhere is a placeholder,
// made once per name with one warning, so missing art never stops the game.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas {
 public:
  // Loads `<path>.json` (or `path` when it ends in ".json") under the asset root; none, with a
  // warning, when the file or its image is missing or the JSON is malformed.
  static std::shared_ptr<SpriteAtlas> Load(std::string_view path);
  // From JSON text; `imageFolder` is the asset folder the image path is relative to. With no
  // texture (image missing) every sprite of the atlas is a placeholder of its region's size.
  static std::shared_ptr<SpriteAtlas> Parse(std::string_view json, std::string_view imageFolder, std::string name);

  const std::string& name() const { return name_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Null when the atlas has no sprite of that name.
  std::shared_ptr<const Sprite> Find(std::string_view sprite) const;
  const std::vector<std::shared_ptr<const Sprite>>& sprites() const { return sprites_; }

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  std::vector<std::shared_ptr<const Sprite>> sprites_;
  std::unordered_map<std::string_view, size_t> byName_;  // views into the sprites' names
};

class SpriteLibrary {
 public:
  // Loads an atlas and adds its sprites to the library (a sprite name seen before is replaced).
  static std::shared_ptr<SpriteAtlas> LoadAtlas(std::string_view path);
  static void AddAtlas(std::shared_ptr<SpriteAtlas> atlas);
  // The sprite of that name; a placeholder (warned once per name) when there is none.
  static std::shared_ptr<const Sprite> Get(std::string_view name);
  // The sprite of that name, or null without a warning.
  static std::shared_ptr<const Sprite> Find(std::string_view name);
  // The names asked of Get that found no image and are drawn as placeholders, sorted.
  static std::vector<std::string> PlaceholderNames();
  // Forgets every atlas, loose image and placeholder.
  static void Clear();
};

}  // namespace engine
