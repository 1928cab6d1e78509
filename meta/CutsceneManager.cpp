/*
 * Plays the two staged scenes around a new player's first fight: an intro that ends by launching
 * that fight and an ending that ends by loading the lobby scene. AddToScene picks the scene from
 * stored flags, and Build makes the actors in code, with a layout asset supplying monsters, weapon
 * cards, lines and burst count. From Begin on, the steps form a chain in which each starts the
 * next by a direct call, a timer, a finished tween or, once in the intro, a weapon's coroutine.
 * The steps share the view corners, which must be computed again after a zoom, and the weapon
 * list, whose indexes decide when the intro goes on and what is thrown.
 */
#include "meta/CutsceneManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "combat/units/PlayerRunData.h"
#include "data/CharacterCard.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/NewPlayerSetup.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/motion/Timer.h"
#include "engine/motion/Tween.h"
#include "engine/render/Screen.h"
#include "engine/services/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "framework/MatchSettings.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "combat/units/PlayerEntry.h"
#include "run/PlayerManager.h"
#include "run/RunLaunch.h"
#include "run/UIArea.h"

namespace {

using json = nlohmann::json;
using engine::Color;
using engine::Vec2;

constexpr Color kSky{0.09f, 0.12f, 0.20f, 1.f};
constexpr Color kGround{0.16f, 0.20f, 0.16f, 1.f};
constexpr Color kPlayerBody{0.30f, 0.62f, 0.95f, 1.f};
constexpr Color kPlayerHead{0.96f, 0.82f, 0.66f, 1.f};
constexpr Color kBossBody{0.72f, 0.16f, 0.18f, 1.f};
constexpr Color kMonsterBody{0.55f, 0.30f, 0.75f, 1.f};
constexpr Color kFlash{1.f, 0.9f, 0.3f, 1.f};
constexpr Color kBubble{0.95f, 0.95f, 0.92f, 1.f};
constexpr Color kBubbleText{0.08f, 0.08f, 0.1f, 1.f};
constexpr Color kCloud{0.78f, 0.84f, 0.95f, 1.f};
// Black with zero alpha: it draws nothing on plain containers, and a fade from it to opaque black
// changes the alpha alone, with no tint on the way.
constexpr Color kClearBlack{0.f, 0.f, 0.f, 0.f};
// The level whose colour each finished weapon's outline takes, whatever its card; the square
// inside shows the card's own level.
constexpr int kOutlineTier = 3;
// Radius of the weapon circle around (0, 40) on the rig, which is also where the body's block is
// centred.
constexpr float kWeaponRing = 115.f;

// Anchored to the parent's centre, so `at` is an offset from there. A zero size with kClearBlack
// makes a pure container. Raycasts are off, so the actors take no touches themselves and Blocker
// is the one that does.
engine::RectTransform& Block(engine::Transform& parent, const char* name, Vec2 at, Vec2 size, Color colour) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(at);
  engine::UIImage& image = rt.gameObject().AddComponent<engine::UIImage>();
  image.SetColor(colour);
  image.SetRaycastTarget(false);
  return rt;
}

engine::UIImage& Cover(engine::Transform& parent, const char* name, Color colour) {
  engine::UIImage& image = ui::Area(parent, name, {0.f, 0.f}, {1.f, 1.f}).gameObject().AddComponent<engine::UIImage>();
  image.SetColor(colour);
  image.SetRaycastTarget(false);
  return image;
}

// Reads an [x, y] pair. A value that is no array, has fewer than two entries or holds a non-number
// throws inside get and yields the fallback; callers pass an empty array for a missing key to get
// the same result.
Vec2 Point(const json& j, Vec2 fallback) {
  try {
    const auto p = j.get<std::array<float, 2>>();
    return {p[0], p[1]};
  } catch (const json::exception&) {
    return fallback;
  }
}

// Gives an empty string for a missing or non-string entry, which the bubble then shows as blank
// text, so the number of bubbles does not depend on the layout.
std::string Term(const json& list, size_t i) {
  if (!list.is_array() || i >= list.size() || !list[i].is_string()) return {};
  return list[i].get<std::string>();
}

// The first `count` characters of a UTF-8 line.
std::string Prefix(const std::string& line, size_t count) {
  // `at` counts bytes and `n` counts characters. For "aéb", stored in 4 bytes, a count of 2 stops
  // at byte 3, after both bytes of the é; cutting by bytes would leave half a character.
  size_t at = 0;
  for (size_t n = 0; at < line.size() && n < count; ++n) {
    ++at;
    while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0u) == 0x80u) ++at;
  }
  return line.substr(0, at);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), one for each character: "aé"
// has 3 bytes and gives 2. Must count as Prefix does, since TypeOut passes a share of this total
// to it.
size_t Characters(const std::string& line) {
  return static_cast<size_t>(
      std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
}

// Zero when the object is gone, so a tween's getter can still be called after its target is
// destroyed.
Vec2 Anchored(const engine::Ref<engine::RectTransform>& rt) { return rt ? rt->anchoredPosition() : Vec2{}; }

}  // namespace

// The ending needs both flags: StartFirstFight sets FirstEnterCutscene to 1 once the fight has
// launched, and Ending1 sets FirstFightOver to 1. So it shows after a launched fight and not again
// once it has begun.
CutsceneManager::Showing CutsceneManager::ShowingNow() {
  if (IsFirstEnterGame()) return Showing::Intro;
  if (FirstEnterCutscene.Get() == 1 && FirstFightOver.Get() == 0) return Showing::Ending;
  return Showing::None;
}

CutsceneManager* CutsceneManager::AddToScene(engine::Scene&) {
  engine::RectTransform& root = engine::RectTransform::Create("Cutscene");
  engine::Canvas& canvas = root.gameObject().AddComponent<engine::Canvas>();
  canvas.SetSortingOrder(kCanvasOrder);
  canvas.PlaceOnScreen();
  CutsceneManager& manager = root.gameObject().AddComponent<CutsceneManager>();
  manager.showing = ShowingNow();
  // The manager is returned even with nothing to show; no actors are built then, and Start leaves
  // it idle.
  if (manager.showing == Showing::None) return &manager;
  json layout = json::object();
  if (const auto text = engine::Assets::LoadDataAsset(kLayoutAsset)) {
    // Parsed without exceptions and with comments allowed. A syntax error gives a discarded value,
    // which is not an object either and takes the same fallback. Build calls value() on the
    // layout, which throws on a non-object, so an object must always be passed on.
    layout = json::parse(*text, nullptr, false, true);
    if (!layout.is_object()) {
      engine::log::Error("cutscene: {}.json is not a JSON object; the built-in layout is used", kLayoutAsset);
      layout = json::object();
    }
  } else {
    engine::log::Error("cutscene: {}.json is missing; the built-in layout is used", kLayoutAsset);
  }
  manager.Build(layout);
  return &manager;
}

void CutsceneManager::Build(const json& layout) {
  engine::Transform& root = transform();
  // Touches stop here while the cutscene plays.
  engine::UIImage& blocker = Cover(root, "Blocker", kSky);
  blocker.SetRaycastTarget(true);

  engine::RectTransform& stage = ui::Area(root, "Stage", {0.f, 0.f}, {1.f, 1.f});
  Stage = &stage;
  BlackBG = &Cover(stage.transform(), "BlackBG", kClearBlack);
  Block(stage.transform(), "Ground", {0.f, -185.f}, {2400.f, 260.f}, kGround);

  engine::RectTransform& fall = Block(stage.transform(), "FallImage", {0.f, 0.f}, {2400.f, 7800.f}, kSky);
  // Spreads the clouds over the tall sky without random numbers: cloud 3 gets x = 591 % 560 - 280
  // = -249 and y = 570 - 3800 = -3230. The last one, at y 3610, still lies within the sky's half
  // height of 3900.
  for (int i = 0; i < 40; ++i)
    Block(fall.transform(), "Cloud", {static_cast<float>((i * 197) % 560 - 280), static_cast<float>(i * 190 - 3800)},
          {180.f, 48.f}, kCloud);
  fall.gameObject().SetActive(false);
  FallImage = &fall;

  engine::UIImage& redLine = *Block(stage.transform(), "RedLine", {0.f, -55.f}, {2400.f, 6.f}, Color{0.85f, 0.1f, 0.1f, 1.f})
                                  .gameObject()
                                  .GetComponent<engine::UIImage>();
  RedLine = &redLine;

  // The boss and its monsters, at the right.
  engine::RectTransform& bossParent = Block(stage.transform(), "BossParent", {0.f, 0.f}, {0.f, 0.f}, kClearBlack);
  BossParent = &bossParent;
  engine::RectTransform& boss = Block(bossParent.transform(), "Monster_10", {0.f, 90.f}, {170.f, 220.f}, kBossBody);
  Block(boss.transform(), "Eye", {-35.f, 50.f}, {30.f, 30.f}, kFlash);
  Block(boss.transform(), "Eye", {35.f, 50.f}, {30.f, 30.f}, kFlash);
  Block(boss.transform(), "Muzzle", {-100.f, 0.f}, {40.f, 40.f}, kFlash).gameObject().SetActive(false);
  Boss = &boss;
  const json monsters = layout.value("Monsters", json::array());
  // value() returns whatever type the key holds, so a "Monsters" entry that is not an array counts
  // as zero monsters.
  for (size_t i = 0; i < (monsters.is_array() ? monsters.size() : 0u); ++i) {
    const json& m = monsters[i];
    if (!m.is_object() || !m.contains("name") || !m["name"].is_string()) {
      engine::log::Error("cutscene layout: monster {} has no skeleton name; dropped", i);
      continue;
    }
    // Without a usable position the monsters line up to the left by their layout index: the first
    // at x -40, the second at -80. A dropped entry leaves its gap.
    const Vec2 at = Point(m.value("at", json::array()), {-40.f * static_cast<float>(i + 1), -60.f});
    engine::RectTransform& monster = Block(bossParent.transform(), "Monster", at, {64.f, 64.f}, kMonsterBody);
    Block(monster.transform(), "Muzzle", {-44.f, 0.f}, {20.f, 20.f}, kFlash).gameObject().SetActive(false);
    Monsters.emplace_back(&monster);
    MonsterNames.push_back(m["name"].get<std::string>());
  }

  // The character on its rig, with the weapons around it.
  engine::RectTransform& rig = Block(stage.transform(), "PlayerRig", {0.f, 0.f}, {0.f, 0.f}, kClearBlack);
  Rig = &rig;
  engine::RectTransform& player = Block(rig.transform(), "Character_001", {0.f, 40.f}, {80.f, 140.f}, kPlayerBody);
  Block(player.transform(), "Head", {0.f, 95.f}, {64.f, 56.f}, kPlayerHead);
  Player = &player;
  const json weapons = layout.value("Weapons", json::array());
  // Only reported: the loop below still makes kWeaponCount weapons, because later steps address
  // them by fixed index.
  if (!weapons.is_array() || weapons.size() != static_cast<size_t>(kWeaponCount))
    engine::log::Error("cutscene layout: \"Weapons\" needs {} card indexes; missing ones show card 0", kWeaponCount);
  const GameData* db = GameData::Instance();
  for (int i = 0; i < kWeaponCount; ++i) {
    Weapon w;
    const size_t at = static_cast<size_t>(i);
    if (weapons.is_array() && at < weapons.size() && weapons[at].is_number_integer()) w.ID = weapons[at].get<int>();
    // After this check the ID is never negative, which StartFirstFight relies on when it casts it
    // to an index. Index 0 itself may still name no card, so the card is tested again below.
    if (!db || w.ID < 0 || static_cast<size_t>(w.ID) >= db->AllWeapon.size() || !db->AllWeapon[static_cast<size_t>(w.ID)]) {
      engine::log::Error("cutscene layout: weapon {} names card index {}, which is not a weapon; index 0 is used", i, w.ID);
      w.ID = 0;
    }
    // Steps of 60 degrees from the top, so six weapons close the ring. Weapon 0 sits at (0, 155),
    // weapon 1 at 150 degrees, about (-100, 97.5).
    const float angle = (90.f + 60.f * static_cast<float>(i)) * 3.14159265f / 180.f;
    engine::RectTransform& outline =
        Block(rig.transform(), "Weapon", {std::cos(angle) * kWeaponRing, 40.f + std::sin(angle) * kWeaponRing},
              {58.f, 58.f}, kClearBlack);
    w.Outline = outline.gameObject().GetComponent<engine::UIImage>();
    const WeaponCard* card = db && static_cast<size_t>(w.ID) < db->AllWeapon.size() ? db->AllWeapon[static_cast<size_t>(w.ID)] : nullptr;
    const Color tierColour = db && card ? db->GetLevelColor(card->Level(), 1.f) : Color{0.7f, 0.7f, 0.7f, 1.f};
    Block(outline.transform(), "Sprite", {0.f, 0.f}, {46.f, 46.f}, tierColour);
    outline.gameObject().SetActive(false);
    // Sprite refers to the outer block, not to the child of that name, so showing, scaling or
    // throwing it moves outline and square together.
    w.Sprite = &outline;
    Weapons.push_back(std::move(w));
  }

  // The bubbles.
  const auto bubble = [&](const char* name, Vec2 at, const std::string& term) {
    Dialogue d;
    engine::RectTransform& box = Block(stage.transform(), name, at, {330.f, 130.f}, kBubble);
    engine::Text& text = ui::Area(box.transform(), "Text", {0.05f, 0.08f}, {0.95f, 0.92f}).gameObject().AddComponent<engine::Text>();
    text.SetFontSize(24.f);
    text.SetColor(kBubbleText);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    // The full line is kept beside the text because TypeOut blanks the text and builds it up again
    // from this copy. A bubble opened by Show alone displays the text set here at once.
    d.line = term.empty() ? std::string() : GameUtils::Localize(term);
    text.SetText(d.line);
    d.text = &text;
    d.Object = &box.gameObject();
    box.gameObject().SetActive(false);
    return d;
  };
  const json playerLines = layout.value("PlayerDialogues", json::array());
  const json bossLines = layout.value("BossDialogues", json::array());
  for (size_t i = 0; i < 2; ++i) PlayerDialogues.push_back(bubble("PlayerBubble", {-120.f, 260.f}, Term(playerLines, i)));
  for (size_t i = 0; i < 3; ++i) BossDialogues.push_back(bubble("BossBubble", {110.f, 380.f}, Term(bossLines, i)));

  // Bursts are played by the swing counter, so their indexes follow the swings; a negative number
  // counts as none.
  const int particles = std::max(0, layout.value("Particles", kWeaponCount - 1));
  for (int i = 0; i < particles; ++i) {
    engine::RectTransform& burst = Block(rig.transform(), "Particle", {0.f, 40.f}, {120.f, 120.f}, Color{1.f, 0.7f, 0.2f, 0.8f});
    burst.gameObject().SetActive(false);
    ParticleSystems.emplace_back(&burst.gameObject());
  }

  Transition = &Cover(root, "Transition", kClearBlack);
}

// started_ keeps a second Start from running the chain twice over the same actors.
void CutsceneManager::Start() {
  if (showing != Showing::None && !started_) Begin();
}

// The view's corners in stage units, with the origin at the centre. At half the base camera size
// the scale is 2, so a screen 1000 wide spans x -250 to 250. Uses the current CameraSize, so call
// it after SetCamera.
void CutsceneManager::ComputeCorners() {
  const float scale = kBaseCameraSize / CameraSize;
  const float halfW = engine::Screen::width() * 0.5f / scale, halfH = engine::Screen::height() * 0.5f / scale;
  lowerLeft_ = {-halfW, -halfH};
  upperRight_ = {halfW, halfH};
}

// Zooms by scaling the stage: a smaller size enlarges it. The size divides, so it must not be
// zero. The corners are left as they were until ComputeCorners runs.
void CutsceneManager::SetCamera(float size) {
  CameraSize = size;
  const float scale = kBaseCameraSize / size;
  if (Stage) Stage->transform().SetLocalScale({scale, scale});
}

// Runs a step after a delay. The Ref is tested when the timer fires, so the step is skipped if the
// manager is gone by then.
void CutsceneManager::After(float seconds, void (CutsceneManager::*next)()) {
  engine::Ref<CutsceneManager> self(this);
  engine::Timers::Register(seconds, [self, next] {
    if (self) (self.get()->*next)();
  }, nullptr, false, false, this);
}

// Ignores an index outside the list, so steps can hide a bubble without checking that it exists.
void CutsceneManager::Show(std::vector<Dialogue>& list, int index, bool shown) {
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)].Object) return;
  list[static_cast<size_t>(index)].Object->SetActive(shown);
}

// Opens the bubble and types its line over kTypeSeconds whatever its length: with 20 characters,
// half the time shows 10. An empty line takes just as long. `next` is called without a test and
// must not be null.
void CutsceneManager::TypeOut(Dialogue& dialogue, void (CutsceneManager::*next)()) {
  if (dialogue.Object) dialogue.Object->SetActive(true);
  // Text and line are copied because the tween's callbacks run long after this call has returned.
  engine::Ref<engine::Text> text = dialogue.text;
  const std::string line = dialogue.line;
  const size_t total = Characters(line);
  if (text) text->SetText("");
  engine::Ref<CutsceneManager> self(this);
  auto typed = std::make_shared<float>(0.f);
  engine::Tweens::To([typed] { return *typed; },
                     [typed, text, line, total](float v) {
                       *typed = v;
                       if (text) text->SetText(Prefix(line, static_cast<size_t>(std::floor(v * static_cast<float>(total)))));
                     },
                     1.f, kTypeSeconds, this)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self, text, line, next] {
        if (text) text->SetText(line);
        if (self) (self.get()->*next)();
      });
}

// Starts from wherever the rig stands when the tween first reads it. Unlike in TypeOut, `next` may
// be null, for a move that nothing waits for.
void CutsceneManager::MoveRig(Vec2 to, float seconds, void (CutsceneManager::*next)()) {
  engine::Ref<engine::RectTransform> rig = Rig;
  engine::Ref<CutsceneManager> self(this);
  auto tween = engine::Tweens::To([rig] { return Anchored(rig); },
                                  [rig](Vec2 p) {
                                    if (rig) rig->SetAnchoredPosition(p);
                                  },
                                  to, seconds, this);
  if (next)
    tween.OnComplete([self, next] {
      if (self) (self.get()->*next)();
    });
}

// Stores the name and shows the muzzle flashes for "Shoot" only; any other name hides them.
void CutsceneManager::PlayAll(const char* animation) {
  MonsterAnimation = animation;
  for (auto& monster : Monsters)
    if (monster)
      if (engine::Transform* muzzle = monster->transform().Find("Muzzle"))
        muzzle->gameObject().SetActive(MonsterAnimation == "Shoot");
}

void CutsceneManager::Begin() {
  started_ = true;
  intro = IsFirstEnterGame();
  PlayerAnimation = "Idle";
  BossAnimation = "Idle";
  // The monsters are only there for the intro.
  for (auto& monster : Monsters)
    if (monster) monster->gameObject().SetActive(intro);
  if (intro) PlayAll("Idle");
  // Must come before the placements below, which are all measured from the corners.
  ComputeCorners();
  if (!intro) {
    // The ending opens with the character already where Intro1 walks it to, and with its weapons
    // out: without animation the routine finishes each one immediately.
    if (Rig) Rig->SetAnchoredPosition({lowerLeft_.x + 150.f, 0.f});
    for (int i = 0; i < static_cast<int>(Weapons.size()); ++i) StartRoutine(WeaponRoutine(i, false));
  } else if (Rig) {
    // Beyond the left edge, out of view, so that Intro1 can walk it in.
    Rig->SetAnchoredPosition({lowerLeft_.x - 120.f, 0.f});
  }
  if (BossParent) BossParent->SetAnchoredPosition({upperRight_.x - 90.f, -30.f});
  After(1.f, intro ? &CutsceneManager::Intro1 : &CutsceneManager::Ending1);
}

engine::Routine CutsceneManager::WeaponRoutine(int index, bool animate) {
  if (index < 0 || static_cast<size_t>(index) >= Weapons.size()) co_return;
  if (animate) {
    // Staggers the weapons: index 0 starts at once, index 5 half a second later.
    co_await engine::WaitForSeconds{0.1f * static_cast<float>(index)};
    Weapon& w = Weapons[static_cast<size_t>(index)];
    w.AnimatorValue = 4;
    if (w.Sprite) {
      w.Sprite->gameObject().SetActive(true);
      engine::Transform& t = w.Sprite->transform();
      t.SetLocalScale({0.f, 0.f});
      engine::Tweens::Scale(t, 1.f, 0.4f).SetEase(engine::Ease::OutBack);
    }
    co_await engine::WaitForSeconds{kShowWeaponSeconds};
  }
  FinishWeapon(index);
  // The weapon at index 5 starts last and carries the intro on. This is the only call of Intro4,
  // so the intro needs six weapons; a seventh would start that step twice.
  if (intro && index > 4) Intro4();
}

// The resting state for both the animated and the immediate path. The index is not checked here;
// WeaponRoutine has done that.
void CutsceneManager::FinishWeapon(int index) {
  Weapon& w = Weapons[static_cast<size_t>(index)];
  w.AnimatorValue = 0;
  w.Shown = true;
  const GameData* db = GameData::Instance();
  if (w.Outline) w.Outline->SetColor(db ? db->GetLevelColor(kOutlineTier, 1.f) : Color::White());
  if (w.Sprite) {
    w.Sprite->gameObject().SetActive(true);
    w.Sprite->transform().SetLocalScale({1.f, 1.f});
  }
}

// --- the intro ---

void CutsceneManager::Intro1() {
  PlayerAnimation = "Walk2";
  MoveRig({lowerLeft_.x + 150.f, 0.f}, 0.5f, &CutsceneManager::Intro1Arrived);
}

void CutsceneManager::Intro1Arrived() {
  PlayerAnimation = "Idle";
  // This bubble appears with its whole line at once, without typing.
  Show(BossDialogues, 0, true);
  After(0.5f, &CutsceneManager::Intro2);
}

void CutsceneManager::Intro2() {
  if (PlayerDialogues.empty()) return Intro3();
  TypeOut(PlayerDialogues[0], &CutsceneManager::Intro2Typed);
}

void CutsceneManager::Intro2Typed() { After(1.f, &CutsceneManager::Intro3); }

void CutsceneManager::Intro3() {
  Show(PlayerDialogues, 0, false);
  // Nothing is scheduled after this loop; the last weapon's routine calls the next step.
  for (int i = 0; i < static_cast<int>(Weapons.size()); ++i) StartRoutine(WeaponRoutine(i, true));
}

void CutsceneManager::Intro4() {
  Show(PlayerDialogues, 0, false);
  Show(BossDialogues, 0, false);
  if (BossDialogues.size() < 2) return Intro5();
  TypeOut(BossDialogues[1], &CutsceneManager::Intro4Typed);
}

void CutsceneManager::Intro4Typed() { After(1.f, &CutsceneManager::Intro5); }

void CutsceneManager::Intro5() {
  Show(BossDialogues, 1, false);
  PlayAll("Shoot");
  After(1.f, &CutsceneManager::FightNow);
}

// After takes a step that returns nothing, so this wraps StartFirstFight and drops its result.
void CutsceneManager::FightNow() { StartFirstFight(); }

// Sets up the player's run with the first difficulty, the fixed character and the stored gear,
// then enters it. Returns false when the fight has already started or cannot start; the flags are
// set only at the end, so a failed attempt can be repeated.
bool CutsceneManager::StartFirstFight() {
  if (FightStarted) return false;
  SaveManager* saves = SaveManager::Instance();
  LocalPrefs& prefs = LocalPrefs::Instance();
  // The lobby's first entry sets a new player up; when that could not be stored, it is done here.
  if (!prefs.IsNewPlayer()) NewPlayerSetup::Run();
  PlayerManager::InitMyPlayer();
  MatchSettings::Set(GameMode::Single, false, false);
  PlayerEntry* me = PlayerManager::GetMyPlayer();
  const GameData* db = GameData::Instance();
  CharacterCard* character = RunLaunch::FindCharacter(kCharacterNumber);
  if (!me || !me->RunData || !db || !character || db->AllDifficulty.empty() || !db->AllDifficulty.front() ||
      Weapons.empty()) {
    engine::log::Error("cutscene: the first fight cannot start (no player, character {} or difficulty)", kCharacterNumber);
    return false;
  }
  PlayerRunData& run = *me->RunData;
  run.ResetRun(false);
  run.ClearAll();
  run.SetDifficulty(db->AllDifficulty.front());
  me->Character = character;
  run.SetCharacter(character);
  if (saves)
    for (EquipType slot : {EquipType::Head, EquipType::Body, EquipType::Legs, EquipType::Ring, EquipType::Arm})
      if (auto piece = saves->GetEquipData(character->CardNumber, slot)) run.AddEquip(piece);
  // The weapon at the top of the ring is the one carried into the fight; the check above made sure
  // the list is not empty.
  const size_t weaponIndex = static_cast<size_t>(Weapons.front().ID);
  WeaponCard* card = weaponIndex < db->AllWeapon.size() ? db->AllWeapon[weaponIndex] : nullptr;
  if (card && saves) run.EquipWeapon(saves->DropEquip(*card), true);
  else engine::log::Error("cutscene: weapon index {} names no weapon; the first fight starts without it", weaponIndex);
  // One copy: further copies would have no place in the backpack, which rebuilds the run's
  // weapons from the shapes placed in it at the first shop.
  std::string error;
  if (!RunLaunch::Enter(error)) {
    engine::log::Error("cutscene: {}; the first fight does not start", error);
    return false;
  }
  FightStarted = true;
  // ShowingNow answers Ending by this flag, so it must be set only after Enter has succeeded.
  FirstEnterCutscene.Set(1);
  return true;
}

// --- the ending ---

void CutsceneManager::Ending1() {
  // Set at the beginning, so an ending that is broken off is not shown again.
  FirstFightOver.Set(1);
  After(0.5f, &CutsceneManager::Ending2);
}

void CutsceneManager::Ending2() {
  if (PlayerDialogues.size() < 2) return Ending3();
  TypeOut(PlayerDialogues[1], &CutsceneManager::Ending3);
}

void CutsceneManager::Ending3() {
  Show(PlayerDialogues, 1, false);
  if (BossDialogues.size() < 3) return Ending4();
  TypeOut(BossDialogues[2], &CutsceneManager::Ending3Done);
}

void CutsceneManager::Ending3Done() { After(1.f, &CutsceneManager::Ending4); }

void CutsceneManager::Ending4() {
  Show(BossDialogues, 2, false);
  SetCamera(900.f);
  BossAnimation = "Shoot";
  if (Boss)
    if (engine::Transform* muzzle = Boss->transform().Find("Muzzle")) muzzle->gameObject().SetActive(true);
  const float d = kShootSeconds;
  if (BlackBG) {
    engine::Ref<engine::UIImage> bg = BlackBG;
    engine::Tweens::To([bg] { return bg ? bg->color() : Color{}; },
                       [bg](Color c) {
                         if (bg) bg->SetColor(c);
                       },
                       Color{0.f, 0.f, 0.f, 1.f}, d * 0.5f, this);
  }
  bossHit_ = false;
  engine::Ref<CutsceneManager> self(this);
  // The work is done in the update callback, with no completion step. The camera closes in until r
  // is 0.5 and then holds: r = 0.25 takes 50 off the base size, and from 0.5 on it is 100.
  engine::Timers::Register(d, nullptr, [self](float r) {
    if (!self) return;
    self->SetCamera(kBaseCameraSize - std::min(200.f * r, 100.f));
    // The update keeps coming after 0.65, so bossHit_ lets Ending5 start just once. The zoom has
    // stopped by then, and the corners computed there stay right.
    if (r > 0.65f && !self->bossHit_) {
      self->bossHit_ = true;
      self->Ending5();
      if (self->RedLine) self->RedLine->SetColor(Color::White());
    }
  }, false, false, this);
}

void CutsceneManager::Ending5() {
  ComputeCorners();
  // The middle point of the later swings. The corners are symmetric, so this comes to (0, 100).
  path_[0] = {(lowerLeft_.x + upperRight_.x) / 2.f, (lowerLeft_.y + upperRight_.y) / 2.f + 100.f};
  // Knocks the character out past the left edge. The move takes 0.65 s and the fade below 1 s, so
  // it is over before Ending6 places the rig anew.
  MoveRig({lowerLeft_.x - 150.f, upperRight_.y * 0.65f}, 0.65f, nullptr);
  if (!Transition) return Ending6();
  engine::Ref<engine::UIImage> fade = Transition;
  engine::Ref<CutsceneManager> self(this);
  engine::Tweens::To([fade] { return fade ? fade->color() : Color{}; },
                     [fade](Color c) {
                       if (fade) fade->SetColor(c);
                     },
                     Color{0.f, 0.f, 0.f, 1.f}, 1.f, this)
      .SetEase(engine::Ease::InCubic)
      .OnComplete([self] {
        if (self) self->Ending6();
      });
}

// Swaps the scenery while the screen is fully black, then fades back in; the same swap after the
// fade would be seen.
void CutsceneManager::Ending6() {
  if (Boss) Boss->gameObject().SetActive(false);
  if (FallImage) FallImage->gameObject().SetActive(true);
  if (Rig) Rig->SetAnchoredPosition({lowerLeft_.x - 150.f, 0.f});
  if (!Transition) return Ending7();
  engine::Ref<engine::UIImage> fade = Transition;
  engine::Ref<CutsceneManager> self(this);
  engine::Tweens::To([fade] { return fade ? fade->color() : Color{}; },
                     [fade](Color c) {
                       if (fade) fade->SetColor(c);
                     },
                     kClearBlack, 1.f, this)
      .OnComplete([self] {
        if (self) self->Ending7();
      });
}

void CutsceneManager::Ending7() {
  if (FallImage) {
    engine::Ref<engine::RectTransform> sky = FallImage;
    // Moving the sky up makes the character seem to fall. Its 10 s outlast the five rig moves of
    // 0.9 s each, so the sky is still moving when the lobby is loaded.
    engine::Tweens::To([sky] { return Anchored(sky).y; },
                       [sky](float y) {
                         if (sky) sky->SetAnchoredPosition({Anchored(sky).x, y});
                       },
                       6700.f, 10.f, this)
        .SetEase(engine::Ease::Linear);
  }
  PlayerAnimation = "Fall";
  Swing();
}

// Swings the rig to alternate sides and, through Swung, calls itself again when each swing is
// done. With the counter starting at 0, calls one to four swing and the fifth throws the last
// weapons and leaves.
void CutsceneManager::Swing() {
  ++ThrowCounter;
  if (ThrowCounter < 5) {
    const bool wasRight = side_;
    side_ = !side_;
    path_[1] = !wasRight ? Vec2{upperRight_.x, 0.f} : Vec2{lowerLeft_.x, 0.f};
    engine::Ref<engine::RectTransform> rig = Rig;
    engine::Ref<CutsceneManager> self(this);
    const Vec2 from = Anchored(rig);
    // Copied, because the next swing overwrites path_[1].
    const std::vector<Vec2> path = path_;
    auto progress = std::make_shared<float>(0.f);
    // Through the middle point to the side, eased in and out.
    engine::Tweens::To([progress] { return *progress; },
                       [progress, rig, from, path](float t) {
                         *progress = t;
                         if (!rig) return;
                         // The first half of t runs from the start to the middle point, the second
                         // from there to the side. At t = 0.75, u is 0.5: halfway between the
                         // middle and the side.
                         const Vec2 a = t < 0.5f ? from : path[0], b = t < 0.5f ? path[0] : path[1];
                         const float u = t < 0.5f ? t * 2.f : (t - 0.5f) * 2.f;
                         rig->SetAnchoredPosition({a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u});
                       },
                       1.f, 0.9f, this)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([self] {
          if (self) self->Swung();
        });
    return;
  }
  // Swung has thrown weapons 1 to 4, so these two empty the ring of six.
  ThrowWeapon(0);
  ThrowWeapon(5);
  MoveRig({0.f, 0.f}, 0.9f, &CutsceneManager::LoadLobby);
}

void CutsceneManager::Swung() {
  if (Rig) {
    // Mirrors the rig so that it faces the other way for the swing back.
    const Vec2 s = Rig->transform().localScale();
    Rig->transform().SetLocalScale({-s.x, s.y});
  }
  ThrowWeapon(ThrowCounter);
  PlayParticle(ThrowCounter);
  Swing();
}

void CutsceneManager::ThrowWeapon(int index) {
  if (index < 0 || static_cast<size_t>(index) >= Weapons.size()) {
    engine::log::Warn("cutscene: weapon {} is not one of the {} weapons; nothing thrown", index, Weapons.size());
    return;
  }
  Weapon& w = Weapons[static_cast<size_t>(index)];
  if (w.Thrown) return;
  w.Thrown = true;
  w.AnimatorValue = 4;
  if (!w.Sprite || !Stage) return;
  // Moved from the rig to the stage, so later swings and mirroring no longer carry it. This comes
  // before the tween, whose start and target are both in stage coordinates.
  w.Sprite->transform().SetParent(&Stage->transform(), true);
  engine::Ref<engine::RectTransform> sprite = w.Sprite;
  // The view's top edge is half the screen height divided by the scale, so at base zoom or closer
  // a full height lies well above it and the weapon leaves the screen.
  const Vec2 to{engine::Random::Global().Range(lowerLeft_.x, upperRight_.x), engine::Screen::height()};
  engine::Tweens::To([sprite] { return Anchored(sprite); },
                     [sprite](Vec2 p) {
                       if (sprite) sprite->SetAnchoredPosition(p);
                     },
                     to, 2.f, this);
}

void CutsceneManager::PlayParticle(int index) {
  if (index < 0 || static_cast<size_t>(index) >= ParticleSystems.size() || !ParticleSystems[static_cast<size_t>(index)]) {
    engine::log::Warn("cutscene: no particle effect {} (the layout has {}); none played", index, ParticleSystems.size());
    return;
  }
  engine::GameObject& burst = *ParticleSystems[static_cast<size_t>(index)];
  burst.SetActive(true);
  engine::Transform& t = burst.transform();
  // Set back to small each time, as an earlier play leaves the burst at 1.5.
  t.SetLocalScale({0.2f, 0.2f});
  engine::Ref<engine::GameObject> weak(&burst);
  engine::Tweens::Scale(t, 1.5f, 0.5f).OnComplete([weak] {
    if (weak) weak->SetActive(false);
  });
}

void CutsceneManager::LoadLobby() {
  if (MenuLoaded) return;
  SceneMgr* scenes = SceneMgr::Instance();
  // MenuLoaded is set only when the load was accepted, so after a failure another call can try
  // again.
  if (scenes && scenes->LoadLevel(StartupScenes::kMenuScene)) MenuLoaded = true;
  else engine::log::Error("cutscene: the lobby could not be loaded again; the cutscene stays on its last frame");
}
