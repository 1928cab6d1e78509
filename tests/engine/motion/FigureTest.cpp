/*
 * Checks skeletal figures from loading their data to drawing them. Build loads a fixture skeleton
 * under a name and builds a figure from it; Journal then listens to the figure's events and steps
 * the main loop at 60 frames a second, so tests can compare event names together with the frames
 * they came in. Other tests check slots, bone positions and rendered pixels. The factory's
 * registered data, the figure clock and the asset root are shared by the whole process, so the
 * fixture sets them up anew for each test.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Assets.h"
#include "tests/engine/motion/MotionFixture.h"

using namespace engine;

namespace {

class FigureTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    // Figures of its own, so that the game's figures can change without touching these cases.
    Assets::SetRoot(GAME_SOURCE_DIR "/tests/engine/motion/fixtures");
    // Data registered under a name is returned without a look at the path, so an entry left from
    // another test would hide the fixture's own file.
    FigureFactory::Clear();
    FigureClock::Clear();
  }
  void TearDown() override {
    MotionTest::TearDown();
    FigureFactory::Clear();
    Assets::SetRoot("");
  }
  // The name serves three times: Build("Monster_001") reads Figures/Monster_001/Monster_001_ske,
  // registers the data as Monster_001 and builds the figure from that entry.
  static Figure& Build(const char* name, float scale = 1.f) {
    const std::string path = std::string("Figures/") + name + "/" + name + "_ske";
    EXPECT_NE(FigureFactory::LoadData(path, name, scale), nullptr);
    Figure* f = FigureFactory::BuildFigure("", name, nullptr);
    EXPECT_NE(f, nullptr);
    return *f;
  }
  // Records every event as "<type>:<name>@<frame>".
  struct Journal {
    std::vector<std::string> lines;
    // Runs on over all calls of Run and is not reset when lines is cleared, so expected frames
    // count from the first Run of the test.
    int frame = 0;
    void Listen(Figure& f) {
      for (int i = 0; i < static_cast<int>(FigureEventType::Count); ++i) {
        const auto type = static_cast<FigureEventType>(i);
        f.events(type).Add(Delegate<const FigureEvent&>::Lambda(this, &lines + i, [this](const FigureEvent& e) {
          std::string line(FigureEventTypeName(e.type));
          // A frame event is told by its own name, the other types by the animation they belong
          // to.
          line += ":" + std::string(e.type == FigureEventType::FrameEvent ? e.eventName : e.animationName);
          line += "@" + std::to_string(frame);
          lines.push_back(line);
        }));
      }
    }
    void Run(int frames) {
      for (int i = 0; i < frames; ++i) {
        // Counted before the frame runs, so events of the first frame carry @1.
        ++frame;
        MainLoop::RunFrame(1.0 / 60.0);
      }
    }
  };
};

TEST_F(FigureTest, DataLoadsByPathAndRegistersByName) {
  // One file loaded under two names gives two separate data objects, and the path works with or
  // without .json.
  auto world = FigureFactory::LoadData("Figures/Character_001/Character_001_ske", "Character_001", 0.01f);
  auto ui = FigureFactory::LoadData("Figures/Character_001/Character_001_ske.json", "Character_001_UI", 0.01f);
  ASSERT_TRUE(world && ui);
  EXPECT_NE(world, ui);
  EXPECT_EQ(FigureFactory::LoadData("anything", "Character_001"), world);  // already registered
  EXPECT_TRUE(FigureFactory::LoadTextureAtlas("Figures/Character_001/Character_001_tex", "Character_001"));
  const FigureArmatureData& a = world->armatures.front();
  EXPECT_EQ(a.name, "Character_001");
  EXPECT_EQ(a.defaultAnimation, "Idle");
  EXPECT_FLOAT_EQ(a.bones[1].position.y, 1.5f);  // 150 x 0.01
  EXPECT_EQ(a.slots[a.FindSlot("Body")].displays.size(), 3u);

  // Missing data, an unregistered name and an unknown armature each return null and must each log
  // a warning, hence 3 more at least.
  const auto before = log::counters().warn.load();
  EXPECT_EQ(FigureFactory::LoadData("Figures/None/None_ske", "None"), nullptr);
  EXPECT_EQ(FigureFactory::BuildFigure("", "None", nullptr), nullptr);
  EXPECT_EQ(FigureFactory::BuildFigure("NoSuchArmature", "Character_001", nullptr), nullptr);
  EXPECT_GE(log::counters().warn.load(), before + 3);
}

TEST_F(FigureTest, MalformedDataIsRefusedWithAReason) {
  // Among the rules broken here: a bone's parent must stand before it in the list, a slot must
  // name a known bone, a shape type must be a known one, and a coordinate must be a number.
  const char* docs[] = {
      "[]",
      "{\"armatures\": []}",
      "{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"b\", \"parent\": \"later\"}, {\"name\": \"later\"}]}]}",
      "{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"b\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"x\"}]}]}",
      "{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"b\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"b\", "
      "\"displays\": [{\"shapes\": [{\"type\": \"star\"}]}]}]}]}",
      "{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"b\", \"x\": \"far\"}]}]}",
      "{\"armatures\": [{\"name\": ",
  };
  for (const char* doc : docs) {
    // A fresh string for each document, so that a reason left by the one before cannot pass for
    // this one's.
    std::string error;
    EXPECT_EQ(FigureData::Parse(doc, 1.f, error), nullptr) << doc;
    EXPECT_FALSE(error.empty()) << doc;
  }
}

TEST_F(FigureTest, EventsComeInOrderAtTheirTimesForEachRepeat) {
  Figure& monster = Build("Monster_001");
  Journal j;
  j.Listen(monster);
  monster.animation().Play("Shoot", 2);  // 0.6 s; StartShoot at 0.2 s, Shoot at 0.4 s
  j.Run(80);
  // At 60 frames a second 0.2 s is frame 12, 0.4 s is 24 and the end at 0.6 s is 36; the second
  // repeat adds 36 to each. The last repeat tells loopComplete before complete.
  EXPECT_EQ(j.lines, (std::vector<std::string>{
                         "start:Shoot@1", "frameEvent:StartShoot@12", "frameEvent:Shoot@24",
                         "loopComplete:Shoot@36", "frameEvent:StartShoot@48", "frameEvent:Shoot@60",
                         "loopComplete:Shoot@72", "complete:Shoot@72"}));
  EXPECT_TRUE(monster.animation().isCompleted());
  EXPECT_FALSE(monster.animation().isPlaying());
}

TEST_F(FigureTest, RepeatCountsOwnAndGiven) {
  Figure& monster = Build("Monster_001");
  Journal j;
  j.Listen(monster);
  // The animation's own count: "Die" once, "Idle" for ever.
  monster.animation().Play("Die");
  j.Run(31);
  EXPECT_EQ(j.lines.back(), "complete:Die@30");
  j.lines.clear();
  monster.animation().Play("Idle");
  j.Run(300);
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "complete:Idle@300"), 0);
  // Idle lasts 60 frames, so 300 frames hold five loops.
  EXPECT_EQ(j.lines.size(), 1u + 5u);  // start and five loops
  j.lines.clear();
  monster.animation().Play("Idle", 3);
  j.Run(200);
  // Frame 332 is itself the first of the 180 frames that three loops take, so the last one is 332
  // + 180 - 1 = 511.
  EXPECT_EQ(j.lines.back(), "complete:Idle@511");  // started at frame 332, three seconds
  j.lines.clear();
  monster.animation().Play("Die", 0);  // 0: for ever
  j.Run(120);
  EXPECT_TRUE(monster.animation().isPlaying());
  // Die takes 30 frames, so the fourth loop ends exactly on the last of these 120.
  EXPECT_EQ(std::count_if(j.lines.begin(), j.lines.end(), [](const std::string& l) { return l.starts_with("loopComplete"); }), 4);
}

TEST_F(FigureTest, ListenersMayPlayTheNextAnimationFromAnEvent) {
  Figure& monster = Build("Monster_001");
  Journal j;
  j.Listen(monster);
  // A shooting monster goes back to idle when the shot ends.
  monster.events(FigureEventType::Complete).Add(Delegate<const FigureEvent&>::Lambda(&monster, nullptr, [](const FigureEvent& e) {
    if (e.animationName == "Shoot") e.figure->animation().Play("Idle");
  }));
  monster.animation().Play("Shoot");
  j.Run(40);
  EXPECT_EQ(monster.animation().lastAnimationName(), "Idle");
  EXPECT_TRUE(monster.animation().isPlaying());
  // Shoot ends in frame 36 and Idle is played from inside that event, yet its start is told only
  // in frame 37.
  EXPECT_EQ(j.lines.back(), "start:Idle@37");

  // A listener on a destroyed object is not called.
  GameObject& listener = GameObject::Create("listener");
  int calls = 0;
  monster.events(FigureEventType::LoopComplete)
      .Add(Delegate<const FigureEvent&>::Lambda(&listener, nullptr, [&](const FigureEvent&) { ++calls; }, &listener));
  Destroy(&listener);
  // Idle loops twice in these frames, at 96 and 156, so a listener still attached would have been
  // called.
  j.Run(120);
  EXPECT_EQ(calls, 0);
}

TEST_F(FigureTest, AnimationNamesDefaultAndLast) {
  Figure& c = Build("Character_001", 0.01f);
  FigureAnimation& a = c.animation();
  EXPECT_EQ(a.animationNames().front(), "Idle");
  EXPECT_EQ(a.animationNames().size(), 8u);
  EXPECT_EQ(a.lastAnimationName(), "");
  EXPECT_TRUE(a.Play());  // nothing played yet: the default
  EXPECT_EQ(a.lastAnimationName(), "Idle");
  EXPECT_TRUE(a.Play("Walk2"));
  // A failed Play returns false and changes neither the running animation nor the last name.
  EXPECT_FALSE(a.Play("Dance"));  // missing: what plays goes on
  EXPECT_EQ(a.lastAnimationName(), "Walk2");
  EXPECT_TRUE(a.isPlaying());
  EXPECT_FLOAT_EQ(a.Duration("Die"), 0.8f);
  EXPECT_EQ(a.Duration("Dance"), 0.f);
  EXPECT_TRUE(a.HasAnimation("Win_Hand"));
}

TEST_F(FigureTest, TimeScalesAndTheSharedClock) {
  Figure& c = Build("Character_001", 0.01f);
  Journal j;
  j.Listen(c);
  c.animation().SetTimeScale(2.f);
  c.animation().Play("Die");  // 0.8 s at double speed
  // 0.8 s at double speed is 0.4 s, or 24 frames; the 25th makes the next start fall on frame 26.
  j.Run(25);
  EXPECT_EQ(j.lines.back(), "complete:Die@24");

  // Game time stands still at time scale 0 (the start is told, nothing moves), and a cleared
  // clock advances nothing.
  j.lines.clear();
  c.animation().SetTimeScale(1.f);
  c.animation().Play("Walk2");
  Time::SetTimeScale(0.f);
  j.Run(60);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"start:Walk2@26"}));
  // Game time runs again before the clock is cleared, so in the next 60 frames only the cleared
  // clock can hold the figure still.
  Time::SetTimeScale(1.f);
  FigureClock::Clear();
  j.Run(60);
  EXPECT_EQ(j.lines.size(), 1u);
  EXPECT_EQ(c.animation().currentTime(), 0.f);
}

TEST_F(FigureTest, SlotsSwitchTheirDisplay) {
  Figure& c = Build("Character_001", 0.01f);
  FigureSlot* body = c.GetSlot("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->displayCount(), 3);
  EXPECT_EQ(body->displayIndex(), 0);
  body->SetDisplayIndex(2);
  EXPECT_EQ(body->displayIndex(), 2);
  body->SetDisplayIndex(-1);
  EXPECT_EQ(body->displayIndex(), -1);
  // An index outside the slot's displays is accepted and reads back as -1, so callers need not
  // check the range first.
  body->SetDisplayIndex(7);  // no such display: hidden
  EXPECT_EQ(body->displayIndex(), -1);
  EXPECT_EQ(c.GetSlot("Tail"), nullptr);
}

TEST_F(FigureTest, KeyframesMoveTheBones) {
  Figure& m = Build("Monster_001");
  EXPECT_EQ(m.BonePosition("eye"), (Vec2{15, 75}));
  m.animation().Play("Walk");  // body up 12 at 0.25 s
  Frames(8);  // 0.1333 s
  // After 8 of the 15 frames to the key the body has risen 12 x 0.1333 / 0.25 = 6.4, to 66.4. The
  // tolerance takes up the rounding of summed frame times.
  EXPECT_NEAR(m.BonePosition("body").y, 60.f + 12.f * (8.f / 60.f) / 0.25f, 1e-3);
  Frames(7);
  // The eye has no less to rise than the body: it is carried along by the full 12, from 75 to 87.
  EXPECT_NEAR(m.BonePosition("eye").y, 75.f + 12.f, 1e-3);
}

TEST_F(FigureTest, DrawnInTheWorldWithItsSlotsAndNotWhenBuiltForTheUI) {
  OffscreenTarget target(640, 1136);
  ASSERT_TRUE(target.valid());
  GameObject::Create("camera").AddComponent<Camera>();  // one world unit per pixel, origin at the centre
  Figure& m = Build("Monster_001");
  m.SetSortingLayer("Default");
  // Draws a new frame on each call, so the pixel shows the display chosen just before. The
  // screen's centre is 320, 568 and y grows upwards.
  auto bodyAt = [&] {
    RenderSystem::DrawFrame(target.renderer());
    return target.PixelAtScreen(320, 568 + 60 - 30);  // inside the body circle, below the eye
  };
  EXPECT_EQ(bodyAt(), (Color32{0x5D, 0xBB, 0x63, 255}));
  m.GetSlot("Body")->SetDisplayIndex(1);
  EXPECT_EQ(bodyAt(), (Color32{0x9B, 0x59, 0xB6, 255}));
  m.GetSlot("Body")->SetDisplayIndex(-1);
  // The colour with the slot hidden is kept as the reference for the place where the UI figure
  // must not appear.
  const Color32 empty = bodyAt();
  EXPECT_NE(empty, (Color32{0x9B, 0x59, 0xB6, 255}));

  // A UI figure is left to the UI, which draws it where it wants.
  m.GetSlot("Body")->SetDisplayIndex(0);
  Figure* ui = FigureFactory::BuildFigure("", "Monster_001", nullptr, true);
  ASSERT_NE(ui, nullptr);
  ui->transform().SetPosition({200, 0});
  RenderSystem::DrawFrame(target.renderer());
  // World x 200 falls on screen x 320 + 200 = 520, where the body would show if the world pass
  // drew this figure.
  EXPECT_EQ(target.PixelAtScreen(520, 568 + 30), empty);
  // DrawOnScreen is called directly here and not through DrawFrame, so the test opens and closes
  // the renderer's frame itself and reads the pixel in between.
  target.renderer().BeginFrame();
  ui->DrawOnScreen(target.renderer(), {100, 100}, {1, 1}, 0.f, 1.f);
  EXPECT_EQ(target.PixelAtScreen(100, 100 + 30), (Color32{0x5D, 0xBB, 0x63, 255}));
  target.renderer().EndFrame();
}

}  // namespace
