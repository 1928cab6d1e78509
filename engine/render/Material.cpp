/*
 * Keeps float and colour properties in two separate unsorted lists of name and value pairs, each
 * searched from the front. The setters overwrite a matching entry or append a new one, so a name
 * occurs at most once per list. The getters hand back the caller's fallback when nothing matches,
 * and the Has methods tell a stored value from that fallback.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetFloat(Name property, float value) {
  // An invalid name is dropped, so it never becomes a key in the list.
  if (!property.valid()) return;
  for (auto& [n, v] : floats_)
    if (n == property) {
      v = value;
      return;
    }
  floats_.emplace_back(property, value);
}

float Material::GetFloat(Name property, float fallback) const {
  for (const auto& [n, v] : floats_)
    if (n == property) return v;
  return fallback;
}

bool Material::HasFloat(Name property) const {
  for (const auto& [n, v] : floats_)
    if (n == property) return true;
  return false;
}

void Material::SetColor(Name property, Color value) {
  if (!property.valid()) return;
  for (auto& [n, v] : colors_)
    if (n == property) {
      v = value;
      return;
    }
  colors_.emplace_back(property, value);
}

Color Material::GetColor(Name property, Color fallback) const {
  for (const auto& [n, v] : colors_)
    if (n == property) return v;
  return fallback;
}

bool Material::HasColor(Name property) const {
  for (const auto& [n, v] : colors_)
    if (n == property) return true;
  return false;
}

// Each static Name is built on the first call and then reused.
Name Material::OutlineWidth() { static const Name n("_OutlineWidth"); return n; }
Name Material::OutlineColor() { static const Name n("_OutlineColor"); return n; }
Name Material::HitFlash() { static const Name n("_HitFlash"); return n; }
Name Material::FlashColor() { static const Name n("_FlashColor"); return n; }
Name Material::ColorProperty() { static const Name n("_Color"); return n; }

}  // namespace engine
