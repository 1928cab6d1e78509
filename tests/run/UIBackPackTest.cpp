// The backpack shop's page: shapes dragged with a finger through the page's pointer handling, a tap
// on a good, the buttons, and a headless screenshot of the shop with a filled bag.
#include "run/UIBackPack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "RunFixture.h"
#include "engine/core/Input.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "data/UITexts.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "run/BagDragItem.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::Vec2;

class UIBackPackTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::UISystem::Uninstall();
    engine::RenderSystem::ResetForTests();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::EventSystem::SetEnabled(true);
    UIBackPack::links() = {};
    local->SetCharacter(shipped->AllCharacter[0]);
    PlayerRunData::Difficulty = shipped->AllDifficulty[0];
    engine::GameObject& object = engine::GameObject::Create("UIBackPack");
    shop = &object.AddComponent<RunShop>();
    page = &object.AddComponent<UIBackPack>();
  }
  void TearDown() override {
    UIBackPack::links() = {};
    engine::Input::Reset();
    engine::EventSystem::Reset();
    RunTest::TearDown();
    engine::UISystem::Uninstall();
    engine::RenderSystem::ResetForTests();
  }

  template <typename F>
  static void Frame(F&& input) {
    engine::Input::BeginFrame();
    input();
    engine::MainLoop::RunFrame(1.0 / 60.0);
  }
  static void Frame() { Frame([] {}); }
  // A finger pressed at `from`, moved to `to` in steps, lifted there.
  static void Drag(Vec2 from, Vec2 to) {
    Frame([&] { engine::Input::PointerDown(0, from); });
    for (int i = 1; i <= 6; ++i) Frame([&] { engine::Input::PointerMove(0, from + (to - from) * (static_cast<float>(i) / 6.f)); });
    Frame([&] { engine::Input::PointerUp(0, to); });
    Frame();
  }
  // A good of the row whose shape fits with its first cell on `cell`, or null.
  RunShop::Shape* GoodFitting(int cell) const {
    for (const RunShop::Shape* good : shop->Goods())
      if (shop->Grid().CellsUnder(*good, cell).size() == good->Cells().size()) return const_cast<RunShop::Shape*>(good);
    return nullptr;
  }
  // Rerolls (free, then with silver) until the row holds a good that fits on the cell.
  RunShop::Shape* Roll(int cell) {
    local->Silver = 1000.f;
    for (int i = 0; i < 30 && !GoodFitting(cell); ++i) shop->Reroll();
    return GoodFitting(cell);
  }

  // The part of a shape's view of that name, or null.
  static engine::GameObject* PartOf(const BagDragItem& view, std::string_view name) {
    for (engine::Transform* child : view.transform().children())
      if (child->gameObject().name() == name) return &child->gameObject();
    return nullptr;
  }
  static size_t CountParts(const BagDragItem& view, std::string_view name) {
    size_t n = 0;
    for (engine::Transform* child : view.transform().children()) n += child->gameObject().name() == name ? 1 : 0;
    return n;
  }

  RunShop* shop = nullptr;
  UIBackPack* page = nullptr;
};

TEST_F(UIBackPackTest, EachShapeShowsWhatItHolds) {
  page->Show(true);
  ASSERT_TRUE(shop->AdReroll()) << "the advert reroll's row always offers a bag";
  RunShop::Shape* placed = Roll(8);
  ASSERT_NE(placed, nullptr);
  ASSERT_EQ(shop->Drop(*placed, 8).outcome, BagGrid::Outcome::Placed);
  Frame();
  std::vector<const RunShop::Shape*> shapes(shop->Row().begin(), shop->Row().end());
  shapes.push_back(placed);
  ASSERT_NE(shop->CurBag(), nullptr);
  for (const RunShop::Shape* shape : shapes) {
    const BagDragItem* view = page->ViewOf(shape);
    ASSERT_NE(view, nullptr);
    engine::GameObject* icon = PartOf(*view, "Icon");
    ASSERT_NE(icon, nullptr) << "every shape shows a picture";
    const auto* image = icon->GetComponent<engine::UIImage>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite(), nullptr);
    engine::GameObject* tier = PartOf(*view, "Tier");
    if (shape->IsBag()) {
      EXPECT_EQ(image->sprite()->name, "Sprites/UI/Bag") << "a bag looks like a bag";
      EXPECT_EQ(tier, nullptr) << "a bag has no tier";
      continue;
    }
    EXPECT_EQ(image->sprite()->name, shape->Weapon()->IconPath) << "a weapon shows its own icon";
    ASSERT_NE(tier, nullptr) << "a weapon shows its tier";
    const auto* label = tier->GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    const int level = shape->Weapon()->Level();
    EXPECT_EQ(label->text(), level <= 1 ? std::string_view("\u2160") : UITexts::TierNumeral(level));
  }
}

TEST_F(UIBackPackTest, AShapeOfTheRowThatFitsNowhereIsRingedInRed) {
  // A grid of one usable cell: only one-cell weapons fit, and a bag next to it.
  BagLayout layout = shop->Grid().layout();
  layout.ActiveCells = {15};
  shop->SetLayout(layout);
  page->Show(true);
  local->Silver = 1000.f;
  bool sawLarge = false, sawSmall = false;
  for (int i = 0; i < 30 && !(sawLarge && sawSmall); ++i) {
    Frame();
    for (const RunShop::Shape* shape : shop->Row()) {
      const BagDragItem* view = page->ViewOf(shape);
      ASSERT_NE(view, nullptr);
      const size_t rings = CountParts(*view, "NoRoom");
      if (shape->IsBag()) {
        EXPECT_EQ(rings, 0u) << "a bag fits on the locked cells around the usable one";
      } else if (shape->Cells().size() > 1) {
        sawLarge = true;
        EXPECT_EQ(rings, shape->Cells().size()) << "every cell of a weapon that fits nowhere is ringed";
      } else {
        sawSmall = true;
        EXPECT_EQ(rings, 0u) << "a one-cell weapon fits";
      }
    }
    shop->Reroll();
  }
  EXPECT_TRUE(sawLarge && sawSmall) << "the rolls offered both kinds of weapon";

  // Placed, a one-cell weapon is no longer in the row; a weapon placed in the grid is never ringed.
  RunShop::Shape* small = Roll(15);
  ASSERT_NE(small, nullptr);
  ASSERT_EQ(shop->Drop(*small, 15).outcome, BagGrid::Outcome::Placed);
  Frame();
  EXPECT_EQ(CountParts(*page->ViewOf(small), "NoRoom"), 0u);
}

TEST_F(UIBackPackTest, AFingerDragsAGoodIntoTheGridAndBackOut) {
  page->Show(true);
  Frame();
  RunShop::Shape* good = Roll(15);
  ASSERT_NE(good, nullptr);
  Frame();
  BagDragItem* view = page->ViewOf(good);
  ASSERT_NE(view, nullptr);

  Drag(view->FirstCellScreen(), page->CellCentreScreen(15));
  EXPECT_TRUE(shop->Grid().ContainsItem(*good));
  EXPECT_EQ(good->PlaceBagItem(), 15);
  ASSERT_EQ(local->BagShapes.size(), 1u);
  EXPECT_EQ(local->BagShapes[0], good) << "the run fights with it";
  const std::vector<const RunShop::Shape*> goods = shop->Goods();
  EXPECT_EQ(std::find(goods.begin(), goods.end(), good), goods.end());

  // Out of the grid onto the row: a good again, and its weapon leaves the run.
  view = page->ViewOf(good);
  ASSERT_NE(view, nullptr);
  Drag(view->FirstCellScreen(), page->rowArea()->transform().position() + Vec2{0.f, -70.f});
  EXPECT_FALSE(shop->Grid().ContainsItem(*good));
  EXPECT_TRUE(local->BagShapes.empty());
  const std::vector<const RunShop::Shape*> after = shop->Goods();
  EXPECT_NE(std::find(after.begin(), after.end(), good), after.end());
}

TEST_F(UIBackPackTest, ATapShowsTheWeaponsDetailsAndTheButtonsDriveTheShop) {
  const CardBase* shown = nullptr;
  UIBackPack::links().showCardDetails = [&](const CardBase* card) { shown = card; };
  page->Show(true);
  Frame();
  ASSERT_FALSE(shop->Goods().empty());
  const RunShop::Shape* good = shop->Goods()[0];
  const Vec2 at = page->ViewOf(good)->FirstCellScreen();
  Frame([&] { engine::Input::PointerDown(0, at); });
  Frame([&] { engine::Input::PointerUp(0, at); });
  EXPECT_EQ(shown, good->Weapon());

  // Held longer than the long-press delay without moving: no details.
  shown = nullptr;
  Frame([&] { engine::Input::PointerDown(0, at); });
  for (int i = 0; i < 20; ++i) Frame();  // a third of a second
  Frame([&] { engine::Input::PointerUp(0, at); });
  EXPECT_EQ(shown, nullptr);

  // The free reroll, through the button.
  ASSERT_EQ(local->FreeRefreshes, 1);
  page->rerollButton()->onClick().Invoke();
  EXPECT_EQ(local->FreeRefreshes, 0);
  page->startButton()->onClick().Invoke();
  EXPECT_FALSE(shop->isOpen());
  Frame();
}

TEST_F(UIBackPackTest, TheShopWithAFilledBagIsDrawnHeadless) {
  auto target = std::make_unique<engine::OffscreenTarget>(640, 1136);
  ASSERT_TRUE(target->valid());
  engine::RenderSystem::Install();
  page->Show(true);
  RunShop::Shape* placed = Roll(8);
  ASSERT_NE(placed, nullptr);
  ASSERT_EQ(shop->Drop(*placed, 8).outcome, BagGrid::Outcome::Placed);
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_FALSE(shop->Row().empty());

  const std::filesystem::path shot =
      std::filesystem::temp_directory_path() / ("backpack_shop_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(target->renderer().SaveScreenshot(shot.string()));
  auto image = engine::Image::Load(shot.string());
  ASSERT_TRUE(image);
  const auto at = [&](Vec2 p) { return image->At(static_cast<int>(p.x), static_cast<int>(1136 - 1 - p.y)); };
  const auto expectColour = [&](Vec2 p, engine::Color want, const char* what) {
    const engine::Color32 got = at(p);
    EXPECT_TRUE(rendertest::NearTol(got, rendertest::Bytes(want), 6))
        << what << " at (" << p.x << ", " << p.y << "): " << int(got.r) << "," << int(got.g) << "," << int(got.b);
  };
  // A free usable cell, the placed weapon's cells, and a locked cell (not drawn).
  int freeCell = 0;
  for (int id = 8; id <= 23 && !freeCell; ++id)
    if (shop->Grid().IsActive(id) && !shop->Grid().Occupant(id)) freeCell = id;
  ASSERT_NE(freeCell, 0);
  expectColour(page->CellCentreScreen(freeCell), UIBackPack::kUsableCell, "a free cell");
  // A shape's cells show its colour near their top-left corner (the icon covers their middle,
  // the tier badge the bottom-right corner of the shape).
  const float pitch = static_cast<float>(shop->Grid().layout().CellSize);
  const auto corner = [&](Vec2 centre, float scale) { return centre + Vec2{-1.f, 1.f} * ((pitch - 14.f) * 0.45f * scale); };
  const engine::Color tier = UIBackPack::kTierColours[std::clamp(placed->Weapon()->Level(), 1, 4) - 1];
  for (int cell : placed->CellIds()) expectColour(corner(page->CellCentreScreen(cell), 1.f), tier, "the placed weapon");
  const engine::Color32 locked = at(page->CellCentreScreen(1));
  EXPECT_FALSE(rendertest::NearTol(locked, rendertest::Bytes(UIBackPack::kUsableCell), 20)) << "a locked cell is not drawn";
  // Every shape of the row is drawn in its colour at its first cell.
  for (const RunShop::Shape* shape : shop->Row()) {
    const engine::Color colour =
        shape->IsBag() ? UIBackPack::kBag : UIBackPack::kTierColours[std::clamp(shape->Weapon()->Level(), 1, 4) - 1];
    expectColour(corner(page->ViewOf(shape)->FirstCellScreen(), UIBackPack::kRowScale), colour, "a good of the row");
  }
  std::cout << "[ shot ] " << shot.string() << "\n";
}

}  // namespace
