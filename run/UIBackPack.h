#pragma once
// The backpack shop's page: the bag grid with its cells, the goods row, the reroll and advert
// reroll buttons with the reroll price, the silver, and the start button. It draws the shop model
// (RunShop, on the same object) with plain shapes and colours and redraws when the model changes;
// the shapes are dragged by their BagDragItem.
//
// Colours: a usable cell is sand, a locked cell (shown only while a bag is dragged) grey; while a
// shape is dragged the cells under it turn green where it fits and yellow where it does not. A
// weapon is coloured by its tier and shows its icon with its tier numeral in a corner; a bag is
// brown with a backpack on it, and a yellow corner while it needs its advert. A shape of the row
// that fits nowhere in the grid as it stands is ringed in red.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "run/RunShop.h"

class BagDragItem;
class CardBase;
namespace engine {
class Button;
class Canvas;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

class UIBackPack : public engine::Component {
 public:
  static constexpr engine::Color kUsableCell{0.84f, 0.76f, 0.58f, 1.f};
  static constexpr engine::Color kLockedCell{0.36f, 0.36f, 0.38f, 1.f};
  static constexpr engine::Color kFits{0.30f, 0.85f, 0.35f, 1.f};
  static constexpr engine::Color kDoesNotFit{0.95f, 0.85f, 0.20f, 1.f};
  static constexpr engine::Color kBag{0.55f, 0.35f, 0.17f, 1.f};
  static constexpr engine::Color kNearTip{1.f, 1.f, 1.f, 1.f};
  static constexpr engine::Color kNoRoom{0.92f, 0.12f, 0.12f, 1.f};
  // Weapon colours by tier 1 to 4.
  static constexpr engine::Color kTierColours[4] = {
      {0.31f, 0.64f, 0.88f, 1.f}, {0.36f, 0.78f, 0.36f, 1.f}, {0.69f, 0.36f, 0.88f, 1.f}, {0.88f, 0.63f, 0.19f, 1.f}};
  // Row shapes are drawn smaller than placed ones, so that a row of large shapes fits.
  static constexpr float kRowScale = 0.55f;

  // The screens the page calls.
  struct Links {
    // A tap on a weapon: its description (ItemStatsPanel::SetData).
    std::function<void(const CardBase* card)> showCardDetails;
  };
  static Links& links() {
    static Links l;
    return l;
  }

  static UIBackPack* Instance();

  // Opens the shop: at the run's start or resume (true), or between waves (false).
  void Show(bool atRunStart);
  // The silver gain's flash (PlayerRunData's playSilverParticle).
  void SetSilverParticle();
  int silverParticlePlays() const { return silverParticlePlays_; }
  int compoundParticlePlays() const { return compoundParticlePlays_; }

  // The buttons.
  void OnClickRefresh();
  void OnClickAdRefresh();
  void OnClickStartGame();
  engine::Button* rerollButton() const { return rerollButton_; }
  engine::Button* adRerollButton() const { return adRerollButton_; }
  engine::Button* startButton() const { return startButton_; }

  // The grid's geometry on the screen: the cell under a screen point (BagGrid::kNone outside),
  // and a cell's centre.
  int CellAtScreen(engine::Vec2 screen) const;
  engine::Vec2 CellCentreScreen(int id) const;
  // The drawn view of a shape, or null.
  BagDragItem* ViewOf(const RunShop::Shape* shape) const;
  engine::RectTransform* rowArea() const { return row_; }

  // Called by the drag items.
  void OnDragStarted(BagDragItem& item);
  void OnDragMoved(BagDragItem& item);
  void OnDragEnded(BagDragItem& item, engine::Vec2 pointer);
  void OnTap(BagDragItem& item);
  void OnLongPress(BagDragItem& item);
  void OnReleased();

  RunShop* Shop() const;
  // Draws the model now (the page does it itself at the next frame after a change).
  void Redraw();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void DrawCells();
  void DrawShapes();
  void DrawLabels();
  void Paint(int cell, engine::Color colour);
  BagDragItem& MakeShapeView(RunShop::Shape& shape);
  void LayOutRow();

  static inline engine::Ref<UIBackPack> instance_;
  engine::Canvas* canvas_ = nullptr;
  engine::RectTransform* page_ = nullptr;
  engine::RectTransform* grid_ = nullptr;
  engine::RectTransform* row_ = nullptr;
  engine::Button* rerollButton_ = nullptr;
  engine::Button* adRerollButton_ = nullptr;
  engine::Button* startButton_ = nullptr;
  engine::Text* priceText_ = nullptr;
  engine::Text* silverText_ = nullptr;
  engine::UIImage* silverFlash_ = nullptr;
  engine::RectTransform* priceGroup_ = nullptr;
  std::vector<engine::UIImage*> cells_;  // by cell id - 1
  std::vector<engine::Ref<BagDragItem>> views_;
  int drawnRevision_ = -1;
  int drawnPrice_ = -1, drawnSilver_ = -1, drawnFree_ = -1;
  bool drawnOpen_ = false;
  int silverParticlePlays_ = 0;
  int compoundParticlePlays_ = 0;
  float silverFlashLeft_ = 0.f;
};
