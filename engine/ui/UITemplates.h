#pragma once
// UI templates found by address, so a screen identifier can name its template: an address such
// as "MenuShop.prefab" is either registered in code (an engine::Prefab with a build function) or
// read from the asset "UI/MenuShop.json" (the address without ".prefab", under "UI/"). A JSON
// template is parsed once and kept until Clear().
//
// JSON template format: one object per scene object, nested through "children".
//   {
//     "name": "MenuShop",                      object name (default "GameObject")
//     "active": true,                          default true
//     "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//               "size": [0, 0], "pos": [0, 0], "scale": [1, 1], "rotation": 0 },
//                                              rect transform; every key optional (defaults:
//                                              anchors and pivot 0.5, size 100 x 100, pos 0)
//     "components": [ { "type": "Image", ... }, ... ],
//     "children": [ { ... }, ... ]
//   }
// Colours are "#RRGGBB" or "#RRGGBBAA"; vectors are [x, y]. References to other objects are
// child paths ("Viewport/Content") from the object that holds the component, or from the
// template's root when they start with "/" ("/" alone is the root).
// Component types and their keys (all optional):
//   Canvas        sortingOrder, overrideSorting
//   CanvasGroup   alpha, interactable, blocksRaycasts, ignoreParentGroups
//   Image         sprite (sprite library name), color, raycastTarget, imageType ("Simple"|"Filled"),
//                 fillMethod ("Horizontal"|"Vertical"|"Radial360"), fillOrigin, fillAmount,
//                 fillClockwise, nativeSize
//   Text          text, fontSize, color, bold, alignment (a TextAnchor name, "MiddleCenter"),
//                 wrap (bool), truncate (bool), lineSpacing, richText, bestFit [min, max],
//                 raycastTarget
//   LocalizedText term
//   Button        interactable, colors { normal, highlighted, pressed, disabled }, target (path)
//   Toggle        isOn, graphic (path), group (path), interactable
//   ToggleGroup   allowSwitchOff
//   Dropdown      options [texts], value, caption (path of a Text), interactable
//   Scrollbar     handle (path), direction ("LeftToRight"|"RightToLeft"|"BottomToTop"|
//                 "TopToBottom"), value, size, steps
//   ScrollRect    content, viewport, horizontalScrollbar, verticalScrollbar (paths), horizontal,
//                 vertical, movementType ("Unrestricted"|"Elastic"|"Clamped"), elasticity,
//                 inertia, decelerationRate, scrollSensitivity, horizontalVisibility,
//                 verticalVisibility ("Permanent"|"AutoHide"|"AutoHideAndExpandViewport")
//   RectMask2D    (no keys)
//   HorizontalLayoutGroup / VerticalLayoutGroup   padding [left, right, top, bottom], spacing,
//                 childAlignment, controlChildSize [w, h], forceExpand [w, h]
//   GridLayoutGroup   padding, cellSize, spacing, startCorner ("UpperLeft"...), startAxis
//                 ("Horizontal"|"Vertical"), constraint ("Flexible"|"FixedColumnCount"|
//                 "FixedRowCount"), constraintCount, childAlignment
//   ContentSizeFitter horizontal, vertical ("Unconstrained"|"MinSize"|"PreferredSize")
//   LayoutElement ignoreLayout, minSize, preferredSize, flexibleSize, layoutPriority
//   UITransitionEffect mode ("Fade"|"WipeLeftToRight"|...), factor
// Other types are read by readers the game registers (RegisterComponent). An unknown type or a
// path that names no object is logged and skipped; a file that does not parse gives no template.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class UITemplates {
 public:
  // Adds a component described by `fields` to `object`; `resolve` turns a path of the format
  // into an object of the template being built (null when it names none). Called after the whole
  // tree exists, parents before children.
  using Resolve = std::function<GameObject*(std::string_view path)>;
  using ComponentReader = std::function<void(GameObject& object, const nlohmann::json& fields, const Resolve& resolve)>;
  using Done = std::function<void(const Prefab* prefab)>;

  static void Register(std::string address, Prefab::Build build);
  static void Unregister(std::string_view address);
  static void RegisterComponent(std::string type, ComponentReader reader);

  // The asset path a JSON template of `address` is read from ("MenuShop.prefab" -> "UI/MenuShop.json").
  static std::string AssetPathOf(std::string_view address);
  // The template now: registered, or read from its JSON file (loaded on first use); null (logged)
  // when there is neither.
  static const Prefab* Find(std::string_view address);
  // The same, delivered on the main thread in a later frame (never before this returns);
  // `done` gets null when there is no template.
  static void LoadAsync(std::string_view address, Done done);
  // A template from JSON text; null (with `error` set) when it does not parse.
  static std::shared_ptr<Prefab> FromJson(std::string_view json, std::string name, std::string* error = nullptr);
  // Builds the template's objects under `parent`; null (logged) when there is no template.
  static GameObject* Instantiate(std::string_view address, Transform* parent = nullptr);

  // Forgets registered and loaded templates (component readers stay).
  static void Clear();
};

}  // namespace engine
