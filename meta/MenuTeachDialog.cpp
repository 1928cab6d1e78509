/*
 * Lays out the tutorial dialog in code, fills it with localised pages from a JSON asset and runs
 * one page from opening to closing. Setup builds the screen; ShowUI resets the state through Init
 * and then picks the speaker, the kind and the page. A press on OK passes through onClickOK, a
 * closing animation and a timer to Closed, which closes the menu and runs the caller's callback.
 * CanClick and closing_ decide whether a press counts, and Init sets both anew for the next page.
 */
#include "meta/MenuTeachDialog.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/Tween.h"
#include "engine/services/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateReaders.h"
#include "run/UIArea.h"

namespace {

using json = nlohmann::json;
using engine::Color;
using engine::Vec2;

// These names are the keys under "Dialogs" in the JSON, and their position is the index into
// Items. ShowUI and GetPageCount index the same vector by the TeachDialogType value, so the order
// here has to follow that enum.
constexpr std::array<const char*, MenuTeachDialog::kKinds> kKindNames = {"Start", "ReBuild", "Prop", "Fail", "Success"};
// The two speakers: icon and speech box colours.
constexpr std::array<Color, 2> kSpeaker = {Color{0.30f, 0.62f, 0.95f, 1.f}, Color{0.95f, 0.58f, 0.25f, 1.f}};
constexpr std::array<Color, 2> kBox = {Color{0.14f, 0.24f, 0.38f, 1.f}, Color{0.38f, 0.24f, 0.14f, 1.f}};
constexpr Color kOk{0.15f, 0.68f, 0.38f, 1.f};

// Makes a centred white text in a new area of the parent. It is no raycast target, so the caption
// lying over the OK button does not count as a target of its own.
engine::Text& Label(engine::Transform& parent, const char* name, Vec2 min, Vec2 max, float size) {
  engine::Text& text = ui::Area(parent, name, min, max).gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(Color::White());
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  return text;
}

}  // namespace

// Pages count from 0: with three pages, 1 shows the second, while 3 or -1 leaves all of them
// hidden.
void UIDialogItem::SetText(int page) {
  for (auto& item : Items)
    if (item) item->SetActive(false);
  if (page >= 0 && static_cast<size_t>(page) < Items.size() && Items[static_cast<size_t>(page)])
    Items[static_cast<size_t>(page)]->SetActive(true);
}

void MenuTeachDialog::RegisterTemplateReaders() {
  // The flag lives as long as the process, so later calls return before the component name is
  // registered again.
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "MenuTeachDialog", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<MenuTeachDialog>().MenuID = MenuId::MenuDialog;
      });
}

void MenuTeachDialog::Setup() {
  UIMenuBase::Setup();
  Group = gameObject().GetComponent<engine::CanvasGroup>();
  // Init fades the page in through this group, so one is added when the template brings none.
  if (!Group) Group = &gameObject().AddComponent<engine::CanvasGroup>();
  Build();
}

void MenuTeachDialog::Build() {
  // Setup and ShowUI both call Build. A second pass would lay out the boxes and pages again and
  // bind onClickOK to another button.
  if (built_) return;
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();
  for (int i = 0; i < 2; ++i) {
    // Both boxes take the same area, as ShowUI shows at most one of them. The icons stand apart:
    // the first spans 0.05 to 0.30 of the width, the second 0.70 to 0.95.
    const float left = i == 0 ? 0.05f : 0.70f;
    engine::RectTransform& box = ui::Area(root, i == 0 ? "Box0" : "Box1", {0.05f, 0.44f}, {0.95f, 0.72f});
    box.gameObject().AddComponent<engine::UIImage>().SetColor(kBox[static_cast<size_t>(i)]);
    // The bubble's tail, towards its speaker.
    ui::Area(box.transform(), "Tail", {i == 0 ? 0.08f : 0.8f, -0.08f}, {i == 0 ? 0.2f : 0.92f, 0.f})
        .gameObject()
        .AddComponent<engine::UIImage>()
        .SetColor(kBox[static_cast<size_t>(i)]);
    Boxs.emplace_back(&box.gameObject());
    engine::RectTransform& icon = ui::Area(root, i == 0 ? "Icon0" : "Icon1", {left, 0.2f}, {left + 0.25f, 0.4f});
    engine::UIImage& image = icon.gameObject().AddComponent<engine::UIImage>();
    image.SetColor(kSpeaker[static_cast<size_t>(i)]);
    // A face: two eyes on the speaker's block.
    for (float x : {0.25f, 0.6f})
      ui::Area(icon.transform(), "Eye", {x, 0.6f}, {x + 0.15f, 0.75f})
          .gameObject()
          .AddComponent<engine::UIImage>()
          .SetColor(Color{0.05f, 0.05f, 0.08f, 1.f});
    Icons.emplace_back(&image);
  }
  // The page area lies inside the boxes' area (0.1 to 0.9 within 0.05 to 0.95), which leaves the
  // text a margin whichever speaker talks.
  pagesRoot_ = &ui::Area(root, "Pages", {0.1f, 0.46f}, {0.9f, 0.70f}).transform();
  Items.resize(kKinds);
  // The roots have to exist before ReadPages runs, because it skips the pages of a kind that has
  // no root.
  for (size_t k = 0; k < Items.size(); ++k)
    Items[k].Root = &ui::Area(*pagesRoot_, kKindNames[k], {0.f, 0.f}, {1.f, 1.f}).gameObject();
  if (const auto text = engine::Assets::LoadDataAsset(kPagesAsset)) {
    // Parsing is told not to throw and to accept comments. Malformed text gives a discarded value,
    // which is not an object and so ends in the error below.
    const json document = json::parse(*text, nullptr, false, true);
    if (document.is_object()) ReadPages(document);
    else engine::log::Error("tutorial dialog: {}.json is not a JSON object; no pages", kPagesAsset);
  } else {
    engine::log::Error("tutorial dialog: {}.json is missing; no pages", kPagesAsset);
  }
  engine::RectTransform& ok = ui::Area(root, "BtnOK", {0.35f, 0.08f}, {0.65f, 0.15f});
  engine::UIImage& back = ok.gameObject().AddComponent<engine::UIImage>();
  back.SetColor(kOk);
  engine::Button& button = ok.gameObject().AddComponent<engine::Button>();
  button.SetTargetGraphic(&back);
  button.onClick() += engine::Event<>::DelegateType::Bind<&MenuTeachDialog::onClickOK>(this);
  Label(ok.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 28.f).SetText(GameUtils::Localize("Txt_Teach_OK"));
  ok_ = &ok.gameObject();
}

void MenuTeachDialog::ReadPages(const json& document) {
  const auto dialogs = document.find("Dialogs");
  if (dialogs == document.end() || !dialogs->is_object()) {
    engine::log::Error("tutorial dialog: \"Dialogs\" is not an object of page lists; no pages");
    return;
  }
  // After Build this changes nothing and keeps the roots. It matters when ReadPages is called
  // first: the kinds then exist without roots, and their pages are logged and skipped.
  Items.resize(kKinds);
  for (const auto& [kindName, pages] : dialogs->items()) {
    // kKinds, one past the last index, means that no name matched.
    size_t kind = kKinds;
    for (size_t k = 0; k < kKindNames.size(); ++k)
      if (kindName == kKindNames[k]) kind = k;
    if (kind == kKinds || !pages.is_array()) {
      engine::log::Error("tutorial dialog: \"{}\" is not a dialog kind with a list of pages; skipped", kindName);
      continue;
    }
    UIDialogItem& item = Items[kind];
    for (const json& page : pages) {
      // A skipped entry takes no index. From a list of "a", 5, "b", the key "b" becomes page 1 and
      // GetPageCount returns 2.
      if (!page.is_string() || page.get<std::string>().empty()) {
        engine::log::Error("tutorial dialog {}: a page is not a text key; skipped", kindName);
        continue;
      }
      if (!item.Root) {
        engine::log::Error("tutorial dialog {}: the dialog is not laid out; page skipped", kindName);
        continue;
      }
      engine::Text& text = Label(item.Root->transform(), "Page", {0.f, 0.f}, {1.f, 1.f}, 30.f);
      text.SetText(GameUtils::Localize(page.get<std::string>()));
      text.gameObject().SetActive(false);
      item.Items.emplace_back(&text.gameObject());
    }
  }
}

// Stops what an earlier page left running. Otherwise its timers could enable OK too soon or close
// the page that has just opened.
void MenuTeachDialog::StopTimers() {
  enableOk_.Cancel();
  close_.Cancel();
  if (engine::RectTransform* w = wrapper()) engine::Tweens::Kill(&w->transform());
  if (Group) engine::Tweens::Kill(Group.get());
}

// Puts the dialog back to the start of a page. A callback still held from an earlier page is
// dropped without being run.
void MenuTeachDialog::Init() {
  UIMenuBase::Init();
  Callback = nullptr;
  CanClick = false;
  closing_ = false;
  StopTimers();
  // The fade and the timer die with the object they name, so they hold plain pointers: a closure
  // of one pointer is kept inside its std::function, with no heap call at each page.
  if (engine::CanvasGroup* group = Group.get()) {
    group->SetAlpha(0.f);
    engine::Tweens::To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.f, kFadeSeconds,
                       group)
        .SetUpdate(true);
  }
  PlayOpenAnimation();
  // The button wakes after 0.25 s and the fade lasts 0.15 s, so by these lengths the page has its
  // full alpha before it can be dismissed.
  enableOk_ = engine::Timers::Register(kPopSeconds, [this] { CanClick = true; }, nullptr, false, true, this);
}

void MenuTeachDialog::ShowUI(TeachDialogType kind, int page, int icon, std::function<void()> onFinished) {
  Build();
  Init();
  DialogType = kind;
  // This has to follow Init, which clears Callback.
  Callback = std::move(onFinished);
  // Build adds an icon and a box in the same pass, so one index serves both vectors.
  for (size_t i = 0; i < Icons.size(); ++i) {
    if (Icons[i]) Icons[i]->SetColor(Color{1.f, 1.f, 1.f, 0.f});
    if (Boxs[i]) Boxs[i]->SetActive(false);
  }
  if (icon >= 0 && static_cast<size_t>(icon) < Icons.size()) {
    if (Icons[static_cast<size_t>(icon)]) Icons[static_cast<size_t>(icon)]->SetColor(kSpeaker[static_cast<size_t>(icon)]);
    if (Boxs[static_cast<size_t>(icon)]) Boxs[static_cast<size_t>(icon)]->SetActive(true);
  } else {
    // An unknown speaker costs only the icon and the box; the page itself is still chosen below.
    engine::log::Warn("tutorial dialog: speaker {} is not one of the two", icon);
  }
  for (UIDialogItem& item : Items)
    if (item.Root) item.Root->SetActive(false);
  const int k = static_cast<int>(kind);
  // With an unknown kind the dialog stays open without a page. Init has already started the OK
  // timer and the callback is stored, so the player can still leave and the caller is still told.
  if (k < 0 || k >= static_cast<int>(Items.size())) {
    engine::log::Error("tutorial dialog: kind {} is not a dialog", k);
    return;
  }
  UIDialogItem& item = Items[static_cast<size_t>(k)];
  if (item.Root) item.Root->SetActive(true);
  item.SetText(page);
}

// Counts the pages that ReadPages accepted. The result is 0 for an unknown kind and also before
// Build, while Items is empty.
int MenuTeachDialog::GetPageCount(TeachDialogType kind) const {
  const int k = static_cast<int>(kind);
  if (k < 0 || k >= static_cast<int>(Items.size())) return 0;
  return static_cast<int>(Items[static_cast<size_t>(k)].Items.size());
}

void MenuTeachDialog::onClickOK() {
  if (!CanClick || closing_) return;
  closing_ = true;
  CanClick = false;
  if (engine::RectTransform* w = wrapper()) {
    engine::Transform& t = w->transform();
    // Brings a tween still running on the wrapper to its end first, so that it does not work
    // against the shrinking.
    engine::Tweens::Complete(&t);
    engine::Tweens::Scale(t, 0.f, kPopSeconds).SetEase(engine::Ease::InBack).SetUpdate(true);
  }
  // The closure tests a Ref when the timer fires, so nothing is called on a dialog that is gone by
  // then.
  engine::Ref<MenuTeachDialog> self(this);
  close_ = engine::Timers::Register(
      kPopSeconds,
      [self] {
        if (self) self->Closed();
      },
      nullptr, false, true, this);
}

// The callback is moved to a local before the menu closes. It may call ShowUI for the next page,
// which stores a new Callback, and that one must not be overwritten or cleared afterwards. The
// explicit nullptr is needed because a moved-from std::function has an unspecified state.
void MenuTeachDialog::Closed() {
  std::function<void()> callback = std::move(Callback);
  Callback = nullptr;
  UIResponse_Close();
  if (callback) callback();
}
