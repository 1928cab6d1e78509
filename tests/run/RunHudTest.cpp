// The run HUD from its template, loaded by the menu manager as the game loads it: the floating
// joystick steering the local player by scripted touches and keys, its first-run hint, the
// health read-outs and the skill button.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include "run/GameManager.h"
#include "PlayerFixture.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITemplates.h"
#include "framework/UIManagers.h"
#include "combat/units/DamageVignette.h"
#include "run/MenuGame.h"
#include "run/UIGameWeaponItem.h"
#include "run/UIJoystick.h"
#include "data/GameData.h"

namespace players {
namespace {

using engine::InputScript;
using engine::Vec2;

// Plays scripted input into a HUD loaded from the real template and reads the result off the
// player's body, the HUD's widgets or the stored keys. A test first gets the HUD, then a player in
// a wave, and then either plays a script frame by frame or calls the player and the HUD directly.
// Script events carry absolute frame numbers, so they are worked out just before they are played.
// The UI, input, template and tween services are shared by the process and are cleared on both
// sides of each test.
class RunHudTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    Fresh();
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
    // Has to come before Hud(), which loads the template these readers serve.
    MenuGame::RegisterTemplateReaders();
    // The menu manager on a screen canvas, as the start-up scenes leave it.
    engine::RectTransform& root = engine::RectTransform::Create("UIManagers");
    root.gameObject().AddComponent<engine::Canvas>().PlaceOnScreen();
    menus = &root.gameObject().AddComponent<UIManagers>();
  }
  void TearDown() override {
    PlayerTest::TearDown();
    Fresh();
    engine::Assets::SetRoot("");
  }
  // Called before and after each test, so that neither a held key, a loaded template nor a running
  // tween passes from one test to another. The services hold this state globally, and destroying
  // the fixture would not clear it.
  static void Fresh() {
    engine::UISystem::Uninstall();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::UITemplates::Clear();
    engine::Tweens::ResetForTests();
  }

  // The HUD, pushed as the run service does; its template loads on a reader thread.
  MenuGame& Hud() {
    MenuGame* shown = nullptr;
    menus->PushMenu<MenuGame>(MenuId::MenuGame, [&shown](MenuGame* m) { shown = m; });
    // The load finishes on another thread, but frames have to run for the menu to be handed over,
    // so each pass sleeps a millisecond and then runs one. The limit turns a template that never
    // loads into a failed expectation instead of an endless wait. The number of frames used varies
    // from run to run, which is why scripts count from the current frame.
    for (int i = 0; i < 10000 && !shown; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(MenuGame::Instance(), shown);
    return *shown;
  }

  // Frames driven as the headless driver drives them, with the player updated after each.
  void Play(const InputScript& script, int frames, FirstPlayerController& player) {
    for (int i = 0; i < frames; ++i) {
      // The order matters. The input state is moved on to a new frame, the events of that frame
      // are applied, the frame runs with them, and only then does the player read the joystick.
      // Updating the player earlier would delay its response by a frame and break the tests that
      // expect a stop in the frame of the release.
      engine::Input::BeginFrame();
      // The frame count still names the last finished frame, so the events wanted are those of the
      // next one. With a count of 100, Next() gives 101, and the first pass here applies 101.
      script.Apply(engine::Time::frameCount() + 1);
      engine::MainLoop::RunFrame(kFrame);
      player.OnUpdate();
    }
  }
  // The frame `after` steps ahead: 1 is the first frame of the next Play, 2 the second. The value
  // goes stale once frames have run, so it is taken right before the script is played.
  uint64_t Next(int after = 1) const { return engine::Time::frameCount() + static_cast<uint64_t>(after); }
  static Vec2 Centre() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f}; }
  static void Down(InputScript& s, uint64_t frame, Vec2 at) { s.Add({frame, InputScript::Event::Kind::PointerDown, engine::Key::None, 0, at}); }
  static void MoveTo(InputScript& s, uint64_t frame, Vec2 at) { s.Add({frame, InputScript::Event::Kind::PointerMove, engine::Key::None, 0, at}); }
  static void Up(InputScript& s, uint64_t frame, Vec2 at) { s.Add({frame, InputScript::Event::Kind::PointerUp, engine::Key::None, 0, at}); }
  static float Speed(const FirstPlayerController& p) { return p.Rigidbody->velocity().Magnitude(); }

  UIManagers* menus = nullptr;
};

TEST_F(RunHudTest, ADragOfAnyLengthMovesAtFullSpeedInItsDirection) {
  MenuGame& hud = Hud();
  ASSERT_NE(hud.UIMoveJoystick, nullptr);
  FirstPlayerController& player = WavePlayer();
  struct Case {
    Vec2 drag;
  };
  // The drags run from 3 units to more than 500, along the axes and at odd angles. The same speed
  // of 300 for all of them shows that the length of a drag neither scales the speed nor has to
  // pass a threshold of 3.
  for (const Case c : {Case{{3.f, 0.f}}, Case{{0.f, 40.f}}, Case{{-400.f, -400.f}}, Case{{25.f, -10.f}}}) {
    SCOPED_TRACE(c.drag.x);
    InputScript script;
    const Vec2 start = Centre();
    Down(script, Next(), start);
    MoveTo(script, Next(2), start + c.drag);
    Play(script, 3, player);
    // Direction and speed are checked apart, so a failure tells which of the two is wrong.
    EXPECT_NEAR(Speed(player), 300.f, 1e-3f);
    const Vec2 v = player.Rigidbody->velocity().Normalized();
    const Vec2 want = c.drag.Normalized();
    EXPECT_NEAR(v.x, want.x, 1e-4f);
    EXPECT_NEAR(v.y, want.y, 1e-4f);
    // The arrow, drawn pointing up, points the way of the drag.
    const float turn = hud.UIMoveJoystick->handleRect->transform().localRotation() * std::numbers::pi_v<float> / 180.f;
    // An arrow pointing up, turned by an angle t, points along (-sin t, cos t). For the drag to
    // the right the wanted direction is (1, 0), which needs t = -90 degrees: -sin(-90) = 1 and
    // cos(-90) = 0.
    EXPECT_NEAR(-std::sin(turn), want.x, 1e-4f);
    EXPECT_NEAR(std::cos(turn), want.y, 1e-4f);
    // The finger is lifted so that the next case begins with a fresh touch at the centre and not
    // with a drag left over from this one.
    InputScript lift;
    Up(lift, Next(), start + c.drag);
    Play(lift, 2, player);
  }
}

TEST_F(RunHudTest, ATouchAtTheCentreDoesNotMoveAndReleasingStopsInTheSameFrame) {
  MenuGame& hud = Hud();
  FirstPlayerController& player = WavePlayer();
  UIJoystick& joystick = *hud.UIMoveJoystick;
  InputScript script;
  // Away from the middle of the screen, to show that a touch counts as the joystick's centre
  // wherever it lands.
  const Vec2 start = Centre() + Vec2{-100.f, -200.f};
  Down(script, Next(), start);
  Play(script, 2, player);
  EXPECT_TRUE(joystick.IsTouched());
  EXPECT_EQ(joystick.canvasGroup->alpha(), 1.f) << "shown where the finger landed";
  EXPECT_EQ(Speed(player), 0.f);

  InputScript drag;
  MoveTo(drag, Next(), start + Vec2{60.f, 0.f});
  // One frame only: the drag has to reach the body's velocity in the frame it arrives.
  Play(drag, 1, player);
  EXPECT_GT(Speed(player), 0.f);
  InputScript lift;
  Up(lift, Next(), start + Vec2{60.f, 0.f});
  Play(lift, 1, player);
  EXPECT_EQ(Speed(player), 0.f) << "stopped in the frame of the release";
  EXPECT_EQ(joystick.canvasGroup->alpha(), 0.f);
  // The release also brings the container back from where the finger landed to its resting place.
  EXPECT_EQ(joystick.containerRect->anchoredPosition(), joystick.HomePosition);
}

TEST_F(RunHudTest, BothInvertFlagsMoveThePlayerAgainstTheDrag) {
  MenuGame& hud = Hud();
  FirstPlayerController& player = WavePlayer();
  hud.UIMoveJoystick->invertXOutputValue = hud.UIMoveJoystick->invertYOutputValue = true;
  InputScript script;
  Down(script, Next(), Centre());
  // A 30 by 40 drag is 50 long, so its direction is (0.6, 0.8). At speed 300 that is (180, 240),
  // and the two flags turn it into (-180, -240).
  MoveTo(script, Next(2), Centre() + Vec2{30.f, 40.f});
  Play(script, 3, player);
  const Vec2 v = player.Rigidbody->velocity();
  EXPECT_NEAR(v.x, -180.f, 1e-3f);
  EXPECT_NEAR(v.y, -240.f, 1e-3f);
}

TEST_F(RunHudTest, TheEndOfAWaveReleasesTheJoystickWithAFingerStillDown) {
  MenuGame& hud = Hud();
  FirstPlayerController& player = WavePlayer();
  InputScript script;
  Down(script, Next(), Centre());
  MoveTo(script, Next(2), Centre() + Vec2{50.f, 0.f});
  // The first Play covers three frames, so this fourth-frame move is left for the second Play of
  // the same script, after the new wave has begun.
  MoveTo(script, Next(4), Centre() + Vec2{80.f, 0.f});
  Play(script, 3, player);
  ASSERT_GT(Speed(player), 0.f);
  // No pointer-up was sent, so the joystick has to drop the touch by itself here. If it kept it,
  // the later move would steer the player in the next wave.
  player.CleanUp();
  EXPECT_EQ(hud.UIMoveJoystick->MoveInput, (Vec2{}));
  EXPECT_FALSE(hud.UIMoveJoystick->IsTouched());
  EXPECT_EQ(Speed(player), 0.f);
  // The finger keeps dragging into the next wave: it steers nothing until it is lifted.
  player.Init();
  Play(script, 3, player);
  EXPECT_EQ(Speed(player), 0.f);
}

TEST_F(RunHudTest, ArrowsAndWasdSteerThroughTheSameJoystick) {
  MenuGame& hud = Hud();
  FirstPlayerController& player = WavePlayer();
  struct Case {
    engine::Key a, b;
    Vec2 want;
  };
  // Two keys together still give a total speed of 300, so each axis gets 300 / sqrt(2), about 212.
  // Simply adding the two directions would make diagonals faster, at about 424.
  const float d = 300.f / std::sqrt(2.f);
  const Case cases[] = {
      {engine::Key::Right, engine::Key::None, {300.f, 0.f}},
      {engine::Key::A, engine::Key::None, {-300.f, 0.f}},
      {engine::Key::W, engine::Key::D, {d, d}},
      {engine::Key::Down, engine::Key::Left, {-d, -d}},
  };
  for (const Case& c : cases) {
    InputScript script;
    // Both keys go down in the same frame, and the velocity is checked after that single frame.
    script.Add({Next(), InputScript::Event::Kind::KeyDown, c.a, 0, {}});
    if (c.b != engine::Key::None) script.Add({Next(), InputScript::Event::Kind::KeyDown, c.b, 0, {}});
    Play(script, 1, player);
    EXPECT_NEAR(player.Rigidbody->velocity().x, c.want.x, 1e-3f);
    EXPECT_NEAR(player.Rigidbody->velocity().y, c.want.y, 1e-3f);
    InputScript up;
    // The keys are let go before the next case, since a key still held would bend its direction.
    up.Add({Next(), InputScript::Event::Kind::KeyUp, c.a, 0, {}});
    if (c.b != engine::Key::None) up.Add({Next(), InputScript::Event::Kind::KeyUp, c.b, 0, {}});
    Play(up, 1, player);
    EXPECT_EQ(Speed(player), 0.f) << "keys let go: standing";
  }
  // A finger takes over from the keys while it is down.
  hud.UIMoveJoystick->invertXOutputValue = false;
  InputScript both;
  both.Add({Next(), InputScript::Event::Kind::KeyDown, engine::Key::Left, 0, {}});
  Down(both, Next(), Centre());
  MoveTo(both, Next(2), Centre() + Vec2{0.f, 50.f});
  Play(both, 3, player);
  // Left is still held here. If it were mixed with the upward drag, the upward part would fall to
  // about 212, so the full 300 shows that the finger alone steers.
  EXPECT_NEAR(player.Rigidbody->velocity().y, 300.f, 1e-3f);
}

TEST_F(RunHudTest, TheHintShowsInTheFirstRunOnlyAndGoesAtTheFirstTouch) {
  {
    MenuGame& hud = Hud();
    UIJoystick& joystick = *hud.UIMoveJoystick;
    FirstPlayerController& player = WavePlayer();
    EXPECT_FALSE(joystick.IsHintShown());
    // The key is there before play, with the meaning a missing key has: the first touch in play
    // then only changes its value.
    EXPECT_EQ(engine::Store().GetInt(UIJoystick::kFirstRunKey, -1), 1);
    // Opening the HUD does not show the hint; it waits for a change of match state.
    GameManager::SetMatchState(MatchState::Playing);
    EXPECT_TRUE(joystick.IsHintShown()) << "shown at the first state change";
    EXPECT_EQ(joystick.canvasGroup->alpha(), 1.f);
    EXPECT_EQ(joystick.MoveTip->color().a, 1.f);
    InputScript script;
    Down(script, Next(), Centre());
    Play(script, 2, player);
    EXPECT_TRUE(joystick.MoveTip->text().empty());
    // The default of 1 makes a missing key fail the check, so the touch must really have written
    // the 0.
    EXPECT_EQ(engine::Store().GetInt(UIJoystick::kFirstRunKey, 1), 0);
  }
  // A later run: the key says the hint was seen.
  engine::GameObject* again = engine::UITemplates::Instantiate("MenuGame.prefab");
  ASSERT_NE(again, nullptr);
  Frames(1);
  UIJoystick& joystick = *again->GetComponent<MenuGame>()->UIMoveJoystick;
  // A change of state is what brought the hint up in the first run, so one is raised here too. The
  // 0 stored above has to keep it hidden.
  GameManager::SetMatchState(MatchState::Pause);
  EXPECT_FALSE(joystick.IsHintShown());
  EXPECT_EQ(joystick.canvasGroup->alpha(), 0.f);
}

TEST_F(RunHudTest, TheReadoutsShowHealthAndTheShieldOnlyWhileItHoldsSomething) {
  MenuGame& hud = Hud();
  FirstPlayerController& player = WavePlayer();
  // The player writes to the read-outs only of the bank it was given, so this comes before any
  // damage.
  player.SetPlayerBank(hud);
  ASSERT_NE(hud.PlayerBank->HealthSlider.get(), nullptr);
  ASSERT_NE(hud.PlayerBank->DefValue.get(), nullptr);
  // The object that is shown and hidden is the parent of the number, so the whole read-out goes
  // and not just its text.
  engine::GameObject& shieldReadout = hud.PlayerBank->DefValue->transform().parent()->gameObject();
  EXPECT_FALSE(shieldReadout.activeSelf()) << "hidden at start";
  player.TakeDamage(25, nullptr, false, false, nullptr, 1.f, true);
  // 25 damage leaves 75 of 100 health: the bar, the number and the vignette's multiplier all
  // follow the same share, 0.75.
  EXPECT_FLOAT_EQ(hud.PlayerBank->HealthSlider->fillAmount(), 0.75f);
  EXPECT_EQ(hud.PlayerBank->HealthValue->text(), "75");
  EXPECT_FLOAT_EQ(hud.PlayerBank->DamageVignette->Vignette->GetFloat("_multiplier"), 0.75f);
  // The shield takes the next hit whole: 12.5 - 5 leaves 7.5, shown as 7 because the fraction is
  // cut, and health stays at 75.
  player.CurrentStats.def = 12.5f;
  player.TakeDamage(5, nullptr, false, false, nullptr, 1.f, true);
  EXPECT_TRUE(shieldReadout.activeSelf());
  EXPECT_EQ(hud.PlayerBank->DefValue->text(), "7");
  EXPECT_EQ(hud.PlayerBank->HealthValue->text(), "75");
  // Far more than the shield and the health left together. The number and the bar have to stop at
  // zero, and the used-up shield hides its read-out again.
  player.TakeDamage(500, nullptr, false, false, nullptr, 1.f, true);
  EXPECT_FALSE(shieldReadout.activeSelf());
  EXPECT_EQ(hud.PlayerBank->HealthValue->text(), "0");
  EXPECT_FLOAT_EQ(hud.PlayerBank->HealthSlider->fillAmount(), 0.f);
}

TEST_F(RunHudTest, TheSkillButtonHidesAfterTwoUsesAndShowsTheAdvertBadgeAfterTheFirst) {
  MenuGame& hud = Hud();
  ASSERT_NE(hud.SkillBtn.get(), nullptr);
  ASSERT_NE(hud.ImgSkillAd.get(), nullptr);
  struct Case {
    int uses;
    bool shown, badge;
  };
  // A count of 2 still shows the button, and 3 is the first that hides it. The badge depends on
  // the count being above 0 and keeps its own active flag even when the button is hidden.
  for (const Case c : {Case{0, true, false}, Case{1, true, true}, Case{2, true, true}, Case{3, false, true}}) {
    local->TimeSkillCount = c.uses;
    hud.ShowSkillBtn();
    EXPECT_EQ(hud.SkillBtn->activeSelf(), c.shown) << c.uses;
    EXPECT_EQ(hud.ImgSkillAd->activeSelf(), c.badge) << c.uses;
  }
}

TEST_F(RunHudTest, TheWeaponsOfAWaveAreBuiltOneAFrameAndListedInTheSlots) {
  MenuGame& hud = Hud();
  WeaponCard& gun = Card(101, {{"damage", 3}, {"maxRange", 300}});
  WeaponCard& sword = Card(102, {{"damage", 5}, {"maxRange", 100}}, AttackType::SWEEP);
  // The bag holds plain pointers to these shapes, so they have to live as long as the player
  // builds weapons from them.
  weapons::Shape a(&gun), b(&sword);
  local->BagShapes = {&a, &b};
  FirstPlayerController& player = WavePlayer();
  EXPECT_TRUE(player.CurrentWeapons.empty()) << "one weapon a frame";
  Frames(1);
  EXPECT_EQ(player.CurrentWeapons.size(), 1u);
  Frames(2);
  ASSERT_EQ(player.CurrentWeapons.size(), 2u);
  EXPECT_EQ(player.CurrentWeapons[0]->Card(), &gun);
  EXPECT_EQ(player.CurrentWeapons[1]->DragItem, &b);
  // The HUD has to be given the finished list, with both weapons in bag order, and not the partial
  // list of an earlier frame.
  EXPECT_EQ(hud.ShownWeapons, player.CurrentWeapons);

  // The end of the wave takes them away, one a frame; an empty bag still rebuilds the slots.
  player.CleanUp();
  Frames(3);
  EXPECT_TRUE(player.CurrentWeapons.empty());
  local->BagShapes.clear();
  // A marker entry: the list can only be empty below if the new wave really rebuilt it, even with
  // no weapon to build.
  hud.ShownWeapons = {nullptr};
  player.Init();
  Frames(1);
  EXPECT_TRUE(hud.ShownWeapons.empty());
}

TEST_F(RunHudTest, EachCarriedWeaponButMoneyGetsASlotWithItsTierOutlineAndCooldown) {
  MenuGame& hud = Hud();
  ASSERT_NE(hud.WeaponParent.get(), nullptr);
  WeaponCard& plain = Card(101, {{"damage", 3}, {"maxRange", 300}});
  WeaponCard& rare = Card(102, {{"damage", 5}, {"maxRange", 100}}, AttackType::SWEEP);
  WeaponCard& money = Card(103, {{"damage", 1}, {"maxRange", 100}});
  plain.EquipLevel = 1;
  rare.EquipLevel = 3;
  money.WeaponType = WeaponType::Money;
  // The money weapon sits in the middle, so slot numbers and weapon numbers part after it: slot 1
  // belongs to weapon 2. Pairing them by the same index would fail here.
  weapons::Shape a(&plain), b(&money), c(&rare);
  local->BagShapes = {&a, &b, &c};
  FirstPlayerController& player = WavePlayer();
  Frames(4);
  ASSERT_EQ(player.CurrentWeapons.size(), 3u);
  ASSERT_EQ(hud.WeaponItems.size(), 2u) << "no slot for the money weapon";
  UIGameWeaponItem& first = *hud.WeaponItems[0];
  UIGameWeaponItem& second = *hud.WeaponItems[1];
  EXPECT_EQ(first.Weapon.get(), player.CurrentWeapons[0]);
  EXPECT_EQ(second.Weapon.get(), player.CurrentWeapons[2]);
  EXPECT_TRUE(first.transform().parent() == &hud.WeaponParent->transform());
  EXPECT_LT(first.GetComponent<engine::RectTransform>()->anchoredPosition().x,
            second.GetComponent<engine::RectTransform>()->anchoredPosition().x);
  EXPECT_EQ(first.Outline->color(), (engine::Color{0.f, 0.f, 0.f, 1.f})) << "tier 1: black";
  EXPECT_EQ(second.Outline->color(), GameData::Instance()->GetLevelColor(2, 1.f)) << "tier 3: the colour of tier index 2";

  // The fill runs from full to empty as the weapon reloads.
  WeaponBase& gun = *player.CurrentWeapons[0];
  gun.MaxCooldown = 40.f;
  gun.CurrentCooldown = 30.f;
  // This frame may also run the cooldown down, so the expected fill is worked out from the value
  // read afterwards and not from 30 / 40.
  Frames(1);
  EXPECT_NEAR(first.Cooling->fillAmount(), gun.CurrentCooldown / 40.f, 1e-4f);
  EXPECT_GT(first.Cooling->fillAmount(), 0.f);

  // The next wave's weapons fill the slots again; a slot left over is hidden, and a wave with
  // more weapons shows it again in its place.
  const engine::Ref<UIGameWeaponItem> old(first), spare(second);
  player.CleanUp();
  // Weapons leave one a frame, so the three of this wave need several frames to be gone before the
  // next wave is built.
  Frames(4);
  local->BagShapes = {&c};
  player.Init();
  Frames(3);
  ASSERT_EQ(hud.WeaponItems.size(), 1u);
  EXPECT_EQ(hud.WeaponItems[0]->Weapon.get(), player.CurrentWeapons[0]);
  EXPECT_EQ(hud.WeaponItems[0].get(), old.get()) << "the first slot is filled again";
  EXPECT_EQ(old->Outline->color(), GameData::Instance()->GetLevelColor(2, 1.f)) << "with the new weapon's tier";
  ASSERT_TRUE(spare);
  EXPECT_FALSE(spare->gameObject().activeSelf()) << "the slot left over is hidden";
  // WeaponItems lists only the slots in use, while the hidden one stays a child of the parent,
  // ready to be used again.
  EXPECT_EQ(hud.WeaponParent->transform().childCount(), 2);

  player.CleanUp();
  Frames(4);
  local->BagShapes = {&a, &c};
  player.Init();
  Frames(4);
  ASSERT_EQ(hud.WeaponItems.size(), 2u);
  // The same object as before, now bound to the second weapon of the new wave and placed to the
  // right of the first slot.
  EXPECT_EQ(hud.WeaponItems[1].get(), spare.get());
  EXPECT_TRUE(spare->gameObject().activeSelf());
  EXPECT_EQ(spare->Weapon.get(), player.CurrentWeapons[1]);
  EXPECT_LT(old->GetComponent<engine::RectTransform>()->anchoredPosition().x,
            spare->GetComponent<engine::RectTransform>()->anchoredPosition().x);
  EXPECT_EQ(hud.WeaponParent->transform().childCount(), 2) << "no slot made";
}

TEST_F(RunHudTest, TheSkillsSweepCrossesInHalfASecondOfGameTimeAndStartsAfreshWhenUsedAgain) {
  MenuGame& hud = Hud();
  ASSERT_NE(hud.RectSkillEffect.get(), nullptr);
  engine::RectTransform& band = *hud.RectSkillEffect;
  EXPECT_FALSE(band.gameObject().activeSelf()) << "hidden when the HUD opens";
  hud.StartSkillEffect();
  EXPECT_TRUE(band.gameObject().activeSelf());
  // Set by the call itself, before any frame runs, so the band does not flash at its old place.
  EXPECT_EQ(band.anchoredPosition().y, MenuGame::kSweepFromY);
  // With sixty frames a second the half-second sweep takes 30 frames, so 15 land in the middle of
  // it.
  Frames(15);
  const float midway = band.anchoredPosition().y;
  EXPECT_GT(midway, MenuGame::kSweepFromY);
  EXPECT_LT(midway, MenuGame::kSweepToY);
  hud.StartSkillEffect();
  EXPECT_EQ(band.anchoredPosition().y, MenuGame::kSweepFromY) << "started afresh";
  // 20 frames after the restart are 35 after the first start, past the point where the first sweep
  // would have ended. Had its ending stayed pending, the band would be hidden by now.
  Frames(20);
  EXPECT_TRUE(band.gameObject().activeSelf()) << "the first sweep's end does not hide the second";
  // 32 frames after the restart, just past the 30 the second sweep needs.
  Frames(12);
  EXPECT_FALSE(band.gameObject().activeSelf());
}

}  // namespace
}  // namespace players
