// The floating texts over units: what a hit shows and in which colour, the life of a text (grow and
// rise, shake, shrink back into its pool), the cap on texts in flight, and the pools' reuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/arena/PlayerBody.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Tween.h"
#include "engine/services/Localization.h"
#include "run/FloatingText.h"
#include "run/TipManager.h"
#include "tests/run/RunFixture.h"

namespace {

using engine::Color;
using engine::Vec2;

// Drives a TipManager directly and reads back its texts, pool sizes and count of active tips while
// the run advances frame by frame. The unit types here only override a query, so that a hit can be
// told apart as the local player's, a simulated player's or a monster's. A table test checks the
// pure choice of look first; the fixture tests then follow texts through time. Their waits build
// on each other: a text lives about 1.1 s, so a check often relies on an earlier wait having
// emptied the screen.
class LocalPlayerUnit : public Unit {
  DECLARE_BEHAVIOUR(LocalPlayerUnit)

 public:
  bool IsLocalPlayerController() const override { return true; }
};

class SimulatedPlayerBody : public PlayerBody {
  DECLARE_BEHAVIOUR(SimulatedPlayerBody)

 public:
  bool IsSimulatedPlayer() const override { return true; }
};

class TipManagerTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // Tweens are shared by all tests of the process, so they are reset before the manager exists
    // and again before the run is torn down.
    engine::Tweens::ResetForTests();
    tips = &engine::GameObject::Create("TipManager").AddComponent<TipManager>();
    // The expected heights build on this position: a risen text ends at y = 200 + 60 = 260.
    monster = &Spawn<Unit>("Slime", {100.f, 200.f});
  }
  void TearDown() override {
    engine::Tweens::ResetForTests();
    RunTest::TearDown();
  }
  template <typename T>
  static T& Spawn(const char* name, Vec2 at) {
    // The position is set before the component is added, so code that runs on adding already sees
    // the unit in its place.
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition(at);
    return object.AddComponent<T>();
  }
  // Calls the handler itself instead of hurting the unit, so any damage can be shown, even 0 or
  // 500. The dodge flag fills two neighbouring parameters, and both must agree for a dodge.
  void Hit(Unit& unit, int damage, bool crit = false, bool dodged = false) {
    tips->OnUnitTookDamage(&unit, damage, {1.f, 0.f}, 0.f, crit, dodged, dodged, false, 1.f, DamageRewardKind::NORMAL);
  }
  // The one text of a kind that is showing (scale above zero); null when none or several show.
  const FloatingText* Showing(TipType type) const {
    const FloatingText* found = nullptr;
    for (const FloatingText* text : tips->texts(type)) {
      // An idle text stays in its pool at a scale of exactly zero, so no tolerance is needed. A
      // text begun this very frame may be skipped too, which is why tests let some frames pass
      // before asking.
      if (text->transform().localScale().x == 0.f) continue;
      if (found) return nullptr;
      found = text;
    }
    return found;
  }
  // Adding a half rounds to the nearest frame, so a product just under a whole number loses none:
  // 0.35 s gives 21 frames.
  static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  // Plain pointers that the fixture never deletes; SetUp sets them anew for each test.
  TipManager* tips = nullptr;
  Unit* monster = nullptr;
};

TEST(TipLook, TheKindAndColourOfAHitsTextFollowWhoWasHitAndHow) {
  const Color red = Color::Red(), white = Color::White(), yellow = Color{1.f, 0.92f, 0.016f, 1.f};
  struct Case {
    const char* name;
    bool local, simulated;
    int damage;
    bool crit, dodged;
    TipType type;
    Color color;
    bool minus;
  };
  // Being the local player outranks a critical hit: the text stays red with a minus. A dodge
  // changes the kind only for players; a monster's stays a white damage number.
  const Case cases[] = {
      {"local player hit", true, false, 7, false, false, TipType::Damage, red, true},
      {"local player critical hit", true, false, 7, true, false, TipType::Damage, red, true},
      {"local player, 0 damage", true, false, 0, false, true, TipType::Dodge, white, false},
      {"monster, normal", false, false, 7, false, false, TipType::Damage, white, false},
      {"monster, critical", false, false, 7, true, false, TipType::Damage, yellow, false},
      {"monster, dodged", false, false, 0, false, true, TipType::Damage, white, false},
      {"simulated player, dodged", false, true, 0, false, true, TipType::Dodge, white, false},
      {"simulated player, critical", false, true, 9, true, false, TipType::Damage, yellow, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TipManager::HitLook look = TipManager::LookOfHit(c.local, c.simulated, c.damage, c.crit, c.dodged);
    EXPECT_EQ(look.type, c.type);
    EXPECT_EQ(look.color, c.color);
    EXPECT_EQ(look.minus, c.minus);
  }
}

TEST_F(TipManagerTest, AHitShowsItsNumberOverTheUnitAndDodgesShowTheDodgeText) {
  LocalPlayerUnit& local = Spawn<LocalPlayerUnit>("Player", {0.f, 0.f});
  SimulatedPlayerBody& simulated = Spawn<SimulatedPlayerBody>("Bot", {-50.f, 0.f});
  simulated.FaceRight = false;

  Hit(*monster, 12, true);
  Seconds(0.2f);
  const FloatingText* number = Showing(TipType::Damage);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text(), "12");
  EXPECT_EQ(number->color, Color::Yellow());
  // With the 0.2 s before, 1.2 s have passed, so this number is idle again. Otherwise Showing
  // would find two after the next hit and return null.
  Seconds(1.f);

  Hit(local, 7);
  Seconds(0.2f);
  number = Showing(TipType::Damage);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text(), "-7");
  EXPECT_EQ(number->color, Color::Red());
  Seconds(1.f);

  Hit(local, 0, false, true);
  Hit(*monster, 0, false, true);
  Hit(simulated, 0, false, true);
  Seconds(0.2f);
  const std::vector<const FloatingText*> dodges = tips->texts(TipType::Dodge);
  ASSERT_EQ(dodges.size(), 2u) << "the local player and the simulated player dodged";
  EXPECT_EQ(dodges[0]->align, engine::TextAlign::Left) << "the local player faces right";
  EXPECT_EQ(dodges[1]->align, engine::TextAlign::Right) << "the simulated player faces left";
  EXPECT_EQ(dodges[0]->text(), dodges[1]->text());
  EXPECT_FALSE(dodges[0]->text().empty());
  number = Showing(TipType::Damage);
  ASSERT_NE(number, nullptr) << "a dodged hit on a monster shows its number";
  EXPECT_EQ(number->text(), "0");
  Seconds(1.1f);
  // A language chosen meanwhile gives the next dodge its words.
  engine::Localization& texts = engine::Localization::Main();
  const std::string before = texts.CurrentLanguage();
  texts.AddLanguage("test", {{TipManager::kDodgeKey, "Esquive !"}});
  ASSERT_TRUE(texts.SetCurrentLanguage("test"));
  Hit(local, 0, false, true);
  // Read before any frame runs, so the words must be set when the text starts. Both dodge texts
  // are idle by now and the first is taken, hence index 0.
  EXPECT_EQ(tips->texts(TipType::Dodge).at(0)->text(), "Esquive !");
  texts.SetCurrentLanguage(before);
}

TEST_F(TipManagerTest, ATextRisesShakesAndShrinksBackIntoItsPool) {
  Hit(*monster, 5);
  ASSERT_EQ(tips->activeTips(), 1);
  const FloatingText* text = tips->texts(TipType::Damage).at(0);
  const engine::Transform& t = text->transform();
  Seconds(0.35f);
  EXPECT_FLOAT_EQ(t.localScale().x, 1.f) << "grown";
  EXPECT_NEAR(t.position().y, 260.f, 5.01f) << "60 above the unit, shaking by up to 5";
  // 0.8 s after the hit: the text is smaller but still counts as active until the shrinking ends.
  Seconds(0.45f);
  EXPECT_LT(t.localScale().x, 1.f) << "shrinking after the shake";
  EXPECT_EQ(tips->activeTips(), 1);
  Seconds(0.3f);
  EXPECT_EQ(t.localScale().x, 0.f);
  EXPECT_EQ(tips->activeTips(), 0);
  EXPECT_NEAR(t.position().x, 100.f, 1e-3f) << "the shake ends where it started";
  EXPECT_NEAR(t.position().y, 260.f, 1e-3f);

  Hit(*monster, 6);
  EXPECT_EQ(tips->poolSize(TipType::Damage), 1u) << "the idle text is reused";
  // The pointer taken at the first hit reads the new number, which proves that the same object was
  // used again.
  EXPECT_EQ(text->text(), "6");
}

TEST_F(TipManagerTest, HealsHarvestsGainsAndLevelUpsShowTheirTexts) {
  tips->ShowTip(TipType::Health, 4, {0.f, 0.f}, nullptr);
  tips->ShowTip(TipType::Harvest, 12, {0.f, 100.f}, nullptr);
  tips->ShowTip(TipType::Damage, 3, {0.f, 0.f}, nullptr);
  tips->ShowTip(TipType::Wood, 3, {0.f, 0.f}, nullptr);
  EXPECT_EQ(tips->activeTips(), 2) << "damage and wood are not shown through ShowTip";
  Seconds(0.35f);
  ASSERT_NE(Showing(TipType::Health), nullptr);
  EXPECT_EQ(Showing(TipType::Health)->text(), "+4");
  EXPECT_EQ(Showing(TipType::Health)->color, Color::Green());
  const FloatingText* coin = Showing(TipType::Harvest);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->text(), "+12");
  EXPECT_EQ(coin->color, Color::Green());
  EXPECT_NEAR(coin->transform().position().y, 40.f, 4.01f) << "the harvest falls 60";
  Seconds(1.f);

  // A harvest of nothing loses its plus sign and turns red.
  tips->ShowTip(TipType::Harvest, 0, {0.f, 100.f}, nullptr);
  EXPECT_EQ(tips->texts(TipType::Harvest).at(0)->text(), "0");
  EXPECT_EQ(tips->texts(TipType::Harvest).at(0)->color, Color::Red());
  Seconds(1.1f);

  tips->ShowTipPromote(1.5f, {0.f, 0.f}, nullptr);
  Seconds(0.5f);
  EXPECT_EQ(Showing(TipType::Promote), nullptr) << "gain texts wait 0.6 s";
  Seconds(0.4f);
  ASSERT_NE(Showing(TipType::Promote), nullptr);
  EXPECT_EQ(Showing(TipType::Promote)->text(), "+1.5");
  // The wait comes on top of the text's life, so a gain needs longer to end. One still floating
  // would be counted in the 2 expected below.
  Seconds(1.f);

  // One level-up text object serves every level-up, also a second one while it floats.
  tips->ShowTip(TipType::LevelUp, 0, {0.f, 0.f}, nullptr);
  Seconds(0.1f);
  tips->ShowTip(TipType::LevelUp, 0, {0.f, 0.f}, nullptr);
  // The count follows calls, not objects: two level-ups on one text count as 2, and both are given
  // back by the end.
  EXPECT_EQ(tips->activeTips(), 2);
  EXPECT_EQ(tips->poolSize(TipType::LevelUp), 1u);
  Seconds(1.5f);
  EXPECT_EQ(tips->activeTips(), 0);
}

TEST_F(TipManagerTest, Above100TextsInFlightNewOnesAreDroppedUntilOneFinishes) {
  // No frame passes, so none can finish. The cap is passed by one: with 100 in flight another
  // still shows, with 101 none does.
  for (int i = 0; i < TipManager::kMaxActive + 1; ++i) Hit(*monster, i + 1);
  EXPECT_EQ(tips->activeTips(), 101);
  const size_t made = tips->poolSize(TipType::Damage);
  // Hits, ShowTip and gain texts all share the one cap, and a dropped text must not even create an
  // object.
  Hit(*monster, 500);
  tips->ShowTip(TipType::Health, 3, {}, nullptr);
  tips->ShowTipPromote(2.f, {}, nullptr);
  EXPECT_EQ(tips->activeTips(), 101) << "dropped";
  EXPECT_EQ(tips->poolSize(TipType::Damage), made);
  EXPECT_EQ(tips->poolSize(TipType::Health), 0u);
  Seconds(1.1f);
  EXPECT_EQ(tips->activeTips(), 0);
  Hit(*monster, 500);
  EXPECT_EQ(tips->activeTips(), 1) << "numbers show again";
}

TEST_F(TipManagerTest, ABusyTextIsPassedOverForAnIdleOneAndTextsMadeAheadServeAFullCrowd) {
  Hit(*monster, 1);
  Seconds(0.5f);
  Hit(*monster, 2);
  ASSERT_EQ(tips->poolSize(TipType::Damage), 2u) << "the first still floats";
  // 1.2 s after the first hit but 0.7 s after the second, so just one of the two is idle.
  Seconds(0.7f);
  ASSERT_EQ(tips->activeTips(), 1) << "the first has finished, the second floats on";
  Hit(*monster, 3);
  EXPECT_EQ(tips->poolSize(TipType::Damage), 2u) << "the idle first text is taken, not a new one";
  Seconds(1.1f);

  tips->MakeTextsAhead();
  const size_t made = tips->poolSize(TipType::Damage);
  // The two texts already in the pool count towards this total, which is the most that can float
  // at once.
  EXPECT_EQ(made, static_cast<size_t>(TipManager::kMaxActive) + 1);
  for (int i = 0; i < TipManager::kMaxActive + 1; ++i) Hit(*monster, i + 1);
  EXPECT_EQ(tips->activeTips(), TipManager::kMaxActive + 1);
  EXPECT_EQ(tips->poolSize(TipType::Damage), made) << "as many as can float at once were made ahead";
  Seconds(1.1f);
  EXPECT_EQ(tips->activeTips(), 0);
  // A few heal numbers were made ahead too, and serve a burst of heals.
  ASSERT_EQ(tips->poolSize(TipType::Health), static_cast<size_t>(TipManager::kFewAhead));
  for (int i = 0; i < TipManager::kFewAhead; ++i) tips->ShowTip(TipType::Health, i + 1, {}, nullptr);
  EXPECT_EQ(tips->activeTips(), TipManager::kFewAhead);
  EXPECT_EQ(tips->poolSize(TipType::Health), static_cast<size_t>(TipManager::kFewAhead));
}

TEST_F(TipManagerTest, AfterWarmUpHitsMakeNoNewTextsNorTweenRecords) {
  // A steady fight: a hit every frame, each text living a second, so about 60 float at once.
  const auto fight = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      // Numbers run from 1 to 40 and every seventh hit is critical, so reused texts keep changing
      // both number and colour.
      Hit(*monster, i % 40 + 1, i % 7 == 0);
      Frames(1);
    }
  };
  // 240 frames are 4 s, several lifetimes, so texts finish as fast as new ones start before the
  // sizes are noted.
  fight(240);
  const size_t texts = tips->poolSize(TipType::Damage);
  const int tweenRecords = engine::Tweens::PoolSize();
  const size_t objects = tips->transform().childCount();
  // Ten more seconds bring 600 hits; a single text or tween record made per hit would show up
  // clearly in the sizes below.
  fight(600);
  EXPECT_EQ(tips->poolSize(TipType::Damage), texts);
  EXPECT_EQ(engine::Tweens::PoolSize(), tweenRecords);
  EXPECT_EQ(static_cast<size_t>(tips->transform().childCount()), objects);
  EXPECT_LE(texts, 130u) << "the pool stays near the texts in flight";
}

}  // namespace
