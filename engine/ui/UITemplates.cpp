/*
 * Turns JSON templates into prefabs and keeps them by address. FromJson parses the text and wraps
 * it in a build function; each instantiation runs BuildFromJson, which makes the objects, hands
 * every component entry to the reader for its type, and switches off inactive objects last. Find
 * and LoadAsync share one static Store, where registered templates win over loaded ones and a
 * failed load is remembered too. Field readers fall back to a default on a missing or mistyped
 * value, so a bad field does not stop a build.
 */
#include "engine/ui/UITemplates.h"

#include <nlohmann/json.hpp>

#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/services/AssetLoader.h"
#include "engine/services/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITransitionEffect.h"

namespace engine {
namespace {

using json = nlohmann::json;

// The template maps are keyed by the address as the caller wrote it, so 'Shop' and 'Shop.prefab'
// are separate entries even though both lead to the same asset path.
struct Store {
  std::unordered_map<std::string, std::shared_ptr<Prefab>> registered;
  std::unordered_map<std::string, std::shared_ptr<Prefab>> loaded;  // null: tried and missing
  std::unordered_map<std::string, UITemplates::ComponentReader> readers;
  // Templates forgotten by Clear() stay alive: objects made from them still name them.
  std::vector<std::shared_ptr<Prefab>> retired;
  bool builtIns = false;
};

Store& S() {
  static Store s;
  return s;
}

// --- field readers ---

template <typename T>
T Num(const json& j, const char* key, T fallback) {
  // T comes from the fallback, so Num(j, "steps", 0) reads an int and cuts 2.7 to 2, while 0.f
  // reads a float. A number written as a string counts as missing.
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<T>() : fallback;
}

bool Flag(const json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string Str(const json& j, const char* key, std::string fallback = {}) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool Has(const json& j, const char* key) { return j.contains(key); }

Vec2 V2(const json& j, const char* key, Vec2 fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// Writes a and b only when it returns true, so callers can test the result before touching a
// setting.
bool BoolPair(const json& j, const char* key, bool& a, bool& b) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_boolean() || !(*it)[1].is_boolean())
    return false;
  a = (*it)[0].get<bool>();
  b = (*it)[1].get<bool>();
  return true;
}

// A string that does not parse is reported, while a missing key or a value of another type falls
// back without a word.
Color Col(const json& j, const char* key, Color fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return fallback;
  Color c;
  if (Color::FromHex(it->get<std::string>().c_str(), c)) return c;
  log::Warn("UI template: colour '{}' of '{}' is not #RRGGBB or #RRGGBBAA", it->get<std::string>(), key);
  return fallback;
}

RectOffset Padding(const json& j, RectOffset fallback) {
  auto it = j.find("padding");
  if (it == j.end() || !it->is_array() || it->size() != 4) return fallback;
  for (const auto& v : *it)
    if (!v.is_number()) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

// An enumeration by name; the fallback (with a warning) for an unknown name.
template <typename E, size_t N>
E Enum(const json& j, const char* key, const char* const (&names)[N], E fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return fallback;
  const std::string v = it->get<std::string>();
  // The position in the list becomes the enumerator: 'Vertical' is at 1 in kFillMethods, which is
  // FillMethod::Vertical.
  for (size_t i = 0; i < N; ++i)
    if (v == names[i]) return static_cast<E>(i);
  log::Warn("UI template: '{}' is not a value of '{}'", v, key);
  return fallback;
}

// These lists are cast by position, so each must keep the order of its enumeration. Adding or
// moving an enumerator without doing the same here silently selects a wrong value.
constexpr const char* kAnchors[] = {"UpperLeft",  "UpperCenter",  "UpperRight",  "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
constexpr const char* kFillMethods[] = {"Horizontal", "Vertical", "Radial360"};
constexpr const char* kImageTypes[] = {"Simple", "Filled"};
constexpr const char* kDirections[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
constexpr const char* kMovement[] = {"Unrestricted", "Elastic", "Clamped"};
constexpr const char* kVisibility[] = {"Permanent", "AutoHide", "AutoHideAndExpandViewport"};
constexpr const char* kCorners[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
constexpr const char* kAxes[] = {"Horizontal", "Vertical"};
constexpr const char* kConstraints[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
constexpr const char* kFits[] = {"Unconstrained", "MinSize", "PreferredSize"};
constexpr const char* kModes[] = {"Fade", "WipeLeftToRight", "WipeRightToLeft", "WipeBottomToTop", "WipeTopToBottom"};

template <typename T>
T* Part(const UITemplates::Resolve& resolve, const json& j, const char* key) {
  const std::string path = Str(j, key);
  if (path.empty()) return nullptr;
  GameObject* o = resolve(path);
  T* c = o ? o->GetComponent<T>() : nullptr;
  if (!c) log::Warn("UI template: '{}' = '{}' names no object with the needed part", key, path);
  return c;
}

void ReadGraphic(Graphic& g, const json& j) {
  g.SetColor(Col(j, "color", g.color()));
  g.SetRaycastTarget(Flag(j, "raycastTarget", g.raycastTarget()));
}

// Starts from the present colour block and replaces just the named colours. A target that does not
// resolve leaves the old one in place, because null is not passed on.
void ReadSelectable(Selectable& s, const json& j, const UITemplates::Resolve& resolve) {
  s.SetInteractable(Flag(j, "interactable", true));
  if (auto it = j.find("colors"); it != j.end() && it->is_object()) {
    Selectable::ColorBlock cb = s.colors();
    cb.normal = Col(*it, "normal", cb.normal);
    cb.highlighted = Col(*it, "highlighted", cb.highlighted);
    cb.pressed = Col(*it, "pressed", cb.pressed);
    cb.disabled = Col(*it, "disabled", cb.disabled);
    s.SetColors(cb);
  }
  if (Has(j, "target"))
    if (Graphic* g = Part<Graphic>(resolve, j, "target")) s.SetTargetGraphic(g);
}

// Runs its body once, guarded by the builtIns flag. emplace leaves an entry that is already there,
// so this cannot overwrite a reader.
void RegisterBuiltIns(Store& s) {
  if (s.builtIns) return;
  s.builtIns = true;
  auto add = [&s](const char* type, UITemplates::ComponentReader r) { s.readers.emplace(type, std::move(r)); };
  add("Canvas", [](GameObject& o, const json& j, const UITemplates::Resolve&) {
    auto& c = o.AddComponent<Canvas>();
    c.SetSortingOrder(Num(j, "sortingOrder", 0));
    c.SetOverrideSorting(Flag(j, "overrideSorting", false));
  });
  add("CanvasGroup", [](GameObject& o, const json& j, const UITemplates::Resolve&) {
    auto& g = o.AddComponent<CanvasGroup>();
    g.SetAlpha(Num(j, "alpha", 1.f));
    g.SetInteractable(Flag(j, "interactable", true));
    g.SetBlocksRaycasts(Flag(j, "blocksRaycasts", true));
    g.SetIgnoreParentGroups(Flag(j, "ignoreParentGroups", false));
  });
  add("Image", [](GameObject& o, const json& j, const UITemplates::Resolve&) {
    auto& img = o.AddComponent<UIImage>();
    ReadGraphic(img, j);
    if (const std::string sprite = Str(j, "sprite"); !sprite.empty()) img.SetSprite(SpriteLibrary::Get(sprite));
    img.SetType(Enum(j, "imageType", kImageTypes, UIImage::Type::Simple));
    img.SetFillMethod(Enum(j, "fillMethod", kFillMethods, UIImage::FillMethod::Radial360));
    img.SetFillOrigin(Num(j, "fillOrigin", 0));
    img.SetFillAmount(Num(j, "fillAmount", 1.f));
    img.SetFillClockwise(Flag(j, "fillClockwise", true));
    // Comes after SetSprite, because SetNativeSize does nothing without a sprite. It replaces the
    // size that BuildTree set from the rect field.
    if (Flag(j, "nativeSize", false)) img.SetNativeSize();
  });
  add("Text", [](GameObject& o, const json& j, const UITemplates::Resolve&) {
    auto& t = o.AddComponent<Text>();
    ReadGraphic(t, j);
    t.SetText(Str(j, "text"));
    t.SetFontSize(Num(j, "fontSize", 14.f));
    t.SetBold(Flag(j, "bold", false));
    t.SetAlignment(Enum(j, "alignment", kAnchors, TextAnchor::UpperLeft));
    t.SetHorizontalOverflow(Flag(j, "wrap", true) ? Text::HorizontalOverflow::Wrap : Text::HorizontalOverflow::Overflow);
    t.SetVerticalOverflow(Flag(j, "truncate", true) ? Text::VerticalOverflow::Truncate : Text::VerticalOverflow::Overflow);
    t.SetLineSpacing(Num(j, "lineSpacing", 1.f));
    t.SetSupportRichText(Flag(j, "richText", true));
    // The negative fallback marks the field as absent. Best fit is turned on just for a positive
    // first number, so [0, 20] leaves it off.
    const Vec2 fit = V2(j, "bestFit", {-1.f, -1.f});
    if (fit.x > 0.f) {
      t.SetResizeTextRange(fit.x, fit.y);
      t.SetResizeTextForBestFit(true);
    }
  });
  add("LocalizedText", [](GameObject& o, const json& j, const UITemplates::Resolve&) {
    o.AddComponent<LocalizedText>(Str(j, "term"));
  });
  add("Button", [](GameObject& o, const json& j, const UITemplates::Resolve& resolve) {
    ReadSelectable(o.AddComponent<Button>(), j, resolve);
  });
  add("ToggleGroup", [](GameObject& o, const json& j, const UITemplates::Resolve&) {
    o.AddComponent<ToggleGroup>().SetAllowSwitchOff(Flag(j, "allowSwitchOff", false));
  });
  add("Toggle", [](GameObject& o, const json& j, const UITemplates::Resolve& resolve) {
    auto& t = o.AddComponent<Toggle>();
    ReadSelectable(t, j, resolve);
    // Set without notifying, so this starting value raises no event.
    t.SetIsOnWithoutNotify(Flag(j, "isOn", true));
    // The key is tested first because a path that fails to resolve is passed on as null, unlike
    // the target in ReadSelectable. A key left out makes no call at all.
    if (Has(j, "graphic")) t.SetGraphic(Part<Graphic>(resolve, j, "graphic"));
    if (Has(j, "group")) t.SetGroup(Part<ToggleGroup>(resolve, j, "group"));
  });
  add("Dropdown", [](GameObject& o, const json& j, const UITemplates::Resolve& resolve) {
    auto& d = o.AddComponent<Dropdown>();
    ReadSelectable(d, j, resolve);
    if (Has(j, "caption")) d.SetCaptionText(Part<Text>(resolve, j, "caption"));
    if (auto it = j.find("options"); it != j.end() && it->is_array()) {
      std::vector<std::string> texts;
      for (const auto& v : *it)
        if (v.is_string()) texts.push_back(v.get<std::string>());
      d.AddOptions(texts);
    }
    d.SetValueWithoutNotify(Num(j, "value", 0));
  });
  add("Scrollbar", [](GameObject& o, const json& j, const UITemplates::Resolve& resolve) {
    auto& b = o.AddComponent<Scrollbar>();
    ReadSelectable(b, j, resolve);
    b.SetDirection(Enum(j, "direction", kDirections, Scrollbar::Direction::LeftToRight));
    b.SetNumberOfSteps(Num(j, "steps", 0));
    b.SetSize(Num(j, "size", 0.2f));
    b.SetValueWithoutNotify(Num(j, "value", 0.f));
    if (Has(j, "handle")) b.SetHandleRect(Part<RectTransform>(resolve, j, "handle"));
  });
  add("ScrollRect", [](GameObject& o, const json& j, const UITemplates::Resolve& resolve) {
    auto& s = o.AddComponent<ScrollRect>();
    if (Has(j, "content")) s.SetContent(Part<RectTransform>(resolve, j, "content"));
    if (Has(j, "viewport")) s.SetViewport(Part<RectTransform>(resolve, j, "viewport"));
    if (Has(j, "horizontalScrollbar")) s.SetHorizontalScrollbar(Part<Scrollbar>(resolve, j, "horizontalScrollbar"));
    if (Has(j, "verticalScrollbar")) s.SetVerticalScrollbar(Part<Scrollbar>(resolve, j, "verticalScrollbar"));
    s.SetHorizontal(Flag(j, "horizontal", true));
    s.SetVertical(Flag(j, "vertical", true));
    s.SetMovementType(Enum(j, "movementType", kMovement, ScrollRectBase::MovementType::Elastic));
    s.SetElasticity(Num(j, "elasticity", 0.1f));
    s.SetInertia(Flag(j, "inertia", true));
    s.SetDecelerationRate(Num(j, "decelerationRate", 0.135f));
    s.SetScrollSensitivity(Num(j, "scrollSensitivity", 1.f));
    s.SetHorizontalScrollbarVisibility(
        Enum(j, "horizontalVisibility", kVisibility, ScrollRectBase::ScrollbarVisibility::Permanent));
    s.SetVerticalScrollbarVisibility(
        Enum(j, "verticalVisibility", kVisibility, ScrollRectBase::ScrollbarVisibility::Permanent));
  });
  add("RectMask2D", [](GameObject& o, const json&, const UITemplates::Resolve&) { o.AddComponent<RectMask2D>(); });
  // Shared by the horizontal and vertical groups. The starting values of w and h are never
  // applied, since BoolPair overwrites both before a setter is called; a pair left out keeps the
  // group's own setting.
  auto linear = [](HorizontalOrVerticalLayoutGroup& g, const json& j) {
    g.SetPadding(Padding(j, {}));
    g.SetSpacing(Num(j, "spacing", 0.f));
    g.SetChildAlignment(Enum(j, "childAlignment", kAnchors, TextAnchor::UpperLeft));
    bool w = true, h = true;
    if (BoolPair(j, "controlChildSize", w, h)) g.SetChildControlSize(w, h);
    if (BoolPair(j, "forceExpand", w, h)) g.SetChildForceExpand(w, h);
  };
  add("HorizontalLayoutGroup", [linear](GameObject& o, const json& j, const UITemplates::Resolve&) {
    linear(o.AddComponent<HorizontalLayoutGroup>(), j);
  });
  add("VerticalLayoutGroup", [linear](GameObject& o, const json& j, const UITemplates::Resolve&) {
    linear(o.AddComponent<VerticalLayoutGroup>(), j);
  });
  add("GridLayoutGroup", [](GameObject& o, const json& j, const UITemplates::Resolve&) {
    auto& g = o.AddComponent<GridLayoutGroup>();
    g.SetPadding(Padding(j, {}));
    g.SetCellSize(V2(j, "cellSize", {100.f, 100.f}));
    g.SetSpacing(V2(j, "spacing", {}));
    g.SetStartCorner(Enum(j, "startCorner", kCorners, GridLayoutGroup::Corner::UpperLeft));
    g.SetStartAxis(Enum(j, "startAxis", kAxes, GridLayoutGroup::StartAxis::Horizontal));
    g.SetConstraint(Enum(j, "constraint", kConstraints, GridLayoutGroup::Constraint::Flexible));
    g.SetConstraintCount(Num(j, "constraintCount", 2));
    g.SetChildAlignment(Enum(j, "childAlignment", kAnchors, TextAnchor::UpperLeft));
  });
  add("ContentSizeFitter", [](GameObject& o, const json& j, const UITemplates::Resolve&) {
    auto& f = o.AddComponent<ContentSizeFitter>();
    f.SetHorizontalFit(Enum(j, "horizontal", kFits, ContentSizeFitter::FitMode::Unconstrained));
    f.SetVerticalFit(Enum(j, "vertical", kFits, ContentSizeFitter::FitMode::Unconstrained));
  });
  add("LayoutElement", [](GameObject& o, const json& j, const UITemplates::Resolve&) {
    auto& e = o.AddComponent<LayoutElement>();
    e.SetIgnoreLayout(Flag(j, "ignoreLayout", false));
    // Each pair needs both numbers, so a template that wants a minimum width alone writes [100,
    // -1], using the same -1 that a missing key gives.
    const Vec2 mn = V2(j, "minSize", {-1.f, -1.f}), pr = V2(j, "preferredSize", {-1.f, -1.f});
    const Vec2 fl = V2(j, "flexibleSize", {-1.f, -1.f});
    e.SetMinSize(mn.x, mn.y);
    e.SetPreferredSize(pr.x, pr.y);
    e.SetFlexibleSize(fl.x, fl.y);
    e.SetLayoutPriority(Num(j, "layoutPriority", 1));
  });
  add("UITransitionEffect", [](GameObject& o, const json& j, const UITemplates::Resolve&) {
    auto& e = o.AddComponent<UITransitionEffect>();
    e.SetMode(Enum(j, "mode", kModes, UITransitionEffect::Mode::Fade));
    e.SetEffectFactor(Num(j, "factor", 1.f));
  });
}

// --- building ---

struct Node {
  GameObject* object;
  // Points into the parsed document, which the prefab's build function keeps alive; used during
  // one build only.
  const json* fields;
};

// Adds each object before its children, so nodes ends up in parent-first order, siblings as
// written. Every object gets a rect transform, with or without a rect field.
void BuildTree(GameObject& object, const json& node, std::vector<Node>& nodes) {
  nodes.push_back({&object, &node});
  auto& rt = RectTransform::Of(object);
  if (auto it = node.find("rect"); it != node.end() && it->is_object()) {
    const json& r = *it;
    // With a rect field, missing anchors, pivot and size keep their current values, while pos,
    // scale and rotation are written even when left out.
    rt.SetAnchors(V2(r, "anchorMin", rt.anchorMin()), V2(r, "anchorMax", rt.anchorMax()));
    rt.SetPivot(V2(r, "pivot", rt.pivot()));
    rt.SetSizeDelta(V2(r, "size", rt.sizeDelta()));
    rt.SetAnchoredPosition(V2(r, "pos", {}));
    rt.SetLocalScale(V2(r, "scale", {1.f, 1.f}));
    object.transform().SetLocalRotation(Num(r, "rotation", 0.f));
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const json& child : *it) {
      if (!child.is_object()) continue;
      GameObject& c = GameObject::Create(Str(child, "name", "GameObject"), &object.transform());
      BuildTree(c, child, nodes);
    }
  }
}

void BuildFromJson(GameObject& root, const json& doc, const std::string& templateName) {
  Store& s = S();
  RegisterBuiltIns(s);
  std::vector<Node> nodes;
  BuildTree(root, doc, nodes);
  // All objects exist before the first reader runs, so a path can reach an object that is written
  // later in the template.
  for (const Node& n : nodes) {
    auto comps = n.fields->find("components");
    if (comps == n.fields->end() || !comps->is_array()) continue;
    GameObject& o = *n.object;
    // Paths beginning with '/' are searched from the template's root, others from the object that
    // owns the component. '/' alone means the root and an empty path means none. The function
    // refers to local variables, so a reader must not keep it past its own call.
    const UITemplates::Resolve resolve = [&root, &o](std::string_view path) -> GameObject* {
      if (path.empty()) return nullptr;
      const Transform& from = path.front() == '/' ? root.transform() : o.transform();
      if (path.front() == '/') path.remove_prefix(1);
      if (path.empty()) return &root;
      Transform* t = from.Find(path);
      return t ? &t->gameObject() : nullptr;
    };
    for (const json& c : *comps) {
      // An entry that is not an object is treated like one without a type: it matches no built-in
      // reader and is skipped with a warning, and the rest of the list goes on.
      const std::string type = c.is_object() ? Str(c, "type") : std::string();
      auto it = s.readers.find(type);
      if (it == s.readers.end()) {
        log::Warn("UI template '{}': object '{}' has a component of unknown type '{}'; skipped", templateName, o.name(),
                  type);
        continue;
      }
      it->second(o, c, resolve);
    }
  }
  // Deactivation waits until the component lists of all objects have been read, so readers never
  // run on an object this template has already switched off.
  for (const Node& n : nodes)
    if (!Flag(*n.fields, "active", true)) n.object->SetActive(false);
}

// 'Shop/Main.prefab' becomes 'Shop/Main'. The length test is strict, so an address that is nothing
// but the suffix is left as it is.
std::string BaseName(std::string_view address) {
  constexpr std::string_view kSuffix = ".prefab";
  if (address.size() > kSuffix.size() && address.substr(address.size() - kSuffix.size()) == kSuffix)
    address.remove_suffix(kSuffix.size());
  return std::string(address);
}

// Blocks while the file is read. Null can mean a refused address, a missing file or text that does
// not parse; a missing file is not reported here but by Find.
std::shared_ptr<Prefab> LoadNow(std::string_view address) {
  const std::string path = UITemplates::AssetPathOf(address);
  if (path.empty()) return nullptr;
  const auto text = Assets::LoadText(path);
  if (!text) return nullptr;
  std::string error;
  auto prefab = UITemplates::FromJson(*text, BaseName(address), &error);
  if (!prefab) log::Error("UI template '{}' ({}) does not parse: {}", address, path, error);
  return prefab;
}

// Null has two meanings, told apart by tried: with true the address was looked for before and is
// missing, with false it has not been tried. Registered templates are checked first and so hide a
// loaded one of the same address.
const Prefab* Known(std::string_view address, bool& tried) {
  Store& s = S();
  const std::string key(address);
  if (auto it = s.registered.find(key); it != s.registered.end()) {
    tried = true;
    return it->second.get();
  }
  auto it = s.loaded.find(key);
  tried = it != s.loaded.end();
  return tried ? it->second.get() : nullptr;
}

}  // namespace

// A second registration replaces the first but moves the old prefab to retired, since objects may
// still refer to it. A loaded template under the same address is not removed, so it shows again
// after Unregister.
void UITemplates::Register(std::string address, Prefab::Build build) {
  Store& s = S();
  auto prefab = std::make_shared<Prefab>(BaseName(address), std::move(build));
  auto [it, fresh] = s.registered.try_emplace(address, prefab);
  if (!fresh) {
    s.retired.push_back(it->second);
    it->second = prefab;
  }
}

void UITemplates::Unregister(std::string_view address) {
  Store& s = S();
  auto it = s.registered.find(std::string(address));
  if (it == s.registered.end()) return;
  s.retired.push_back(it->second);
  s.registered.erase(it);
}

// Replaces any reader of the same type, built-in ones included. Readers are looked up during each
// build, so templates loaded earlier use the new one from their next instantiation.
void UITemplates::RegisterComponent(std::string type, ComponentReader reader) {
  Store& s = S();
  RegisterBuiltIns(s);
  s.readers[std::move(type)] = std::move(reader);
}

// Maps 'Shop/Main' and 'Shop/Main.prefab' alike to 'UI/Shop/Main.json'. An empty result means the
// address was refused, and callers must stop there.
std::string UITemplates::AssetPathOf(std::string_view address) {
  const std::string base = BaseName(address);
  if (base.empty() || !Assets::IsSafePath(base)) {
    log::Warn("UI template address '{}' is refused", address);
    return {};
  }
  return "UI/" + base + ".json";
}

// Loads at once on the first request and stores the result, null included, so a missing file is
// looked for once and not on every call; Clear makes it try again. The pointer stays usable after
// Clear or a replacement, as the prefab moves to retired.
const Prefab* UITemplates::Find(std::string_view address) {
  bool tried = false;
  if (const Prefab* p = Known(address, tried); tried) {
    if (!p) log::Warn("UI template '{}' is missing", address);
    return p;
  }
  auto prefab = LoadNow(address);
  S().loaded[std::string(address)] = prefab;
  if (!prefab) log::Warn("UI template '{}' is missing", address);
  return prefab.get();
}

void UITemplates::LoadAsync(std::string_view address, Done done) {
  bool tried = false;
  const Prefab* known = Known(address, tried);
  if (tried) {
    // Even a known result goes through the queue, so done does not run inside this call and the
    // caller can finish its own setup first. The raw pointer can wait there because dropped
    // prefabs are retired, not freed.
    MainThreadQueue::Post([known, done = std::move(done)] { if (done) done(known); });
    return;
  }
  const std::string path = AssetPathOf(address);
  if (path.empty()) {
    MainThreadQueue::Post([done = std::move(done)] { if (done) done(nullptr); });
    return;
  }
  AssetLoader::LoadAsync(path, [key = std::string(address), done = std::move(done)](AssetHandle h) {
    Store& s = S();
    // A load of the same address that finished first wins; both callers get its template.
    if (auto it = s.loaded.find(key); it != s.loaded.end()) {
      if (done) done(it->second.get());
      return;
    }
    std::shared_ptr<Prefab> prefab;
    if (h) {
      std::string error;
      prefab = FromJson(h.text(), BaseName(key), &error);
      if (!prefab) log::Error("UI template '{}' does not parse: {}", key, error);
    } else {
      log::Warn("UI template '{}' is missing", key);
    }
    s.loaded[key] = prefab;
    if (done) done(prefab.get());
  });
}

std::shared_ptr<Prefab> UITemplates::FromJson(std::string_view text, std::string name, std::string* error) {
  // The false turns off exceptions, so broken text comes back as a discarded value. The document
  // is shared so that the build function can hold it for as long as the prefab lives.
  auto doc = std::make_shared<json>(json::parse(text, nullptr, false));
  if (doc->is_discarded() || !doc->is_object()) {
    if (error) *error = doc->is_discarded() ? "not valid JSON" : "the template is not a JSON object";
    return nullptr;
  }
  const std::string objectName = Str(*doc, "name", name);
  return std::make_shared<Prefab>(objectName, [doc, objectName](GameObject& root) { BuildFromJson(root, *doc, objectName); });
}

GameObject* UITemplates::Instantiate(std::string_view address, Transform* parent) {
  const Prefab* p = Find(address);
  return p ? &engine::Instantiate(*p, parent) : nullptr;
}

// Readers and the built-in flag are kept. Null entries are dropped, not retired, so addresses that
// failed are tried afresh.
void UITemplates::Clear() {
  Store& s = S();
  for (auto& [k, p] : s.registered) s.retired.push_back(p);
  for (auto& [k, p] : s.loaded)
    if (p) s.retired.push_back(p);
  s.registered.clear();
  s.loaded.clear();
}

}  // namespace engine
