/*
 * Checks the names of the collision layers and the matrix of which layers collide. Each test edits
 * a new CollisionLayers and reads the result back through lookups, masks and rows.
 */
#include "engine/physics/CollisionLayers.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CollisionLayers, NamesAreUniqueAndLookedUpByName) {
  CollisionLayers layers;
  EXPECT_EQ(layers.IndexOf("Default"), 0);
  EXPECT_TRUE(layers.SetName(8, "Neutral_Projectiles"));
  EXPECT_TRUE(layers.SetName(9, "Neutral_Weapon"));
  EXPECT_FALSE(layers.SetName(10, "Neutral_Weapon")) << "a name names one layer";
  EXPECT_FALSE(layers.SetName(32, "Outside"));
  EXPECT_EQ(layers.IndexOf("Neutral_Weapon"), 9);
  EXPECT_EQ(layers.IndexOf("Missing"), -1);
  // An unknown name adds no bit and leaves the rest of the mask intact.
  EXPECT_EQ(layers.MaskOf({"Neutral_Projectiles", "Missing", "Default"}), LayerBit(8) | LayerBit(0));
  // Renaming frees the old name.
  EXPECT_TRUE(layers.SetName(9, "AIPlayer"));
  EXPECT_TRUE(layers.SetName(10, "Neutral_Weapon"));
}

TEST(CollisionLayers, MatrixIsSymmetricAndVersioned) {
  CollisionLayers layers;
  EXPECT_TRUE(layers.Collides(3, 17));
  const uint32_t v = layers.version();
  layers.SetCollides(3, 17, false);
  EXPECT_FALSE(layers.Collides(17, 3));
  EXPECT_TRUE(layers.Collides(3, 3));
  EXPECT_GT(layers.version(), v);
  layers.SetCollidesWithAll(5, false);
  EXPECT_EQ(layers.Row(5), 0u);
  EXPECT_FALSE(layers.Collides(0, 5));
  // Layer 5 was cut off from every layer, itself included, so this leaves its own bit alone in the
  // row.
  layers.SetCollides(5, 5, true);
  EXPECT_EQ(layers.Row(5), LayerBit(5));
  // Indices outside 0 to 31 collide with nothing.
  EXPECT_FALSE(layers.Collides(-1, 0));
  EXPECT_FALSE(layers.Collides(0, 32));
}

}  // namespace
}  // namespace engine
