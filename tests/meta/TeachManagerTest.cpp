// The lobby's tutorial engine and its dialog: pauses held by the script that made them, the
// awaited events that end a wait, the stored flag table (also a stored list longer than the table,
// and a restart), and the dialog's pages, speakers and OK button (one callback per page, however
// often OK is pressed while the page closes).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "data/CheckedPrefs.h"
#include "data/ClientStaticConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIImage.h"
#include "framework/UIManagers.h"
#include "meta/MenuTeachDialog.h"
#include "meta/TeachManager.h"
#include "meta/UITeach.h"
#include "tests/run/RewardPageFixture.h"

namespace {

using json = nlohmann::json;
using rewardpage::RewardPageTest;

class TeachTest : public RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    ClientStaticConfig config;
    config.EnableTeaching = true;
    ClientStaticConfig::SetInstance(config);
    MenuTeachDialog::RegisterTemplateReaders();
  }
  void TearDown() override {
    TeachManager::ins = nullptr;
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    RewardPageTest::TearDown();
  }

  // A manager with the scripts of `logics`, started.
  static TeachManager& Start(const json& logics, const json& pages = json::array()) {
    TeachManager& manager = engine::GameObject::Create("TeachManager").AddComponent<TeachManager>();
    manager.UITeachParent = &engine::RectTransform::Create("TeachCanvas").transform();
    manager.ReadScripts(json{{"Logics", logics}, {"Pages", pages}});
    manager.StartTeachLogic();
    return manager;
  }
  static TeachLogic& Script(TeachManager& manager, const std::string& name) {
    for (const auto& logic : manager.Logics)
      if (logic && logic->gameObject().name() == name) return *logic;
    ADD_FAILURE() << "no script " << name;
    return *manager.Logics.at(0);
  }
  static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
};

// One script waits for a button while another sits in a delay: the delay running out releases
// its own script only. The wait still holds every script until its button is pressed.
TEST_F(TeachTest, ADelayRunningOutDoesNotEndAnotherScriptsWait) {
  TeachManager& manager = Start(json::parse(R"([
    {"name": "Waiter", "Conditions": [{"Type": "Local", "m_Index": 1, "m_Operate": "Equal", "m_Value": 0}],
     "Steps": [{"Type": "WaitTeachOver", "m_Value": 6, "m_String": "Go"}, {"Type": "Local", "m_Index": 1, "m_Value": 1}]},
    {"name": "Sleeper", "Conditions": [{"Type": "Local", "m_Index": 0, "m_Operate": "Equal", "m_Value": 5}],
     "Steps": [{"Type": "Delay", "m_Float": 0.5}, {"Type": "Local", "m_Index": 0, "m_Value": 1}]}
  ])"));
  ASSERT_EQ(manager.Logics.size(), 2u);
  Frames(1);
  TeachLogic& waiter = Script(manager, "Waiter");
  TeachLogic& sleeper = Script(manager, "Sleeper");
  ASSERT_TRUE(waiter.Paused);
  ASSERT_EQ(waiter.WaitStepIndex, 0);

  // The two pauses overlap: the sleeper is in its delay, as a script that paused in the same
  // frame would be.
  sleeper.InSequence = true;
  sleeper.Paused = true;
  sleeper.DelayLeft = 0.5f;
  sleeper.StepIndex = 1;
  Seconds(1.f);
  EXPECT_FALSE(sleeper.Paused) << "the delay ran out";
  EXPECT_TRUE(waiter.Paused) << "the sleeper's delay ended the waiter's wait";
  EXPECT_TRUE(manager.IsRunning());
  EXPECT_EQ(manager.LocalTeachData[1], 0) << "the waiter went on without its button";
  EXPECT_EQ(manager.LocalTeachData[0], 0) << "the sleeper went on while the wait holds every script";

  // Another button, then the awaited one.
  manager.CheckGameTeachOver(nullptr, TeachManager::kButtonEvent, "Other");
  Frames(2);
  EXPECT_TRUE(waiter.Paused);
  manager.CheckGameTeachOver(nullptr, TeachManager::kButtonEvent, "Go");
  Frames(1);
  EXPECT_FALSE(manager.IsRunning());
  EXPECT_EQ(manager.LocalTeachData[1], 1);
  EXPECT_EQ(manager.LocalTeachData[0], 1);
}

// A delay of no length lets its script go on at the next frame.
TEST_F(TeachTest, ADelayOfNoLengthDoesNotHoldTheTutorial) {
  TeachManager& manager = Start(json::parse(R"([
    {"name": "Blink", "Conditions": [{"Type": "Local", "m_Index": 0, "m_Operate": "Equal", "m_Value": 0}],
     "Steps": [{"Type": "Delay", "m_Float": 0.0}, {"Type": "Local", "m_Index": 0, "m_Value": 1}]}
  ])"));
  Frames(3);
  EXPECT_FALSE(manager.IsRunning());
  EXPECT_EQ(manager.LocalTeachData[0], 1);
}

// A delay counts game time: at time scale 0 nothing counts down.
TEST_F(TeachTest, ADelayHoldsEveryScriptForItsGameTime) {
  TeachManager& manager = Start(json::parse(R"([
    {"name": "Sleeper", "Conditions": [{"Type": "Local", "m_Index": 0, "m_Operate": "Equal", "m_Value": 0}],
     "Steps": [{"Type": "Delay", "m_Float": 2.0}, {"Type": "Local", "m_Index": 0, "m_Value": 1}]},
    {"name": "Other", "Conditions": [{"Type": "None"}], "Steps": [{"Type": "Local", "m_Index": 2, "m_Value": 7}]}
  ])"));
  Frames(1);
  manager.LocalTeachData[2] = 0;
  engine::Time::SetTimeScale(0.f);
  Seconds(3.f);
  EXPECT_EQ(manager.LocalTeachData[0], 0);
  EXPECT_EQ(manager.LocalTeachData[2], 0) << "another script ran during the pause";
  engine::Time::SetTimeScale(1.f);
  Seconds(1.5f);
  EXPECT_EQ(manager.LocalTeachData[0], 0);
  Seconds(0.6f);
  EXPECT_EQ(manager.LocalTeachData[0], 1);
  EXPECT_EQ(manager.LocalTeachData[2], 7);
}

// Which events end a wait: the awaited kind only, a spot within 1 unit, a button by its object's
// name or the event's name, a menu by its identifier.
TEST_F(TeachTest, AWaitEndsOnlyOnTheEventItAwaits) {
  engine::GameObject& spot = engine::GameObject::Create("Spot");
  spot.transform().SetPosition({10.f, 0.f});
  engine::GameObject& near = engine::GameObject::Create("Near");
  near.transform().SetPosition({10.9f, 0.f});
  engine::GameObject& far = engine::GameObject::Create("Far");
  far.transform().SetPosition({11.5f, 0.f});
  engine::GameObject& pressed = engine::GameObject::Create("BtnGo");
  engine::GameObject& menuObject = engine::GameObject::Create("Menu");
  menuObject.AddComponent<UIMenuBase>().MenuID = MenuId::MenuShop;

  struct Case {
    const char* what;
    json wait;
    engine::GameObject* object;
    int kind;
    std::string name;
    bool ends;
  };
  const std::vector<Case> cases = {
      {"a spot 0.9 away", {{"m_Value", 2}, {"m_Obj", "Spot"}}, &near, 2, "", true},
      {"a spot 1.5 away", {{"m_Value", 2}, {"m_Obj", "Spot"}}, &far, 2, "", false},
      {"a jump 0.9 away", {{"m_Value", 8}, {"m_Obj", "Spot"}}, &near, 8, "", true},
      {"another kind", {{"m_Value", 2}, {"m_Obj", "Spot"}}, &near, 1, "", false},
      {"the button object's name", {{"m_Value", 6}, {"m_String", "BtnGo"}}, &pressed, 6, "", true},
      {"the event's name", {{"m_Value", 6}, {"m_String", "StartGame"}}, nullptr, 6, "StartGame", true},
      {"another button", {{"m_Value", 6}, {"m_String", "StartGame"}}, &pressed, 6, "Back", false},
      {"the awaited menu", {{"m_Value", 9}, {"m_Index", static_cast<int>(MenuId::MenuShop)}}, &menuObject, 9, "", true},
      {"another menu", {{"m_Value", 9}, {"m_Index", 1}}, &menuObject, 9, "", false},
      {"a kill", {{"m_Value", 7}}, nullptr, 7, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spot.SetActive(true);  // a script left waiting for it hides it when it goes
    json wait = c.wait;
    wait["Type"] = "WaitTeachOver";
    engine::GameObject& holder = engine::GameObject::Create("Holder");
    TeachManager& manager = holder.AddComponent<TeachManager>();
    manager.ReadScripts(json{{"Logics", json::array({json{{"name", "Waiter"},
                                                           {"Conditions", json::array()},
                                                           {"Steps", json::array({wait})}}})}});
    manager.StartTeachLogic();
    ASSERT_EQ(manager.Logics.size(), 1u);
    Frames(1);
    ASSERT_TRUE(manager.IsRunning());
    manager.CheckGameTeachOver(c.object, c.kind, c.name);
    EXPECT_EQ(!manager.IsRunning(), c.ends);
    manager.DestroyAll();
    Frames(1);
  }
}

// The flags are read from the store by their index: a stored list of 4 fills the first 4 and
// leaves the rest; one longer than the table fills the table and no more.
TEST_F(TeachTest, AStoredListFillsTheTableAndNeverRunsPastIt) {
  struct Case {
    const char* what;
    std::vector<int32_t> stored;
    std::array<int, TeachManager::kDataSize> expected;
  };
  const std::vector<Case> cases = {
      {"four entries", {1, 2, 3, 4}, {1, 2, 3, 4, 9, 9, 9, 9, 9, 9}},
      {"fourteen entries", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(CheckedPrefs::SetIntArray(TeachManager::kSaveKey, c.stored));
    std::array<int, TeachManager::kDataSize> table;
    table.fill(9);
    TeachManager::CopyArray(CheckedPrefs::GetIntArray(TeachManager::kSaveKey), table);
    EXPECT_EQ(table, c.expected);
  }
  TeachManager& manager = Start(json::array());
  EXPECT_EQ(manager.GlobalTeachData, cases[1].expected);
}

// The shipped lobby script: the start-game page until the start is reported, then the flag is
// stored, the page closes and the script never runs again, also after a restart.
TEST_F(TeachTest, TheStartGamePageShowsUntilTheStartAndNeverAgain) {
  TeachManager& first = TeachManager::Create();
  ASSERT_EQ(TeachManager::ins, &first);
  Frames(2);
  ASSERT_FALSE(first.Logics.empty()) << "the shipped scripts start by themselves";
  ASSERT_TRUE(first.TeachUIInstance) << "the overlay opens";
  UITeach& overlay = *first.TeachUIInstance;
  ASSERT_FALSE(overlay.Steps.empty());
  EXPECT_EQ(overlay.Steps[static_cast<size_t>(overlay.CurIndex)].Type, UITeachStep::StartGame);
  EXPECT_TRUE(overlay.gameObject().activeInHierarchy());
  Seconds(2.f);
  EXPECT_TRUE(overlay.gameObject().activeInHierarchy()) << "the page waits for the start";

  first.CheckGameTeachOver(nullptr, TeachManager::kButtonEvent, "StartGame");
  Frames(2);
  EXPECT_FALSE(overlay.gameObject().activeInHierarchy());
  EXPECT_EQ(first.GlobalTeachData[3], 1);
  Seconds(1.f);
  EXPECT_FALSE(overlay.gameObject().activeInHierarchy()) << "the script ran again";

  // Killed and started again: the flag comes back from disk.
  first.DestroyAll();
  Frames(1);
  Relaunch();
  TeachManager& second = TeachManager::Create();
  Frames(3);
  EXPECT_EQ(second.GlobalTeachData[3], 1);
  EXPECT_FALSE(second.TeachUIInstance) << "the start-game page came back after a restart";
}

TEST_F(TeachTest, WithTeachingOffTheManagerStaysOut) {
  ClientStaticConfig::SetInstance(ClientStaticConfig{});
  TeachManager& manager = TeachManager::Create();
  Frames(2);
  EXPECT_EQ(TeachManager::ins, nullptr);
  EXPECT_FALSE(manager.gameObject().activeSelf());
  EXPECT_TRUE(manager.Logics.empty());
}

// The dialog: a three-page prop dialog from speaker 0 lights speakers 0, 1, 0; OK does nothing
// in the first 0.25 s of a page; pressed again while the page closes it changes nothing, and the
// caller's callback runs once, after the third page.
TEST_F(TeachTest, TheDialogPagesAlternateSpeakersAndRunTheCallbackOnce) {
  int finished = 0;
  menus->ShowTeach(TeachDialogType::Prop, 0, [&finished] { ++finished; });
  MenuTeachDialog* dialog = nullptr;
  for (int i = 0; i < 10000 && !dialog; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
    dialog = menus->GetMenu<MenuTeachDialog>(MenuId::MenuDialog);
  }
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->GetPageCount(TeachDialogType::Prop), 3);
  const auto speaker = [&] {
    int lit = -1;
    for (size_t i = 0; i < dialog->Icons.size(); ++i)
      if (dialog->Icons[i]->color().a > 0.5f && dialog->Boxs[i]->activeSelf()) lit = static_cast<int>(i);
    return lit;
  };
  const auto page = [&] {
    const UIDialogItem& item = dialog->Items[static_cast<size_t>(TeachDialogType::Prop)];
    for (size_t i = 0; i < item.Items.size(); ++i)
      if (item.Items[i]->activeSelf()) return static_cast<int>(i);
    return -1;
  };
  for (int expected = 0; expected < 3; ++expected) {
    SCOPED_TRACE(expected);
    ASSERT_TRUE(menus->IsOverlayMenu(dialog));
    EXPECT_EQ(page(), expected);
    EXPECT_EQ(speaker(), expected % 2);
    dialog->onClickOK();
    EXPECT_FALSE(dialog->closing()) << "OK worked before the page was fully open";
    Seconds(0.3f);
    dialog->onClickOK();
    EXPECT_TRUE(dialog->closing());
    Seconds(0.1f);
    dialog->onClickOK();
    dialog->onClickOK();
    Seconds(0.2f);
    EXPECT_EQ(finished, expected == 2 ? 1 : 0);
  }
  EXPECT_FALSE(menus->IsOverlayMenu(dialog));
  Seconds(1.f);
  EXPECT_EQ(finished, 1);
}

}  // namespace
