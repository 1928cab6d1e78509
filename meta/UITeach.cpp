/*
 * Turns the tutorial's JSON pages into widgets and shows one page at a time. UITeach::Create
 * builds each valid page hidden and appends it to Steps; SetStep finds the page of a step, stores
 * its position in CurIndex and opens it at its first text and finger. Later changes of text,
 * finger or clip go through Current() to that page, where ShowOnly hides the siblings and Pop
 * animates the chosen element. A press on a page's own button goes on to TeachManager, which is
 * not required to exist.
 */
#include "meta/UITeach.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "meta/MetaWidgets.h"
#include "run/UIArea.h"

namespace {

using json = nlohmann::json;
using engine::Color;
using engine::Vec2;

constexpr float kPopSeconds = 0.25f;
constexpr float kFingerSize = 72.f;
constexpr Color kDim{0.f, 0.f, 0.f, 0.55f};
constexpr Color kBox{0.10f, 0.14f, 0.22f, 0.95f};
constexpr Color kFinger{1.f, 0.84f, 0.2f, 1.f};
constexpr Color kFingerTip{1.f, 0.55f, 0.1f, 1.f};
constexpr Color kButton{0.15f, 0.68f, 0.38f, 1.f};

// PageType casts a position in this list to UITeachStep, and Create indexes the list with that
// value, so the order must follow the enumerators: "StartGame", at position 2, is step 2.
constexpr std::array<const char*, 7> kPageNames = {"ChooseCharacter", "ChooseWeapons",  "StartGame",  "BuyWeapon",
                                                   "ClickWeapon",     "CombineWeapons", "ClickDepart"};

std::optional<UITeachStep> PageType(const json& j) {
  const auto it = j.find("Type");
  // A missing, non-text or unknown "Type" gives no value, and Create then skips the page.
  if (it == j.end() || !it->is_string()) return std::nullopt;
  for (size_t i = 0; i < kPageNames.size(); ++i)
    if (*it == kPageNames[i]) return static_cast<UITeachStep>(i);
  return std::nullopt;
}

// Two corners [[x0, y0], [x1, y1]] as fractions of the screen.
bool Corners(const json& j, const char* key, Vec2& min, Vec2& max) {
  const auto it = j.find(key);
  // A missing key is no error: the caller's defaults stand and nothing is logged.
  if (it == j.end()) return false;
  try {
    // Both corners are read before either output is written, so a bad second corner leaves the
    // caller's defaults whole. A missing element or a wrong type throws and ends in the catch
    // below.
    const auto a = it->at(0).get<std::array<float, 2>>(), b = it->at(1).get<std::array<float, 2>>();
    min = {a[0], a[1]};
    max = {b[0], b[1]};
    return true;
  } catch (const json::exception&) {
    engine::log::Error("tutorial page: \"{}\" is not two corners [[x0, y0], [x1, y1]]", key);
    return false;
  }
}

engine::Text& Label(engine::Transform& parent, const char* name, const std::string& term, float size) {
  engine::Text& text = ui::Area(parent, name, {0.04f, 0.06f}, {0.96f, 0.94f}).gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(Color::White());
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  // The text must not take the touch meant for the button behind it, or for the lobby below the
  // overlay.
  text.SetRaycastTarget(false);
  // A long sentence (or a long translation) gets smaller rather than cut off at the bubble's edge.
  metaui::ShrinkToFit(text, 14.f);
  text.SetText(GameUtils::Localize(term));
  return text;
}

void Pop(engine::GameObject& object) {
  engine::Transform& t = object.transform();
  // Ends a pop still running on this transform before the scale goes back to 0, so the old tween
  // cannot go on writing the scale beside the new one.
  engine::Tweens::Complete(&t);
  t.SetLocalScale({0.f, 0.f});
  engine::Tweens::Scale(t, 1.f, kPopSeconds).SetEase(engine::Ease::OutBack);
}

// Hides every element and pops in element i; nothing when i is outside the list.
void ShowOnly(std::vector<engine::Ref<engine::GameObject>>& list, int index, const char* what) {
  // A page may have no clips or fingers at all, so an empty list passes without a warning. A bad
  // index, such as 2 in a list of two, warns and leaves the shown element as it was.
  if (list.empty()) return;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    engine::log::Warn("tutorial overlay: {} {} is outside its {} entries", what, index, list.size());
    return;
  }
  // The chosen element is hidden too and then shown again, so it pops in even if it was already
  // visible.
  for (auto& element : list)
    if (element) element->SetActive(false);
  engine::GameObject* shown = list[static_cast<size_t>(index)].get();
  if (!shown) return;
  shown->SetActive(true);
  Pop(*shown);
}

}  // namespace

// --- one page ---

void UITeachItem::SetVisible(bool visible) {
  // Create fills in StepParent but no ClipParent, so for its pages the second test is the one that
  // fails.
  if (StepParent) StepParent->SetActive(visible);
  if (ClipParent) ClipParent->SetActive(visible);
}

void UITeachItem::OpenClip() {
  SetChangeClip(0);
  SetChangeText(0);
  // Passes the first finger its own present position: it pops in without moving, and an offset set
  // earlier by SetFingerPos is kept.
  if (!Fingers.empty() && Fingers[0])
    if (engine::RectTransform* rt = engine::RectTransform::Find(Fingers[0]->transform()))
      SetFingerPos(0, rt->anchoredPosition());
}

void UITeachItem::SetChangeText(int index) { ShowOnly(Texts, index, "text"); }
void UITeachItem::SetChangeClip(int index) { ShowOnly(Clips, index, "clip"); }

void UITeachItem::SetFingerPos(int index, Vec2 anchored) {
  ShowOnly(Fingers, index, "finger");
  // ShowOnly warns about a bad index but returns nothing, so the bounds are tested again before
  // the element is used.
  if (index < 0 || static_cast<size_t>(index) >= Fingers.size() || !Fingers[static_cast<size_t>(index)]) return;
  if (engine::RectTransform* rt = engine::RectTransform::Find(Fingers[static_cast<size_t>(index)]->transform()))
    rt->SetAnchoredPosition(anchored);
}

// --- the overlay ---

UITeach& UITeach::Create(engine::Transform& parent, const std::vector<json>& pages) {
  engine::RectTransform& root = ui::Area(parent, "UITeach", {0.f, 0.f}, {1.f, 1.f});
  UITeach& overlay = root.gameObject().AddComponent<UITeach>();
  for (const json& page : pages) {
    // An entry that is not an object counts as having no type.
    const std::optional<UITeachStep> type = page.is_object() ? PageType(page) : std::nullopt;
    if (!type) {
      engine::log::Error("tutorial overlay: a page has no known \"Type\"; it is skipped");
      // A skipped page leaves no gap in Steps, so a position there can differ from the position in
      // `pages`.
      continue;
    }
    UITeachItem item;
    item.Type = *type;
    const std::string name = std::string("Step_") + kPageNames[static_cast<size_t>(*type)];
    engine::RectTransform& stepRoot = ui::Area(root.transform(), name.c_str(), {0.f, 0.f}, {1.f, 1.f});
    // The dim lets touches through to the lobby's own buttons.
    engine::UIImage& dim = stepRoot.gameObject().AddComponent<engine::UIImage>();
    dim.SetColor(kDim);
    dim.SetRaycastTarget(false);
    item.StepParent = &stepRoot.gameObject();

    // Used unless "TextArea" gives two valid corners. The page's texts share this one area, as
    // ShowOnly shows a single one at a time.
    Vec2 min{0.08f, 0.62f}, max{0.92f, 0.74f};
    Corners(page, "TextArea", min, max);
    for (const json& term : page.value("Texts", json::array())) {
      // A skipped entry takes no index: of "a", 5, "b" the list keeps two texts, and "b" has index
      // 1.
      if (!term.is_string()) continue;
      engine::RectTransform& box = ui::Area(stepRoot.transform(), "Text", min, max);
      engine::UIImage& back = box.gameObject().AddComponent<engine::UIImage>();
      back.SetColor(kBox);
      back.SetRaycastTarget(false);
      Label(box.transform(), "Label", term.get<std::string>(), 28.f);
      item.Texts.emplace_back(&box.gameObject());
    }
    for (const json& at : page.value("Fingers", json::array())) {
      std::array<float, 2> point{};
      try {
        point = at.get<std::array<float, 2>>();
      } catch (const json::exception&) {
        engine::log::Error("tutorial overlay page {}: a finger is not a point [x, y]", name);
        continue;
      }
      engine::RectTransform& finger = engine::RectTransform::Create("Finger", &stepRoot.transform());
      // Both anchors sit on the same point, so the finger keeps its own size, 43.2 by 72, instead
      // of stretching with the screen. Its position is an offset from that point; at 0 the middle
      // of its top edge lies on it.
      finger.SetAnchors({point[0], point[1]}, {point[0], point[1]});
      finger.SetPivot({0.5f, 1.f});
      finger.SetSizeDelta({kFingerSize * 0.6f, kFingerSize});
      finger.SetAnchoredPosition({0.f, 0.f});
      engine::UIImage& body = finger.gameObject().AddComponent<engine::UIImage>();
      body.SetColor(kFinger);
      body.SetRaycastTarget(false);
      engine::UIImage& tip = ui::Area(finger.transform(), "Tip", {0.2f, 0.f}, {0.8f, 0.3f})
                                 .gameObject()
                                 .AddComponent<engine::UIImage>();
      tip.SetColor(kFingerTip);
      tip.SetRaycastTarget(false);
      item.Fingers.emplace_back(&finger.gameObject());
    }
    if (const auto button = page.find("Button"); button != page.end() && button->is_object()) {
      Vec2 bmin{0.3f, 0.2f}, bmax{0.7f, 0.28f};
      Corners(*button, "Area", bmin, bmax);
      const std::string buttonName = button->value("name", std::string("TeachButton"));
      engine::RectTransform& rt = ui::Area(stepRoot.transform(), buttonName.c_str(), bmin, bmax);
      engine::UIImage& back = rt.gameObject().AddComponent<engine::UIImage>();
      // This image keeps its raycast target, unlike the page's other graphics, because it has to
      // receive the press.
      back.SetColor(kButton);
      engine::Button& b = rt.gameObject().AddComponent<engine::Button>();
      b.SetTargetGraphic(&back);
      Label(rt.transform(), "Text", button->value("term", std::string("Txt_Teach_Next")), 26.f);
      // The handler holds Refs to the overlay and the button, and reports the press only while the
      // overlay's Ref is set.
      engine::Ref<UITeach> weak(&overlay);
      engine::Ref<engine::GameObject> pressed(&rt.gameObject());
      static const char key = 0;
      b.onClick() += engine::Event<>::DelegateType::Lambda(&overlay, &key, [weak, pressed] {
        if (weak) weak->OnClickButton(pressed.get());
      }, &rt);
    }
    // Pages start hidden; nothing of the overlay's content shows before SetStep.
    stepRoot.gameObject().SetActive(false);
    overlay.Steps.push_back(std::move(item));
  }
  return overlay;
}

UITeachItem* UITeach::Current() {
  // CurIndex starts at 0, so this test also covers an overlay without pages. The returned pointer
  // goes into Steps and holds only until that vector changes.
  if (CurIndex < 0 || static_cast<size_t>(CurIndex) >= Steps.size()) return nullptr;
  return &Steps[static_cast<size_t>(CurIndex)];
}

void UITeach::SetStep(int step) {
  for (UITeachItem& item : Steps) item.SetVisible(false);
  bool found = false;
  // CurIndex is a position in Steps, not the step number: with pages "ChooseCharacter" and
  // "StartGame", step 2 sets it to 1. The loop runs to the end, so the last of several pages with
  // the same type wins.
  for (size_t i = 0; i < Steps.size(); ++i)
    if (static_cast<int>(Steps[i].Type) == step) {
      CurIndex = static_cast<int>(i);
      found = true;
    }
  if (!found) engine::log::Warn("tutorial overlay: no page for step {}; page {} stays", step, CurIndex);
  // For an unknown step this brings back the former page, hidden above, and starts it again from
  // its first text.
  if (UITeachItem* item = Current()) {
    item->SetVisible(true);
    item->OpenClip();
  }
}

// Hides the overlay as a whole; CurIndex and the pages keep their state.
void UITeach::OnClickClose() { gameObject().SetActive(false); }

void UITeach::OnClickButton(engine::GameObject* pressed) {
  // Without a running TeachManager the press is dropped.
  if (TeachManager::ins)
    TeachManager::ins->CheckGameTeachOver(pressed, static_cast<int>(TeachEventKind::ClickButton), "");
}

void UITeach::SetChangeText(int index) {
  if (UITeachItem* item = Current()) item->SetChangeText(index);
}
void UITeach::SetFingerPos(int index, Vec2 anchored) {
  if (UITeachItem* item = Current()) item->SetFingerPos(index, anchored);
}
void UITeach::SetChangeClip(int index) {
  if (UITeachItem* item = Current()) item->SetChangeClip(index);
}
