/*
 * Builds the shop's screen in code and keeps it in step with the RunShop on the same object. Awake
 * makes sure the shop is there and builds the fixed parts; after that Update compares the shop's
 * open state and revision with what was last drawn and calls Redraw, which throws the shape views
 * away and makes new ones. Buttons and finished drags act on the shop, and the picture follows
 * from its state. During a drag the views are kept and cells are only painted over. Cell ids start
 * at 1, and cells_ is indexed by id - 1.
 */
#include "run/UIBackPack.h"

#include <algorithm>
#include <string>

#include "combat/units/PlayerRunData.h"
#include "data/WeaponCard.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "data/UITexts.h"
#include "run/BagDragItem.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr float kRowGap = 12.f;
constexpr float kSilverFlashSeconds = 0.5f;
constexpr const char* kItemTag = "Item";
constexpr const char* kCellTag = "BagItem";
constexpr const char* kBagPicture = "Sprites/UI/Bag";
constexpr float kOutline = 5.f;  // the red edge of a shape that fits nowhere

RectTransform& Box(engine::Transform& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  RectTransform& rt = RectTransform::Create(name, &parent);
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return rt;
}

engine::UIImage& Image(RectTransform& rt, Color colour, bool takesHits) {
  auto& image = rt.gameObject().AddComponent<engine::UIImage>();
  image.SetColor(colour);
  image.SetRaycastTarget(takesHits);
  return image;
}

engine::Text& Label(RectTransform& parent, const char* name, float size) {
  RectTransform& rt = RectTransform::Create(name, &parent.transform());
  rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rt.SetSizeDelta({0.f, 0.f});
  auto& text = rt.gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(Color::White());
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  return text;
}

engine::Button& MakeButton(RectTransform& page, const char* name, const char* textKey, Vec2 position, Color colour) {
  RectTransform& rt = Box(page.transform(), name, {0.5f, 0.f}, position, {180.f, 90.f});
  Image(rt, colour, true);
  Label(rt, "Label", 30.f).gameObject().AddComponent<engine::LocalizedText>(textKey);
  return rt.gameObject().AddComponent<engine::Button>();
}

// The bounds of a shape's cells, in cells from its first cell.
struct Bounds {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
};
// Starting from zero keeps the first cell inside the bounds, and a shape without cells counts as
// one cell. Cells (0,0), (1,0) and (1,1) give x 0 to 1 and y 0 to 1, two cells each way.
Bounds BoundsOf(std::span<const BagCellOffset> cells) {
  Bounds b;
  for (const BagCellOffset& c : cells) {
    b.minX = std::min(b.minX, c.dx);
    b.maxX = std::max(b.maxX, c.dx);
    b.minY = std::min(b.minY, c.dy);
    b.maxY = std::max(b.maxY, c.dy);
  }
  return b;
}

// Whether the shape can go anywhere in the grid as it stands: a weapon on usable cells (taken ones
// count: their occupants make way), a bag on locked cells next to the usable area.
bool FitsSomewhere(const BagGrid& grid, const RunShop::Shape& shape) {
  for (int id = 1; id <= grid.layout().CellCount(); ++id) {
    const std::vector<int> cells = grid.CellsUnder(shape, id);
    if (cells.size() != shape.Cells().size()) continue;
    if (!shape.IsBag() || grid.CanUnlock(cells)) return true;
  }
  return false;
}

Color ColourOf(const RunShop::Shape& shape) {
  if (shape.IsBag()) return UIBackPack::kBag;
  const int tier = shape.Weapon() ? std::clamp(shape.Weapon()->Level(), 1, 4) : 1;
  return UIBackPack::kTierColours[tier - 1];
}

}  // namespace

UIBackPack* UIBackPack::Instance() {
  if (!instance_) instance_ = engine::FindObjectOfType<UIBackPack>(true);
  return instance_.get();
}

RunShop* UIBackPack::Shop() const { return gameObject().GetComponent<RunShop>(); }

void UIBackPack::Awake() {
  instance_ = this;
  // Build reads the grid's layout through Shop() without a check, so the shop must be added first.
  if (!Shop()) gameObject().AddComponent<RunShop>();
  Build();
}

void UIBackPack::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void UIBackPack::Show(bool atRunStart) {
  RunShop* shop = Shop();
  shop->Show(atRunStart);
  Redraw();
}

// The cells are made once, from the layout as it is now; later drawing only recolours, shows or
// hides them. The page is left inactive, and Redraw turns it on when the shop is open.
void UIBackPack::Build() {
  RunShop* shop = Shop();
  const BagLayout& layout = shop->Grid().layout();
  const float pitch = static_cast<float>(layout.CellSize);

  RectTransform& root = RectTransform::Create("BackPackCanvas", &transform());
  canvas_ = &root.gameObject().AddComponent<engine::Canvas>();
  canvas_->SetSortingOrder(20);
  canvas_->PlaceOnScreen();

  page_ = &RectTransform::Create("Page", &root.transform());
  page_->SetAnchors({0.f, 0.f}, {1.f, 1.f});
  page_->SetSizeDelta({0.f, 0.f});
  Image(*page_, {0.11f, 0.11f, 0.14f, 1.f}, true);

  const Vec2 gridSize{pitch * static_cast<float>(layout.LineCells), pitch * static_cast<float>(layout.Rows)};
  grid_ = &Box(page_->transform(), "Bag", {0.5f, 1.f}, {0.f, -150.f - gridSize.y * 0.5f}, gridSize);
  cells_.clear();
  for (int id = 1; id <= layout.CellCount(); ++id) {
    // Ids run row by row from the top left, while y points up. With pitch 100 and 5 columns by 4
    // rows, id 7 is column 1, row 1, with its centre at x 150 - 250 = -100 and y 200 - 150 = 50.
    // CellAtScreen is the inverse, so the two must change together.
    const int column = (id - 1) % layout.LineCells;
    const int row = (id - 1) / layout.LineCells;
    const Vec2 at{(static_cast<float>(column) + 0.5f) * pitch - gridSize.x * 0.5f,
                  gridSize.y * 0.5f - (static_cast<float>(row) + 0.5f) * pitch};
    RectTransform& cell = Box(grid_->transform(), "BagItem", {0.5f, 0.5f}, at, {pitch - 6.f, pitch - 6.f});
    cell.gameObject().SetTag(kCellTag);
    cells_.push_back(&Image(cell, kUsableCell, false));
  }

  row_ = &Box(page_->transform(), "Goods", {0.5f, 0.f}, {0.f, 360.f}, {620.f, 200.f});
  Image(*row_, {0.19f, 0.19f, 0.24f, 1.f}, false);

  RectTransform& silver = Box(page_->transform(), "Silver", {0.f, 1.f}, {130.f, -60.f}, {220.f, 70.f});
  silverText_ = &Label(silver, "Text", 34.f);
  silverFlash_ = &Image(Box(silver.transform(), "AddSilverParticle", {0.f, 0.5f}, {-12.f, 0.f}, {30.f, 30.f}),
                        {1.f, 0.95f, 0.4f, 1.f}, false);
  silverFlash_->gameObject().SetActive(false);

  priceGroup_ = &Box(page_->transform(), "Price", {0.5f, 0.f}, {-210.f, 200.f}, {180.f, 50.f});
  priceText_ = &Label(*priceGroup_, "TxtSilver", 30.f);

  rerollButton_ = &MakeButton(*page_, "BtnRefresh", "Txt_BackPack_Reroll", {-210.f, 110.f}, {0.22f, 0.42f, 0.75f, 1.f});
  adRerollButton_ = &MakeButton(*page_, "BtnRefreshAd", "Txt_BackPack_AdReroll", {0.f, 110.f}, {0.52f, 0.28f, 0.70f, 1.f});
  startButton_ = &MakeButton(*page_, "BtnStart", "Txt_BackPack_Start", {210.f, 110.f}, {0.20f, 0.62f, 0.30f, 1.f});
  rerollButton_->onClick().Add(engine::Delegate<>::Bind<&UIBackPack::OnClickRefresh>(this));
  adRerollButton_->onClick().Add(engine::Delegate<>::Bind<&UIBackPack::OnClickAdRefresh>(this));
  startButton_->onClick().Add(engine::Delegate<>::Bind<&UIBackPack::OnClickStartGame>(this));

  page_->gameObject().SetActive(false);
}

// The result is not needed here: a new row moves the shop's revision and Update redraws.
void UIBackPack::OnClickRefresh() {
  if (RunShop* shop = Shop()) shop->Reroll();
}

void UIBackPack::OnClickAdRefresh() {
  if (RunShop* shop = Shop()) shop->WatchAdForReroll();
}

void UIBackPack::OnClickStartGame() {
  if (RunShop* shop = Shop()) shop->StartGame();
}

void UIBackPack::SetSilverParticle() {
  ++silverParticlePlays_;
  silverFlashLeft_ = kSilverFlashSeconds;
  if (silverFlash_) silverFlash_->gameObject().SetActive(true);
}

int UIBackPack::CellAtScreen(Vec2 screen) const {
  const RunShop* shop = Shop();
  if (!grid_ || !shop) return BagGrid::kNone;
  // Grid() reads the layout when first needed and so is not const; the cast is only there to reach
  // the layout.
  const BagLayout& layout = const_cast<RunShop*>(shop)->Grid().layout();
  const Vec2 local = grid_->ScreenToLocal(screen);
  const engine::Rect r = grid_->rect();
  const float pitch = static_cast<float>(layout.CellSize);
  // Measured from the grid's top left corner. In a 5 by 4 grid of pitch 100, local (-100, 50)
  // becomes x 150, y 150: column 1, row 1, id 7.
  const float x = local.x - r.x;
  const float y = r.y + r.height - local.y;  // from the top
  // Negative values must be caught before the casts below: -0.5 of a cell would be cut to column 0
  // and count as a hit.
  if (x < 0.f || y < 0.f || x >= r.width || y >= r.height) return BagGrid::kNone;
  const int column = static_cast<int>(x / pitch);
  const int row = static_cast<int>(y / pitch);
  if (column >= layout.LineCells || row >= layout.Rows) return BagGrid::kNone;
  return row * layout.LineCells + column + 1;
}

Vec2 UIBackPack::CellCentreScreen(int id) const {
  if (id < 1 || static_cast<size_t>(id) > cells_.size()) return {};
  return cells_[static_cast<size_t>(id - 1)]->transform().position();
}

BagDragItem* UIBackPack::ViewOf(const RunShop::Shape* shape) const {
  for (const engine::Ref<BagDragItem>& view : views_)
    if (view && view->Shape == shape) return view.get();
  return nullptr;
}

void UIBackPack::Update() {
  RunShop* shop = Shop();
  if (!shop || !page_) return;
  if (silverFlashLeft_ > 0.f) {
    silverFlashLeft_ -= engine::Time::unscaledDeltaTime();
    if (silverFlashLeft_ <= 0.f && silverFlash_) silverFlash_->gameObject().SetActive(false);
  }
  if (shop->isOpen() != drawnOpen_ || shop->revision() != drawnRevision_) {
    const bool dragging = std::any_of(views_.begin(), views_.end(), [](const engine::Ref<BagDragItem>& v) { return v && v->dragging(); });
    // Redraw would destroy the view being dragged. While it waits the drawn revision stays old, so
    // the first Update after the drag still sees the difference.
    if (!dragging) Redraw();
  }
  // Silver and the advert state can change without a new revision, so the labels are looked at
  // each frame while the page is open.
  if (drawnOpen_) DrawLabels();
}

void UIBackPack::Redraw() {
  RunShop* shop = Shop();
  if (!shop || !page_) return;
  drawnOpen_ = shop->isOpen();
  drawnRevision_ = shop->revision();
  page_->gameObject().SetActive(drawnOpen_);
  DrawCells();
  DrawShapes();
  DrawLabels();
}

void UIBackPack::DrawCells() {
  BagGrid& grid = Shop()->Grid();
  for (size_t i = 0; i < cells_.size(); ++i) {
    const bool active = grid.IsActive(static_cast<int>(i + 1));
    cells_[i]->SetColor(active ? kUsableCell : kLockedCell);
    cells_[i]->gameObject().SetActive(active);
  }
}

// Turns the cell on as well as colouring it, so a locked cell can show during a drag. DrawCells
// has to follow at the end to restore the colours and hide locked cells again. Ids with no cell
// are ignored.
void UIBackPack::Paint(int cell, Color colour) {
  if (cell < 1 || static_cast<size_t>(cell) > cells_.size()) return;
  engine::UIImage* image = cells_[static_cast<size_t>(cell - 1)];
  image->SetColor(colour);
  image->gameObject().SetActive(true);
}

// The root is one cell large with the shape's first cell at its centre, so placing the root places
// the first cell. Cell offsets count downwards in dy while the screen's y points up, hence the
// minus signs.
BagDragItem& UIBackPack::MakeShapeView(RunShop::Shape& shape) {
  const float pitch = static_cast<float>(Shop()->Grid().layout().CellSize);
  RectTransform& root = Box(row_->transform(), shape.IsBag() ? "Bag" : "Weapon", {0.5f, 0.5f}, {}, {pitch, pitch});
  const Color colour = ColourOf(shape);
  // A weapon in the row that fits nowhere in the grid is ringed in red.
  const bool noRoom = !Shop()->Grid().ContainsItem(shape) && !FitsSomewhere(Shop()->Grid(), shape);
  for (const BagCellOffset& c : shape.Cells()) {
    const Vec2 at{static_cast<float>(c.dx) * pitch, -static_cast<float>(c.dy) * pitch};
    // The red box is 10 larger than the cell and made first, so the cell covers its middle and an
    // edge 5 wide stays. Cells stand 14 apart, so the edges of two neighbours do not meet. A bag
    // that fits nowhere gets the edge too.
    if (noRoom) {
      Image(Box(root.transform(), "NoRoom", {0.5f, 0.5f}, at, {pitch - 14.f + 2.f * kOutline, pitch - 14.f + 2.f * kOutline}),
            kNoRoom, false);
    }
    // Of the boxes made here only these take hits, and OnDragEnded finds a drop target by their
    // tag, so both must stay on the cells.
    RectTransform& cell = Box(root.transform(), "Item", {0.5f, 0.5f}, at, {pitch - 14.f, pitch - 14.f});
    cell.gameObject().SetTag(kItemTag);
    Image(cell, colour, true);
  }
  // What the shape holds, over the middle of its cells: the weapon's icon with its tier, or a bag.
  const Bounds b = BoundsOf(shape.Cells());
  // For cells (0,0), (1,0) and (1,1) the middle is half a cell right and half a cell down, across
  // is 2 cells and the icon is 1.24 cells wide. A line of three cells is 1 across, so its icon is
  // 0.62.
  const Vec2 middle{static_cast<float>(b.minX + b.maxX) * 0.5f * pitch, -static_cast<float>(b.minY + b.maxY) * 0.5f * pitch};
  const float across = static_cast<float>(std::min(b.maxX - b.minX, b.maxY - b.minY) + 1) * pitch;
  const WeaponCard* weapon = shape.Weapon();
  // The two arms make a temporary string, which the const reference keeps alive until the function
  // ends.
  const std::string& picture = weapon ? weapon->IconPath : std::string(kBagPicture);
  if (!picture.empty()) {
    const float side = std::min(across, pitch * 2.f) * 0.62f;
    engine::UIImage& icon = Image(Box(root.transform(), "Icon", {0.5f, 0.5f}, middle, {side, side}), Color::White(), false);
    icon.SetSprite(engine::SpriteLibrary::Get(picture));
  }
  if (weapon) {
    // A level below 1 counts as 1. The numeral follows the level past 4, but the colour stays at
    // the fourth.
    const int tier = std::max(1, weapon->Level());
    const std::string_view numeral = tier <= 1 ? std::string_view("\u2160") : UITexts::TierNumeral(tier);
    const Vec2 corner{static_cast<float>(b.maxX) * pitch + pitch * 0.28f, -static_cast<float>(b.maxY) * pitch - pitch * 0.28f};
    RectTransform& badge = Box(root.transform(), "Tier", {0.5f, 0.5f}, corner, {34.f, 34.f});
    Image(badge, {0.08f, 0.08f, 0.1f, 0.85f}, false);
    engine::Text& label = Label(badge, "Text", 26.f);
    label.SetText(numeral);
    label.SetColor(kTierColours[std::clamp(tier, 1, 4) - 1]);
  }
  if (shape.IsBag() && shape.AdLocked()) {
    Image(Box(root.transform(), "ButtonAD", {0.5f, 0.5f}, {pitch * 0.3f, pitch * 0.3f}, {26.f, 26.f}),
          {1.f, 0.9f, 0.1f, 1.f}, false);
  }
  // Hidden until a long press. OnLongPress and OnReleased find it by this name among the root's
  // direct children, so neither the name nor its place may change alone.
  RectTransform& tips = Box(root.transform(), "NearTips", {0.5f, 0.5f}, {0.f, 0.f}, {24.f, 24.f});
  Image(tips, kNearTip, false);
  tips.gameObject().SetActive(false);
  BagDragItem& view = root.gameObject().AddComponent<BagDragItem>();
  view.Shape = &shape;
  view.Page = this;
  return view;
}

void UIBackPack::DrawShapes() {
  for (const engine::Ref<BagDragItem>& view : views_)
    if (view) engine::Destroy(&view->gameObject());
  views_.clear();
  RunShop* shop = Shop();
  for (RunShop::Shape* shape : shop->Grid().Placed()) {
    BagDragItem& view = MakeShapeView(*shape);
    view.transform().SetParent(&grid_->transform(), false);
    // Cells and views have the same parent and centre anchor, so the first cell's anchored
    // position can be copied unchanged. A shape with no cell ids lands on cell 1.
    const int first = shape->CellIds().empty() ? 1 : shape->CellIds()[0];
    if (first >= 1 && static_cast<size_t>(first) <= cells_.size())
      RectTransform::Of(view.gameObject()).SetAnchoredPosition(RectTransform::Of(cells_[static_cast<size_t>(first - 1)]->gameObject()).anchoredPosition());
    views_.emplace_back(&view);
  }
  for (RunShop::Shape* shape : shop->Row()) views_.emplace_back(&MakeShapeView(*shape));
  LayOutRow();
}

void UIBackPack::LayOutRow() {
  const float pitch = static_cast<float>(Shop()->Grid().layout().CellSize) * kRowScale;
  std::vector<BagDragItem*> row;
  float total = 0.f;
  for (const engine::Ref<BagDragItem>& view : views_) {
    // Placed shapes and the one in hand take no room, so the row closes up when a drag starts.
    if (!view || Shop()->Grid().ContainsItem(*view->Shape) || view->dragging()) continue;
    const Bounds b = BoundsOf(view->Shape->Cells());
    total += static_cast<float>(b.maxX - b.minX + 1) * pitch + (row.empty() ? 0.f : kRowGap);
    row.push_back(view.get());
  }
  // The goods are centred as a group. With a scaled pitch of 60, goods one and two cells wide need
  // 60 + 12 + 120 = 192: x starts at -96, the first is centred at -66, the second starts at -24
  // and is centred at 36.
  float x = -total * 0.5f;
  for (BagDragItem* view : row) {
    const Bounds b = BoundsOf(view->Shape->Cells());
    const float width = static_cast<float>(b.maxX - b.minX + 1) * pitch;
    const float centreX = static_cast<float>(b.minX + b.maxX) * 0.5f * pitch;
    const float centreY = -static_cast<float>(b.minY + b.maxY) * 0.5f * pitch;
    RectTransform& rt = RectTransform::Of(view->gameObject());
    rt.SetLocalScale({kRowScale, kRowScale});
    // The root sits on the first cell and not on the shape's middle, so the middle's offset is
    // taken off. For a good two cells wide that is 30, which puts a root at 6 when the good is
    // centred at 36.
    rt.SetAnchoredPosition({x + width * 0.5f - centreX, -centreY});
    x += width + kRowGap;
  }
}

void UIBackPack::DrawLabels() {
  const RunShop* shop = Shop();
  const PlayerRunData* run = PlayerRunData::Mine();
  if (!shop || !run) return;
  // Cut to whole silver for the text. The colour test uses the exact amount, but with a whole
  // price both agree: 14.9 shows 14 and is short of 15, so a change within one silver needs no
  // redraw.
  const int silver = static_cast<int>(run->Silver);
  const int price = shop->RerollPrice();
  const int free = run->FreeRefreshes;
  if (silver != drawnSilver_) silverText_->SetText(std::to_string(silver));
  if (price != drawnPrice_ || free != drawnFree_ || silver != drawnSilver_) {
    // While a free reroll is left the price is not shown; red while the silver is short.
    priceGroup_->gameObject().SetActive(free <= 0);
    priceText_->SetText(std::to_string(price));
    priceText_->SetColor(run->Silver >= static_cast<float>(price) ? Color::White() : Color{1.f, 0.25f, 0.25f, 1.f});
  }
  drawnSilver_ = silver;
  drawnPrice_ = price;
  drawnFree_ = free;
  adRerollButton_->gameObject().SetActive(shop->AdRerollAvailable());
  // A silver advert in progress disables both reroll buttons, a reroll advert only its own.
  adRerollButton_->SetInteractable(!shop->AdRunning());
  rerollButton_->SetInteractable(!shop->SilverAdRunning());
}

void UIBackPack::OnDragStarted(BagDragItem& item) {
  // Last child of the page, so that it is drawn above the grid and the row, and at full size, so
  // that its cells match the grid's. LayOutRow leaves the item out only if dragging() is already
  // true here.
  item.transform().SetParent(&page_->transform(), true);
  item.transform().SetAsLastSibling();
  RectTransform::Of(item.gameObject()).SetLocalScale({1.f, 1.f});
  LayOutRow();
  OnDragMoved(item);
}

void UIBackPack::OnDragMoved(BagDragItem& item) {
  BagGrid& grid = Shop()->Grid();
  const RunShop::Shape& shape = *item.Shape;
  // A bag goes on locked cells, so these are shown too while it is dragged. Either branch goes
  // over all cells, which wipes the marks of the last move before new ones go on.
  if (shape.IsBag()) {
    for (size_t i = 0; i < cells_.size(); ++i) Paint(static_cast<int>(i + 1), grid.IsActive(static_cast<int>(i + 1)) ? kUsableCell : kLockedCell);
  } else {
    DrawCells();
  }
  const std::vector<int> cells = grid.CellsUnder(shape, item.FindAnchorCell());
  // A shape of three cells with one outside the grid has two cells under it: no fit, and those two
  // get kDoesNotFit. Taken cells do not stop a weapon here. Off the grid the list is empty and
  // nothing is marked.
  const bool fits = cells.size() == shape.Cells().size() && (!shape.IsBag() || grid.CanUnlock(cells));
  for (int cell : cells) Paint(cell, fits ? kFits : kDoesNotFit);
}

void UIBackPack::OnDragEnded(BagDragItem& item, Vec2 pointer) {
  RunShop* shop = Shop();
  RunShop::Shape& shape = *item.Shape;
  const int anchor = item.FindAnchorCell();
  BagGrid::Drop drop;
  if (shop->Grid().CellsUnder(shape, anchor).empty()) {
    // Touching no cell: over another shape, the two may merge.
    RunShop::Shape* target = nullptr;
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::RaycastAll(pointer, hits);
    for (const engine::RaycastResult& hit : hits) {
      // The dragged shape can lie under the pointer too, so its own cells are passed over to reach
      // the one below. The tag is on a cell, a child of the view, hence the search through the
      // parents.
      if (!hit.gameObject || hit.gameObject->tag() != kItemTag) continue;
      const BagDragItem* other = hit.gameObject->GetComponentInParent<BagDragItem>();
      if (other && other != &item && other->Shape) {
        target = other->Shape;
        break;
      }
    }
    drop = target ? shop->DropOn(shape, *target) : shop->Drop(shape, BagGrid::kNone);
  } else {
    drop = shop->Drop(shape, anchor);
  }
  // After the drop only its outcome is read, since a merge may have used up the shape. Redraw then
  // replaces the views, the dragged one included, so item must not be used after it.
  if (drop.outcome == BagGrid::Outcome::Merged) ++compoundParticlePlays_;
  Redraw();
}

void UIBackPack::OnTap(BagDragItem& item) {
  const RunShop::Shape& shape = *item.Shape;
  if (shape.Weapon()) {
    if (links().showCardDetails) links().showCardDetails(shape.Weapon());
  } else if (shape.IsBag() && shape.AdLocked()) {
    if (RunShop::links().showBagOffer) RunShop::links().showBagOffer(shape.BagIndex());
  }
}

void UIBackPack::OnLongPress(BagDragItem& item) {
  const RunShop::Shape& shape = *item.Shape;
  // Works for placed shapes only. Near cells are coloured whether taken or not, but the mark
  // lights only on occupants for which the run data reports a bonus; without run data only the
  // colours show.
  if (!Shop()->Grid().ContainsItem(shape)) return;
  DrawCells();
  const PlayerRunData* run = PlayerRunData::Mine();
  BagGrid& grid = Shop()->Grid();
  for (int cell : shape.NearCells()) {
    Paint(cell, kNearTip);
    const RunShop::Shape* occupant = grid.Occupant(cell);
    if (!occupant || !run || !run->HasNearBonus(shape, *occupant)) continue;
    if (BagDragItem* view = ViewOf(occupant))
      for (engine::Transform* child : view->transform().children())
        if (child->gameObject().name() == "NearTips") child->gameObject().SetActive(true);
  }
}

// Undoes OnLongPress: DrawCells drops the colours, and the marks are switched off on all views
// because no note is kept of which were lit. It can therefore be called when nothing was lit.
void UIBackPack::OnReleased() {
  DrawCells();
  for (const engine::Ref<BagDragItem>& view : views_) {
    if (!view) continue;
    for (engine::Transform* child : view->transform().children())
      if (child->gameObject().name() == "NearTips") child->gameObject().SetActive(false);
  }
}
