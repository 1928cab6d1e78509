// The art the game ships (tools/gen_art.py writes it): every sprite the content names is an image
// of the atlas the start-up loads, and so is every sprite the game asks for while it plays (the
// lobby, a run's shop, popups and wave); every figure the content names is there with the
// animations and events the game plays, and the character figure has a body for every character,
// in the database's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/arena/ArenaFigures.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureData.h"
#include "engine/motion/FigureFactory.h"
#include "engine/render/SpriteAtlas.h"
#include "framework/ArmatureBuilder.h"
#include "run/RunShop.h"
#include "run/UIBackPack.h"
#include "tests/app/AppFixture.h"
#include "tests/app/RunSceneFixture.h"

namespace {

// What the content files name by the keys they use for art, and by any value that is a path under
// Sprites/ (the tier frames are listed that way).
struct Named {
  std::set<std::string> sprites;  // "Sprites/..." paths
  std::set<std::string> figures;  // figure names
};

void Walk(const nlohmann::json& node, Named& out) {
  static const std::set<std::string> kSpriteKeys = {"IconPath", "InGameSpritePath", "SpritePath", "IconName", "Sprite"};
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (it.value().is_string() && !it.value().get<std::string>().empty()) {
        if (kSpriteKeys.count(it.key())) out.sprites.insert(it.value().get<std::string>());
        if (it.key() == "Figure") out.figures.insert(it.value().get<std::string>());
      }
      Walk(it.value(), out);
    }
  } else if (node.is_string()) {
    const std::string& value = node.get_ref<const std::string&>();
    if (value.rfind("Sprites/", 0) == 0) out.sprites.insert(value);
  } else if (node.is_array()) {
    for (const auto& v : node) Walk(v, out);
  }
}

Named ScanAssets() {
  Named out;
  namespace fs = std::filesystem;
  const fs::path root(GAME_ASSETS_DIR);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string rel = fs::relative(entry.path(), root).generic_string();
    if (rel.rfind("Localization/", 0) == 0 || rel.rfind("Figures/", 0) == 0 || rel.rfind("Sprites/", 0) == 0) continue;
    std::ifstream in(entry.path());
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_discarded()) Walk(doc, out);
  }
  return out;
}

std::shared_ptr<GameData> ShippedDatabase() {
  auto loaded = GameData::LoadFromPath("Singletons/GameData");
  EXPECT_TRUE(loaded.ok()) << loaded.error();
  return loaded.ok() ? std::make_shared<GameData>(std::move(loaded).value()) : nullptr;
}

// An image of the loaded atlases (or a loose file), not a stand-in.
void ExpectImage(const std::string& name, const std::string& what) {
  const auto sprite = engine::SpriteLibrary::Find(name);
  ASSERT_NE(sprite, nullptr) << what << " names " << name << ", which has no image";
  EXPECT_FALSE(sprite->missing()) << what << " names " << name << ", drawn as a placeholder";
}

bool HasEvent(const engine::FigureArmatureData& a, const char* animation, const char* event) {
  const int i = a.FindAnimation(animation);
  if (i < 0) return false;
  const auto& events = a.animations[static_cast<size_t>(i)].events;
  return std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.name == event; });
}

class ShippedArtTest : public AppTest {};

TEST_F(ShippedArtTest, EverySpriteTheContentNamesIsAnImageOfTheStartUpAtlas) {
  ASSERT_NE(engine::SpriteAtlas::Load(GameStartup::kArtAtlas), nullptr) << "the start-up atlas is missing";
  auto db = ShippedDatabase();
  ASSERT_NE(db, nullptr);
  ASSERT_FALSE(db->AllCharacter.empty());
  auto icons = [](const auto& cards, const char* list) {
    for (const auto* card : cards)
      if (!card->IconPath.empty()) ExpectImage(card->IconPath, std::string(list) + " " + std::to_string(card->CardNumber));
  };
  icons(db->AllCharacter, "character");
  icons(db->AllWeapon, "weapon");
  icons(db->AllEquips, "equipment");
  icons(db->AllProp, "prop");
  icons(db->AllDifficulty, "difficulty");
  icons(db->AllLevelUpCards, "level-up");
  for (const WeaponCard* w : db->AllWeapon)
    if (!w->InGameSpritePath.empty()) ExpectImage(w->InGameSpritePath, "weapon " + std::to_string(w->CardNumber));
  for (const DifficultyCard* d : db->AllDifficulty)
    if (!d->DifficultyMapInfor.IconName.empty()) ExpectImage(d->DifficultyMapInfor.IconName, "difficulty " + std::to_string(d->CardNumber));

  // Templates, maps and the other singletons name art by the same keys.
  for (const std::string& name : ScanAssets().sprites) ExpectImage(name, "a content file");
}

TEST_F(ShippedArtTest, EveryFigureTheGameNamesIsThereWithTheEventsItsAnimationsDrive) {
  std::set<std::string> figures = ScanAssets().figures;
  figures.insert("Monster_10");  // the first-launch cutscene's boss
  engine::GameObject& holder = engine::GameObject::Create("holder");
  for (const std::string& name : figures) {
    SCOPED_TRACE(name);
    ASSERT_NE(ArenaFigures::Build(name, holder, 1.f, false, "Player", 0), nullptr) << "no figure " << name;
    const auto data = engine::FigureFactory::GetData(name + "@arena");
    ASSERT_NE(data, nullptr);
    const engine::FigureArmatureData& a = data->armatures.front();
    for (const char* animation : {"Idle", "Walk", "Shoot", "Die"})
      EXPECT_GE(a.FindAnimation(animation), 0) << name << " has no " << animation;
    // A monster is put away when its death ends, and attacks at its attack's frames.
    EXPECT_TRUE(HasEvent(a, "Die", "DeathAniamtionFinished")) << name;
    EXPECT_TRUE(HasEvent(a, "Shoot", "StartShoot")) << name;
    EXPECT_TRUE(HasEvent(a, "Shoot", "Shoot")) << name;
  }
}

TEST_F(ShippedArtTest, TheCharacterFigureHasEveryAnimationAndABodyPerCharacterInTheDatabaseOrder) {
  auto db = ShippedDatabase();
  ASSERT_NE(db, nullptr);
  engine::GameObject& holder = engine::GameObject::Create("holder");
  engine::Figure* figure = ArmatureBuilder::BuildArmature("Character_001", holder, 25, false, true, "Player", 0);
  ASSERT_NE(figure, nullptr);
  for (const char* animation : {"Idle", "Walk2", "Die", "Failed", "Failed_Hand", "Win_02_Hand", "Start_02_Hand",
                                "End_Hand", "End_02_Hand", "Fall"})
    EXPECT_TRUE(figure->animation().HasAnimation(animation)) << "Character_001 has no " << animation;

  const auto data = engine::FigureFactory::GetData("Character_001");
  ASSERT_NE(data, nullptr);
  const engine::FigureArmatureData& a = data->armatures.front();
  EXPECT_TRUE(HasEvent(a, "Die", "DeathAniamtionFinished"));
  const int slot = a.FindSlot("Body");
  ASSERT_GE(slot, 0);
  const auto& displays = a.slots[static_cast<size_t>(slot)].displays;
  ASSERT_GE(displays.size(), db->AllCharacter.size());
  // The body shown is the one at the character's ID; each is named after its character.
  for (const CharacterCard* c : db->AllCharacter)
    EXPECT_EQ(displays[static_cast<size_t>(c->ID)].name, std::to_string(c->CardNumber)) << "display " << c->ID;
}

// The names the code asks for are not all in the content (the tier frames come from a list, the
// popup's bag pictures from a template): play through the lobby, the run's shop with its popups
// and a wave, and no sprite asked for on the way is a placeholder.
class ArtAskedInARunTest : public RunSceneTest {};

TEST_F(ArtAskedInARunTest, NoSpriteTheGameAsksForOnTheWayToAWaveIsAPlaceholder) {
  // Only what this game asks for counts: the library starts again with the start-up's atlas.
  engine::SpriteLibrary::Clear();
  ASSERT_NE(engine::SpriteLibrary::LoadAtlas(GameStartup::kArtAtlas), nullptr);
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  // The popups of the bag page: a weapon's and the offered bag's.
  ASSERT_TRUE(UIBackPack::links().showCardDetails && RunShop::links().showBagOffer);
  if (const GameData* db = GameData::Instance(); db && !db->AllWeapon.empty())
    UIBackPack::links().showCardDetails(db->AllWeapon.front());
  Frames(20, 1.0 / 60.0);
  RunShop::links().showBagOffer(0);
  Frames(240, 1.0 / 60.0);
  std::string asked;
  for (const std::string& name : engine::SpriteLibrary::PlaceholderNames()) asked += " " + name;
  EXPECT_TRUE(asked.empty()) << "drawn as placeholders:" << asked;
}

}  // namespace
