/*
 * Turns JSON atlas descriptions into sprites and keeps one shared table of sprites by name. Load
 * reads the text and hands it to Parse; AddAtlas then publishes the finished sprites in the
 * Library. Lookups try that table first and image files named like the sprite later; Get falls
 * back to a placeholder where Find returns null. A bad sprite entry is logged and costs only
 * itself, not the rest of the atlas.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Assets.h"

namespace engine {

namespace {
std::string FolderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

// A value of the wrong type counts as missing, so "x": "12" gives the fallback instead of
// throwing.
float Number(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
  // The extension is optional: "ui/icons" and "ui/icons.json" open the same file and both name the
  // atlas "ui/icons".
  const bool hasExt = path.size() > 5 && path.substr(path.size() - 5) == ".json";
  const std::string file = hasExt ? std::string(path) : std::string(path) + ".json";
  auto text = Assets::LoadText(file);
  if (!text) {
    log::Warn("atlas '{}' not found", path);
    return nullptr;
  }
  return Parse(*text, FolderOf(file), std::string(hasExt ? path.substr(0, path.size() - 5) : path));
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view json, std::string_view imageFolder, std::string name) {
  // With exceptions switched off, malformed text comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log::Warn("atlas '{}' is not a JSON object", name);
    return nullptr;
  }
  auto atlas = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
  atlas->name_ = std::move(name);
  const float atlasPpu = Number(doc, "pixelsPerUnit", 1.f);

  auto image = doc.find("image");
  if (image != doc.end() && image->is_string()) {
    const std::string rel = image->get<std::string>();
    // The image path is relative to the JSON file: folder "ui" and "icons.png" give
    // "ui/icons.png".
    const std::string imagePath = imageFolder.empty() ? rel : std::string(imageFolder) + "/" + rel;
    atlas->texture_ = Texture::Load(imagePath);
  }
  if (!atlas->texture_) log::Warn("atlas '{}' has no image; its sprites are drawn as placeholders", atlas->name_);

  auto sprites = doc.find("sprites");
  if (sprites == doc.end() || !sprites->is_object()) {
    log::Warn("atlas '{}' has no \"sprites\" object", atlas->name_);
    // The atlas is returned empty, not null; null is kept for text that is not a JSON object.
    return atlas;
  }
  for (auto it = sprites->begin(); it != sprites->end(); ++it) {
    const auto& r = it.value();
    if (!r.is_object()) {
      log::Warn("atlas '{}': sprite '{}' is not an object; skipped", atlas->name_, it.key());
      continue;
    }
    const Rect region{Number(r, "x", 0.f), Number(r, "y", 0.f), Number(r, "w", 0.f), Number(r, "h", 0.f)};
    if (region.width <= 0.f || region.height <= 0.f) {
      log::Warn("atlas '{}': sprite '{}' has no size; skipped", atlas->name_, it.key());
      continue;
    }
    std::shared_ptr<Texture> tex = atlas->texture_;
    // Touching the edge is allowed: in a 64 pixel wide image, x 32 with w 32 ends at 64 and
    // passes, while x 33 fails. Clearing the local pointer leaves the atlas texture in place for
    // the other sprites.
    if (tex && (region.x < 0.f || region.y < 0.f || region.xMax() > static_cast<float>(tex->width()) ||
                region.yMax() > static_cast<float>(tex->height()))) {
      log::Warn("atlas '{}': sprite '{}' lies outside the image; drawn as a placeholder", atlas->name_, it.key());
      tex = nullptr;
    }
    const Vec2 pivot{Number(r, "pivotX", 0.5f), Number(r, "pivotY", 0.5f)};
    auto sprite = Sprite::Create(tex, region, pivot, Number(r, "pixelsPerUnit", atlasPpu), it.key());
    atlas->sprites_.push_back(std::move(sprite));
  }
  // Keyed by the sprite's final name, since Create swaps an empty key for the texture's name.
  for (size_t i = 0; i < atlas->sprites_.size(); ++i) atlas->byName_[atlas->sprites_[i]->name] = i;
  return atlas;
}

std::shared_ptr<const Sprite> SpriteAtlas::Find(std::string_view sprite) const {
  auto it = byName_.find(sprite);
  return it == byName_.end() ? nullptr : sprites_[it->second];
}

namespace {
// Together with std::equal_to<>, this lets the maps be searched by string_view without building a
// std::string.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
struct Library {
  std::vector<std::shared_ptr<SpriteAtlas>> atlases;
  std::unordered_map<std::string, std::shared_ptr<const Sprite>, TextHash, std::equal_to<>> byName;
  std::unordered_map<std::string, std::shared_ptr<const Sprite>, TextHash, std::equal_to<>> placeholders;
};
Library& Lib() {
  static Library l;
  return l;
}

std::shared_ptr<const Sprite> LookUp(std::string_view name) {
  Library& l = Lib();
  if (auto it = l.byName.find(name); it != l.byName.end()) return it->second;
  return nullptr;
}

// A loose image file named like the sprite; remembered once found.
std::shared_ptr<const Sprite> LooseImage(std::string_view name) {
  if (name.empty() || !Assets::IsSafePath(name)) return nullptr;
  // The order is a preference: .jpg is tried only when the .png is absent or fails to load.
  for (const char* ext : {".png", ".jpg"}) {
    const std::string file = std::string(name) + ext;
    if (!Assets::Exists(file)) continue;
    auto tex = Texture::Load(file);
    if (!tex) continue;
    auto sprite = Sprite::FromTexture(std::move(tex));
    // FromTexture named the sprite after its texture; this makes the name match the key it is
    // stored under.
    sprite->name = std::string(name);
    Lib().byName[std::string(name)] = sprite;
    return sprite;
  }
  return nullptr;
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteLibrary::LoadAtlas(std::string_view path) {
  auto atlas = SpriteAtlas::Load(path);
  if (atlas) AddAtlas(atlas);
  return atlas;
}

void SpriteLibrary::AddAtlas(std::shared_ptr<SpriteAtlas> atlas) {
  if (!atlas) return;
  Library& l = Lib();
  for (const auto& s : atlas->sprites()) {
    // The atlas added last wins a shared name. Code still holding the earlier sprite keeps it
    // alive through its own pointer.
    l.byName[s->name] = s;
    if (auto it = l.placeholders.find(s->name); it != l.placeholders.end()) l.placeholders.erase(it);
  }
  l.atlases.push_back(std::move(atlas));
}

std::shared_ptr<const Sprite> SpriteLibrary::Find(std::string_view name) {
  if (auto s = LookUp(name)) return s;
  return LooseImage(name);
}

std::shared_ptr<const Sprite> SpriteLibrary::Get(std::string_view name) {
  if (auto s = LookUp(name)) return s;
  Library& l = Lib();
  // Checked before the disk, so a missing name is searched for and warned about once. An image
  // file that appears later is therefore not noticed by Get until Find loads it or Clear forgets
  // the placeholder.
  if (auto it = l.placeholders.find(name); it != l.placeholders.end()) return it->second;
  if (auto s = LooseImage(name)) return s;
  log::Warn("sprite '{}' not found; drawn as a placeholder", name);
  auto p = Sprite::Placeholder(std::string(name));
  l.placeholders.emplace(std::string(name), p);
  return p;
}

std::vector<std::string> SpriteLibrary::PlaceholderNames() {
  std::vector<std::string> out;
  for (const auto& [name, sprite] : Lib().placeholders) out.push_back(name);
  // The map has no fixed order; sorting makes the list repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// Sprites held elsewhere survive this. Names that were missing are searched for and warned about
// again.
void SpriteLibrary::Clear() {
  Library& l = Lib();
  l.atlases.clear();
  l.byName.clear();
  l.placeholders.clear();
}

}  // namespace engine
