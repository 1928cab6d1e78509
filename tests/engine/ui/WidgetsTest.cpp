/*
 * Puts dropdowns, UI templates, localized texts and the safe area through their public calls and
 * compares the resulting texts, values and rectangles with worked numbers. The screen is 640 x
 * 1136 with y pointing up, and a canvas maps one to one onto it, so the positions written here
 * serve as tap points too. A rectangle that depends on layout is read after a frame has run. The
 * asset root, the template store, the language tables and the safe area outlive a single test, so
 * the tests that change them also put them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/services/Assets.h"
#include "engine/services/Localization.h"
#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITemplates.h"

using namespace engine;
using uitest::UiTest;

namespace {

// What a dropdown's listener was told, in order, so a silent change shows as a missing entry. The
// listener holds a reference to this object, which therefore has to outlive any change of the
// dropdown's value.
struct Heard {
  std::vector<int> values;
};

// Builds a 300 x 60 dropdown centred at `centre`, measured from the canvas's bottom left corner
// because both anchors are {0, 0}. It starts with three options, the first one chosen.
Dropdown& MakeDropdown(Canvas& canvas, Vec2 centre, Heard& heard) {
  auto& rt = RectTransform::Create("dropdown", &canvas.transform());
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetSizeDelta({300, 60});
  rt.SetAnchoredPosition(centre);
  rt.gameObject().AddComponent<UIImage>();
  auto& captionRt = RectTransform::Create("caption", &rt.transform());
  captionRt.Stretch();
  Text& caption = captionRt.gameObject().AddComponent<Text>();
  // The caption covers the whole box; not being a raycast target, it leaves presses to the box's
  // own image.
  caption.SetRaycastTarget(false);
  auto& d = rt.gameObject().AddComponent<Dropdown>();
  d.SetCaptionText(&caption);
  d.AddOptions({"简体中文", "English", "Français"});
  // Added after the options, so `heard` starts empty and records nothing about the setup.
  d.onValueChanged().Add(Delegate<int>::Lambda(&heard, &heard, [&heard](int v) { heard.values.push_back(v); }));
  return d;
}

// The point to tap for hitting `rt`. For a row of a list just opened, run a frame first so that
// the layout has placed it.
Vec2 CentreOf(RectTransform& rt) { return rt.WorldRect().center(); }

}  // namespace

TEST_F(UiTest, DropdownOpensAListAndPicksAnOption) {
  Canvas& canvas = MakeCanvas();
  Heard heard;
  Dropdown& d = MakeDropdown(canvas, {320, 800}, heard);
  EXPECT_EQ(d.captionText()->text(), "简体中文");

  Tap({320, 800});
  ASSERT_TRUE(d.IsExpanded());
  Frame();
  // Rows are addressed by option index, from 0, so row 2 is the third option.
  RectTransform* row = d.ItemRow(2);
  ASSERT_NE(row, nullptr);
  // The dropdown spans y 770 to 830 (800 plus or minus half of 60), so a row below it has its top
  // edge at 770 or lower.
  EXPECT_LT(row->WorldRect().yMax(), 770.f + 0.01f);  // opened below the dropdown
  Tap(CentreOf(*row));
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(d.value(), 2);
  EXPECT_EQ(d.captionText()->text(), "Français");
  EXPECT_EQ(heard.values, (std::vector<int>{2}));

  // A press beside the list closes it without a change; the control below it is not clicked.
  auto& under = RectTransform::Create("under", &canvas.transform());
  under.SetAnchors({0, 0}, {0, 0});
  under.SetSizeDelta({100, 100});
  under.SetAnchoredPosition({100, 200});
  under.gameObject().AddComponent<UIImage>();
  int underClicks = 0;
  under.gameObject().AddComponent<Button>().onClick().Add(
      Delegate<>::Lambda(&underClicks, &under, [&underClicks] { ++underClicks; }));
  Tap({320, 800});
  ASSERT_TRUE(d.IsExpanded());
  Frame();
  Tap({100, 200});
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(underClicks, 0);
  EXPECT_EQ(d.value(), 2);

  // Picking the option already chosen changes nothing and tells nobody.
  Tap({320, 800});
  Frame();
  Tap(CentreOf(*d.ItemRow(2)));
  EXPECT_EQ(heard.values, (std::vector<int>{2}));

  // The silent set adds nothing to `heard`, yet it moves the value off 2. That makes the clamped
  // set below a real change from 1 to 2, which accounts for the second 2 in the list.
  d.SetValueWithoutNotify(1);
  EXPECT_EQ(d.captionText()->text(), "English");
  d.SetValue(99);  // clamped to the last option
  EXPECT_EQ(d.value(), 2);
  EXPECT_EQ(heard.values, (std::vector<int>{2, 2}));
}

// The box spans y 30 to 90, which leaves 30 units beneath it, less than one row of 60. The first
// row must therefore sit wholly above y 90.
TEST_F(UiTest, DropdownNearTheBottomOpensUpwards) {
  Canvas& canvas = MakeCanvas();
  Heard heard;
  Dropdown& d = MakeDropdown(canvas, {320, 60}, heard);
  d.Show();
  Frame();
  ASSERT_NE(d.ItemRow(0), nullptr);
  EXPECT_GT(d.ItemRow(0)->WorldRect().y, 90.f - 0.01f);
  d.gameObject().SetActive(false);  // disabling closes the list
  EXPECT_FALSE(d.IsExpanded());
}

// A list taller than its room opens with the chosen row whole, scrolled no further than that.
TEST_F(UiTest, ALongDropdownListOpensWithTheChosenRowWholeAndNoFurther) {
  Canvas& canvas = MakeCanvas();
  Heard heard;
  Dropdown& d = MakeDropdown(canvas, {320, 800}, heard);
  // Appended to the three options that MakeDropdown added, which gives indices 0 to 12.
  d.AddOptions({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});  // 13 rows of 60
  // Changes a copy of the current look and hands it back, so the other settings keep their values.
  Dropdown::ListLook look = d.listLook();
  look.listMaxHeight = 250.f;  // four rows and a part
  d.SetListLook(look);
  struct Case {
    int chosen;
    int topRow;  // the row whose top is at the list's top, or -1: the chosen row's bottom is at the list's bottom
  };
  // Row n ends 60 * (n + 1) below the top of the content. Row 3 ends at 240, inside the 250 of the
  // list, so nothing scrolls and row 0 stays at the top. Row 4 ends at 300, so the content moves
  // up by just 50 and the row's bottom meets the list's bottom. Row 12 ends at 780, which is the
  // full scroll of 530.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{3, 0}, Case{4, -1}, Case{8, -1}, Case{12, -1}}) {
    SCOPED_TRACE(c.chosen);
    d.SetValueWithoutNotify(c.chosen);
    d.Show();
    Frame();
    RectTransform* chosen = d.ItemRow(c.chosen);
    ASSERT_NE(chosen, nullptr);
    // The row's parent holds all the rows and may be taller than the list; the grandparent is the
    // visible window that the row has to fit in.
    const Rect list = RectTransform::Find(*chosen->transform().parent()->parent())->WorldRect();
    EXPECT_GE(chosen->WorldRect().y, list.y - 0.5f);
    EXPECT_LE(chosen->WorldRect().yMax(), list.yMax() + 0.5f);
    if (c.topRow >= 0) EXPECT_NEAR(d.ItemRow(c.topRow)->WorldRect().yMax(), list.yMax(), 0.5f);
    else EXPECT_NEAR(chosen->WorldRect().y, list.y, 0.5f);
    // Closes the list before the next case, so that the next Show has to work out its scroll from
    // the new choice.
    d.Hide();
    Frame();
  }
}

// Gives each test an empty asset folder of its own and an empty template store, so a template can
// come only from what the test writes or registers.
class UiTemplateTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    static int counter = 0;
    // The process id keeps test processes running side by side apart, and the counter separates
    // the tests within one process.
    root_ = std::filesystem::temp_directory_path() /
            ("ui_templates_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(root_ / "UI");
    Assets::SetRoot(root_.string());
    UITemplates::Clear();
    MainThreadQueue::Clear();
  }
  // Drops the templates and the asset root before deleting the folder they refer to. The error
  // code overload of remove_all reports a failure without throwing, so the base teardown still
  // runs.
  void TearDown() override {
    UITemplates::Clear();
    Assets::SetRoot("");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    UiTest::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the file is complete before any
  // load that follows.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / "UI" / name) << text; }
  std::filesystem::path root_;
};

// A menu that exercises nested children, layout, an inactive child and an unknown component type.
// References come in two forms: "/Tabs" starts at the template's root, while "Content" is looked
// up from the object that holds the component.
constexpr const char* kShopJson = R"({
  "name": "MenuShop",
  "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
  "components": [ { "type": "CanvasGroup", "alpha": 0.5 } ],
  "children": [
    { "name": "Title", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 80] },
      "components": [ { "type": "Text", "text": "<b>Shop</b>", "fontSize": 40, "alignment": "MiddleCenter",
                        "color": "#FFCC00" },
                      { "type": "Mystery", "x": 1 } ] },
    { "name": "Tabs", "components": [ { "type": "ToggleGroup" } ],
      "children": [
        { "name": "Weapons", "components": [ { "type": "Image" }, { "type": "Toggle", "isOn": true, "group": "/Tabs" } ] },
        { "name": "Items", "components": [ { "type": "Image" }, { "type": "Toggle", "isOn": false, "group": "/Tabs" } ] }
      ] },
    { "name": "List", "rect": { "size": [300, 400] },
      "components": [ { "type": "Image", "color": "#202020", "imageType": "Filled", "fillMethod": "Vertical",
                        "fillAmount": 0.75 },
                      { "type": "RectMask2D" },
                      { "type": "ScrollRect", "content": "Content", "horizontal": false, "movementType": "Clamped" } ],
      "children": [
        { "name": "Content", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1] },
          "components": [ { "type": "VerticalLayoutGroup", "spacing": 10, "forceExpand": [true, false] },
                          { "type": "ContentSizeFitter", "vertical": "PreferredSize" } ],
          "children": [
            { "name": "Row", "components": [ { "type": "LayoutElement", "preferredSize": [-1, 100] } ] },
            { "name": "Row", "components": [ { "type": "LayoutElement", "preferredSize": [-1, 100] } ] },
            { "name": "Hidden", "active": false, "components": [ { "type": "Button" } ] }
          ] }
      ] }
  ]
})";

TEST_F(UiTemplateTest, JsonTemplateBuildsObjectsComponentsAndReferences) {
  Write("MenuShop.json", kShopJson);
  Canvas& canvas = MakeCanvas();
  // The counter keeps running across tests, so the check compares it with its value just before
  // the call.
  const uint64_t warnings = log::counters().warn.load();
  GameObject* menu = UITemplates::Instantiate("MenuShop.prefab", &canvas.transform());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(log::counters().warn.load(), warnings + 1);  // the unknown "Mystery" part, nothing else
  // The sizes checked below, such as the height of Content, are set by the layout pass of a frame.
  Frame();
  EXPECT_EQ(menu->name(), "MenuShop");
  EXPECT_FLOAT_EQ(menu->GetComponent<CanvasGroup>()->alpha(), 0.5f);
  uitest::ExpectRect(RectTransform::Of(*menu).WorldRect(), {0, 0, 640, 1136});

  Transform* title = menu->transform().Find("Title");
  ASSERT_NE(title, nullptr);
  Text* text = title->gameObject().GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "<b>Shop</b>");
  EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
  // Hex CC is 204, and 204 / 255 = 0.8; a colour written without alpha is opaque.
  EXPECT_EQ(text->color(), (Color{1.f, 0.8f, 0.f, 1.f}));
  // Hangs from the top edge by its pivot: 1136 - 80 = 1056.
  uitest::ExpectRect(RectTransform::Of(title->gameObject()).WorldRect(), {0, 1056, 640, 80});

  Toggle* weapons = menu->transform().Find("Tabs/Weapons")->gameObject().GetComponent<Toggle>();
  Toggle* items = menu->transform().Find("Tabs/Items")->gameObject().GetComponent<Toggle>();
  ASSERT_TRUE(weapons && items);
  EXPECT_EQ(weapons->group(), menu->transform().Find("Tabs")->gameObject().GetComponent<ToggleGroup>());
  // Weapons goes off only if both toggles were joined to the same group object, so this tests the
  // resolved references as well as the pointer compared above.
  items->SetIsOn(true);
  EXPECT_FALSE(weapons->isOn());

  Transform* list = menu->transform().Find("List");
  auto* backdrop = list->gameObject().GetComponent<UIImage>();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->type(), UIImage::Type::Filled);
  EXPECT_EQ(backdrop->fillMethod(), UIImage::FillMethod::Vertical);
  EXPECT_FLOAT_EQ(backdrop->fillAmount(), 0.75f);
  auto* scroll = list->gameObject().GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  ASSERT_NE(scroll->content(), nullptr);
  EXPECT_EQ(&scroll->content()->gameObject(), &list->Find("Content")->gameObject());
  // 100 + 10 + 100 = 210. The template gives Content no height; its ContentSizeFitter takes it
  // from the layout group.
  EXPECT_NEAR(scroll->content()->rect().height, 210.f, 1e-3f);  // two rows and a gap; the hidden one takes no room
  EXPECT_FALSE(list->Find("Content/Hidden")->gameObject().activeSelf());

  // Loaded once: a second instance comes from the same template.
  GameObject* again = UITemplates::Instantiate("MenuShop.prefab", &canvas.transform());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->prefab(), menu->prefab());
}

// Five loads are requested: one registered in code, one from a file, and three that cannot
// succeed. Each must call back exactly once, with null for a failure.
TEST_F(UiTemplateTest, CodeTemplatesAsyncLoadsAndBadInput) {
  UITemplates::Register("MenuToast.prefab", [](GameObject& root) {
    RectTransform::Of(root).SetSizeDelta({200, 50});
    root.AddComponent<UIImage>();
  });
  std::vector<const Prefab*> got;
  UITemplates::LoadAsync("MenuToast.prefab", [&got](const Prefab* p) { got.push_back(p); });
  EXPECT_TRUE(got.empty());  // never before LoadAsync returns
  Write("MenuPause.json", R"({ "name": "MenuPause", "components": [ { "type": "Image" } ] })");
  UITemplates::LoadAsync("MenuPause.prefab", [&got](const Prefab* p) { got.push_back(p); });
  Write("Broken.json", "{ not json");
  UITemplates::LoadAsync("Broken.prefab", [&got](const Prefab* p) { got.push_back(p); });
  UITemplates::LoadAsync("Absent.prefab", [&got](const Prefab* p) { got.push_back(p); });
  UITemplates::LoadAsync("../../etc/passwd.prefab", [&got](const Prefab* p) { got.push_back(p); });
  // The callbacks arrive while frames run, and the short sleep gives loading some time between
  // them. The limit of 200 rounds turns a lost callback into a failed check instead of an endless
  // wait.
  for (int i = 0; i < 200 && got.size() < 5; ++i) {
    Frame();
    if (got.size() < 5) usleep(1000);
  }
  ASSERT_EQ(got.size(), 5u);
  int found = 0;
  // Counts the non-null results, since the order in which the loads finish is not part of the
  // check.
  for (const Prefab* p : got) found += p != nullptr;
  EXPECT_EQ(found, 2);
  ASSERT_NE(UITemplates::Find("MenuToast.prefab"), nullptr);
  EXPECT_EQ(UITemplates::Find("MenuToast.prefab")->name(), "MenuToast");
  ASSERT_NE(UITemplates::Find("MenuPause.prefab"), nullptr);
  EXPECT_EQ(UITemplates::Find("Broken.prefab"), nullptr);
  EXPECT_EQ(UITemplates::AssetPathOf("../x.prefab"), "");

  // The game adds readers for its own parts.
  struct Marker : Component {
    int level = 0;
  };
  // Must be registered before FromJson meets the type name. A missing "level" reads as 0.
  UITemplates::RegisterComponent("Marker", [](GameObject& o, const nlohmann::json& j, const UITemplates::Resolve&) {
    o.AddComponent<Marker>().level = j.value("level", 0);
  });
  auto prefab = UITemplates::FromJson(R"({ "components": [ { "type": "Marker", "level": 7 } ] })", "Custom");
  ASSERT_NE(prefab, nullptr);
  Canvas& canvas = MakeCanvas();
  GameObject& o = Instantiate(*prefab, &canvas.transform());
  ASSERT_NE(o.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(o.GetComponent<Marker>()->level, 7);
  std::string error;
  // Valid JSON, but a template has to be an object at the top level; the reason comes back in
  // `error`.
  EXPECT_EQ(UITemplates::FromJson("[1, 2]", "Array", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// Runs no frame at all: each change of language, term or enabled state has to reach the Text
// within the call itself.
TEST_F(UiTest, LocalizedTextFollowsTheLanguage) {
  Localization& loc = Localization::Main();
  loc.Clear();
  loc.AddLanguage("en", {{"Txt_Shop_Title", "Shop"}});
  loc.AddLanguage("fr", {{"Txt_Shop_Title", "Boutique"}});
  loc.SetCurrentLanguage("en");
  Canvas& canvas = MakeCanvas();
  auto& rt = RectTransform::Create("title", &canvas.transform());
  Text& text = rt.gameObject().AddComponent<Text>();
  auto& lt = rt.gameObject().AddComponent<LocalizedText>("Txt_Shop_Title");
  EXPECT_EQ(text.text(), "Shop");
  loc.SetCurrentLanguage("fr");
  EXPECT_EQ(text.text(), "Boutique");
  lt.SetTerm("Txt_Missing");
  EXPECT_EQ(text.text(), "Txt_Missing");  // a term without text shows as itself
  // Disabled, it stops following; enabled again, it catches up.
  lt.SetTerm("Txt_Shop_Title");
  lt.SetEnabled(false);
  loc.SetCurrentLanguage("en");
  EXPECT_EQ(text.text(), "Boutique");
  lt.SetEnabled(true);
  EXPECT_EQ(text.text(), "Shop");
  // Destroyed at once rather than at the end of a frame, so the object is already gone when the
  // language changes next. That last change has no check of its own; a leftover listener would act
  // on a dead object there.
  DestroyImmediate(&rt.gameObject());
  loc.SetCurrentLanguage("fr");  // no listener left behind on a destroyed object
  loc.Clear();
}

TEST_F(UiTest, SafeAreaIsTheScreenUntilSetAndStaysOnIt) {
  SafeArea::Reset();
  uitest::ExpectRect(SafeArea::rect(), {0, 0, 640, 1136});
  SafeArea::Set({0, 60, 640, 1000});
  uitest::ExpectRect(SafeArea::rect(), {0, 60, 640, 1000});
  // x runs from -20 to 680 and is cut to 0..640; y runs from 100 to 2100 and is cut to 100..1136,
  // which leaves a height of 1036.
  SafeArea::Set({-20, 100, 700, 2000});  // clipped to the screen
  uitest::ExpectRect(SafeArea::rect(), {0, 100, 640, 1036});
  SafeArea::Set({0, 0, 0, 0});  // empty: back to the whole screen
  uitest::ExpectRect(SafeArea::rect(), {0, 0, 640, 1136});
  EXPECT_EQ(SafeArea::screenSize(), (Vec2{640, 1136}));
  SafeArea::Reset();
}
