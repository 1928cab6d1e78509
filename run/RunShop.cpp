/*
 * Runs the shop between waves: a row of weapon goods with at most one bag offer, and the backpack
 * grid they are dropped on. Show restores or starts the backpack, sets the reroll price and fills
 * the row; drops and rerolls then change it until StartGame closes the shop and hands control back
 * to the run controller. The shop owns the shapes in one list, while the row, the grid and the run
 * data hold bare pointers to them, so a shape must leave those before it is destroyed. Changes to
 * the row, grid or offers raise a revision counter, and the run is saved at set points rather than
 * after each drop.
 */
#include "run/RunShop.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "combat/arena/PlayerBody.h"
#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/ItemService.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "ads/AdShowService.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/MatchSettings.h"
#include "engine/ui/Text.h"
#include "framework/GameUtils.h"
#include "run/GameManager.h"
#include "run/UIMatchInfor.h"

namespace {

// Why the row is being filled. Only the opening counts the extra-goods stat and leaves saving to
// its caller; the advert reroll draws bags by other odds.
enum RefreshMode { kOpening = 0, kReroll = 1, kAdReroll = 2 };

constexpr float kBagChance = 0.4f;
constexpr int kRewardedAd = 3;

// A bag template's cells: its own, else that many in a row.
std::vector<BagCellOffset> BagCells(const RunShop::BagTemplate& bag) {
  // Without a shape, a count of 3 gives the offsets (0,0), (1,0) and (2,0); a count of 0 or less
  // still gives one cell.
  if (!bag.shape.empty()) return bag.shape;
  std::vector<BagCellOffset> cells;
  for (int i = 0; i < std::max(1, bag.cells); ++i) cells.push_back({i, 0});
  return cells;
}

// Turns a saved card number into the game's card. Null, with an error logged, when the data is not
// loaded or no longer knows the number; callers skip that entry, so one bad number does not spoil
// the rest of a save.
WeaponCard* WeaponByNumber(int cardNumber, const char* what) {
  const GameData* db = GameData::Instance();
  WeaponCard* card = db ? db->FindWeapon(cardNumber) : nullptr;
  if (!card) engine::log::Error("shop: the saved {} {} is not a weapon of the game; skipped", what, cardNumber);
  return card;
}

}  // namespace

PlayerRunData* RunShop::Run() const { return PlayerRunData::Mine(); }

// Each point of the stat moves the price by 0.15, rounded to a whole number: a stat of 20 adds 3
// to the base price, and -20 takes 3 off. The price never falls below 0.
int RunShop::RerollPriceFor(float priceStat) {
  const float change = priceStat * 15.f * 0.01f;
  // The current rounding mode is to nearest, halves to the even neighbour.
  const int n = static_cast<int>(std::nearbyint(change));
  return std::max(0, n + kBaseRerollPrice);
}

void RunShop::Show(bool atRunStart) {
  PlayerRunData* run = Run();
  if (!run) {
    engine::log::Error("shop: the local player has no run data; the shop does not open");
    return;
  }
  // Read once here, because the flag is cleared at the end of Show while later steps still depend
  // on it.
  const bool restored = PlayerRunData::LoadedFromSave;
  Grid().Bind(run);
  if (!atRunStart) ++PlayerRunData::WaveIndex;
  else if (restored) {
    // The wave title shows the waves already played (at least 1) until the next wave names itself.
    if (UIMatchInfor* panel = UIMatchInfor::Instance(); panel && panel->WaveName)
      panel->WaveName->SetText(GameUtils::Localize(UIMatchInfor::kWaveTitleKey, std::max(1, PlayerRunData::WaveIndex)));
    // Must come before the goods are refreshed: weapons that no longer fit the grid are queued
    // here and join the row there.
    RestoreBackpack(*run);
  }
  else {
    // A new run: shapes of an earlier run are no longer in the backpack.
    const std::vector<Shape*> placed = grid_.Placed();
    // One placed shape that the run does not list is enough to show that the grid belongs to an
    // earlier run. The grid then forgets all its shapes before they are destroyed, so it is never
    // left pointing at freed ones.
    for (Shape* shape : placed) {
      if (std::find(run->BagShapes.begin(), run->BagShapes.end(), shape) != run->BagShapes.end()) continue;
      grid_.Forget();
      for (Shape* old : placed) Destroy(*old);
      break;
    }
  }

  open_ = true;
  adRerollAvailable_ = true;
  rerollPrice_ = RerollPriceFor(run->GetStat(StatKey("refresh_shop_price")));
  RefreshGoods(kOpening);

  if (PlayerBody* body = PlayerBody::Local()) {
    body->CurrentStats.def = 0.f;
    // Keeps the health missing at opening, not the health left. With 80 of 100 this is 20, so if a
    // weapon raises the maximum to 120 the player stands at 100.
    reduceHp_ = body->MaxStats.health - body->CurrentStats.health;
  }
  if (links().shown) links().shown();
  // A restored run has just been read from the save, so it only needs its health worked out again;
  // a fresh opening is written out.
  if (restored) UpdateHealth();
  else SaveRun();
  PlayerRunData::LoadedFromSave = false;
}

void RunShop::StartGame() {
  if (!open_) return;
  // Closed before anything else is called, so a second press of start returns at once and cannot
  // start the wave twice.
  open_ = false;
  if (links().hidden) links().hidden();
  if (GameManager* run = GameManager::Instance()) run->ContinueStartGame();
  else engine::log::Error("shop: there is no run controller; the wave does not start");
  if (!PlayerRunData::LoadedFromSave) SaveRun();
}

// Loads the layout on first use. Code that may run before the layout is loaded goes through here
// rather than touching the grid directly.
BagGrid& RunShop::Grid() {
  if (!layoutLoaded_) SetLayout(BagLayout::Load());
  return grid_;
}

void RunShop::SetLayout(BagLayout layout) {
  layoutLoaded_ = true;
  // Bag templates set beforehand win over those of the layout. They are copied now because the
  // layout is moved into the grid below.
  if (BagTemplates.empty()) {
    for (const BagShapeCells& bag : layout.Bags)
      BagTemplates.push_back({static_cast<int>(bag.cells.size()), bag.needsAd, bag.cells});
  }
  grid_.Forget();
  grid_ = BagGrid(std::move(layout));
  // The new grid knows no run yet, so it is bound again.
  grid_.Bind(Run());
  ++revision_;
}

RunShop::Shape* RunShop::CurBag() const {
  for (Shape* shape : row_)
    if (shape->IsBag()) return shape;
  return nullptr;
}

// Takes the shape off the row, then frees it; the reference is dead afterwards. The grid is not
// told, so callers clearing placed shapes make it forget them first.
void RunShop::Destroy(Shape& shape) {
  std::erase(row_, &shape);
  std::erase_if(shapes_, [&](const std::unique_ptr<Shape>& s) { return s.get() == &shape; });
}

void RunShop::ClearRow() {
  // The whole row goes, the offered bag too; shapes placed in the grid stay.
  for (Shape* shape : std::vector<Shape*>(row_)) Destroy(*shape);
  offers_.clear();
}

// Makes a shape the shop owns but puts it neither in the row nor in the grid; the caller does
// that. Each shape is allocated on its own, so pointers to it stay valid while the owning list
// grows.
RunShop::Shape& RunShop::MakeWeaponShape(WeaponCard* weapon) {
  const BagShapeCells* cells = weapon ? Grid().layout().ShapeOf(weapon->ShapeType) : nullptr;
  if (!cells) {
    engine::log::Error("shop: weapon {} has a shape the backpack layout lacks; it takes one cell",
                       weapon ? weapon->CardNumber : 0);
  }
  shapes_.push_back(std::make_unique<Shape>(weapon, cells ? cells->cells : std::vector<BagCellOffset>{{0, 0}}));
  return *shapes_.back();
}

std::vector<WeaponCard*> RunShop::SavedRow() const {
  std::vector<WeaponCard*> cards;
  const SaveManager* saves = SaveManager::Instance();
  if (!saves || !saves->GameSaveData) return cards;
  for (int32_t number : saves->GameSaveData->ShopItems)
    if (WeaponCard* card = WeaponByNumber(number, "shop good")) cards.push_back(card);
  return cards;
}

// Empties the row and fills it again, either from the save or by a new roll. The saved path draws
// no random numbers, so a restored shop shows the same goods and bag offer as before.
void RunShop::RefreshGoods(int mode) {
  PlayerRunData* run = Run();
  if (!run) return;
  // Called for its side effect: loading the layout can fill the bag templates, which the index
  // check and the bag draw below need.
  Grid();
  ClearRow();
  std::vector<WeaponCard*> weapons;
  if (PlayerRunData::LoadedFromSave) {
    weapons = SavedRow();
    // Weapons that found no place in the restored backpack become goods of the row, and the queue
    // is emptied so that they are added once.
    weapons.insert(weapons.end(), unplacedRestored_.begin(), unplacedRestored_.end());
    unplacedRestored_.clear();
    bagIndex_ = run->CurrentBagIndex;
    bagAd_ = run->CurrentBagAd;
    // An index of -1 is valid and means no bag. Anything else outside the templates would read
    // past their end below, so it is dropped.
    if (bagIndex_ < -1 || bagIndex_ >= static_cast<int>(BagTemplates.size())) {
      engine::log::Error("shop: the saved bag offer {} is not one of the {} bags; no bag is offered", bagIndex_,
                         BagTemplates.size());
      bagIndex_ = -1;
      bagAd_ = false;
    }
  } else {
    // The stat's fraction is cut off: 1.9 adds one good, not two. Rerolls offer the base count
    // whatever the stat says.
    const int n = mode == kOpening
                      ? kBaseOfferCount + static_cast<int>(std::trunc(run->GetStat(StatKey("refresh_shop_num"))))
                      : kBaseOfferCount;
    const bool firstShop = mode == kOpening && PlayerRunData::WaveIndex == 0;
    if (ItemService* items = ItemService::Instance()) {
      offers_ = items->RollShopGoods(PlayerRunData::WaveIndex, n, {}, nullptr, firstShop);
    } else {
      engine::log::Error("shop: there is no item service; the row is empty");
    }
    for (const ShopItem& offer : offers_) {
      if (WeaponCard* weapon = offer.Card ? offer.Card->AsWeapon() : nullptr) weapons.push_back(weapon);
      else engine::log::Error("shop: the roll offered a card that is not a weapon; it is left out of the row");
    }
    bagIndex_ = -1;
    bagAd_ = false;
    const float v = engine::Random::Global().Value();
    // A draw of 0.39 brings a bag and 0.4 does not. For an advert reroll the limit is 1 instead.
    if (v < (mode == kAdReroll ? 1.f : kBagChance)) {
      bagIndex_ = PickBagTemplate(mode);
      if (bagIndex_ >= 0) {
        bagAd_ = BagTemplates[static_cast<size_t>(bagIndex_)].needsAd;
        // The bag takes the last weapon's place.
        if (!weapons.empty()) weapons.pop_back();
      }
    }
  }
  for (WeaponCard* weapon : weapons) row_.push_back(&MakeWeaponShape(weapon));
  // The bag goes in after the weapons, and BackToRow relies on this to keep returned weapons ahead
  // of it.
  if (bagIndex_ >= 0) {
    const BagTemplate& bag = BagTemplates[static_cast<size_t>(bagIndex_)];
    shapes_.push_back(std::make_unique<Shape>(Shape::Bag(bagIndex_, BagCells(bag), bagAd_)));
    row_.push_back(shapes_.back().get());
  }
  ++revision_;
  // At opening, Show saves by itself once the health is settled.
  if (mode != kOpening) SaveRun();
}

// Draws a size class, then one template of that class. Normally 70% of draws ask for three cells
// or more, 20% for two and 10% for one; after an advert it is half two cells, half one. So a draw
// of 0.75 means two cells normally and one cell after an advert. Returns -1 when no template has
// the drawn size.
int RunShop::PickBagTemplate(int mode) {
  const float v = engine::Random::Global().Value();
  const float t0 = mode == kAdReroll ? 0.f : 0.7f;
  const float t1 = mode == kAdReroll ? 0.5f : 0.9f;
  const auto fits = [&](const BagTemplate& bag) {
    if (v < t0) return bag.cells >= 3;
    if (v < t1) return bag.cells == 2;
    return bag.cells == 1;
  };
  std::vector<int> candidates;
  for (size_t i = 0; i < BagTemplates.size(); ++i)
    if (fits(BagTemplates[i])) candidates.push_back(static_cast<int>(i));
  if (candidates.empty()) {
    engine::log::Error("shop: no bag of the drawn size class; no bag is offered");
    return -1;
  }
  return candidates[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int32_t>(candidates.size())))];
}

bool RunShop::Reroll() {
  PlayerRunData* run = Run();
  if (!run || !open_) return false;
  // A free refresh is used up before any silver is touched. When neither covers the reroll, the
  // row stays as it is and the player is told.
  if (run->FreeRefreshes >= 1) {
    --run->FreeRefreshes;
  } else if (run->Silver >= static_cast<float>(rerollPrice_)) {
    run->AddSilver(static_cast<float>(-rerollPrice_));
  } else {
    if (links().notEnoughSilver) links().notEnoughSilver();
    return false;
  }
  RefreshGoods(kReroll);
  return true;
}

bool RunShop::AdReroll() {
  if (!open_ || !adRerollAvailable_) return false;
  // One advert reroll for each opening of the shop; Show makes it available again.
  adRerollAvailable_ = false;
  RefreshGoods(kAdReroll);
  return true;
}

void RunShop::OnSilverAdReward() {
  if (PlayerRunData* run = Run()) run->AddSilver(kSilverAdReward);
}

// The index counts the goods without the bag, and it shifts after each success because the good
// leaves the row. True only when the weapon was placed or merged; a weapon that was returned gives
// false.
bool RunShop::Place(size_t goodIndex, int anchorId) {
  const std::vector<const Shape*> goods = Goods();
  if (goodIndex >= goods.size()) return false;
  // Goods hands out const pointers, but the shapes themselves are the shop's own and not const, so
  // casting is allowed.
  const BagGrid::Drop drop = Drop(*const_cast<Shape*>(goods[goodIndex]), anchorId);
  return drop.outcome == BagGrid::Outcome::Placed || drop.outcome == BagGrid::Outcome::Merged;
}

void RunShop::MarkBought(const Shape& shape) {
  for (ShopItem& offer : offers_) {
    // Stops at the first unbought offer of the same card, so of two equal offers each purchase
    // marks one.
    if (!offer.IsBought && offer.Card == shape.Weapon()) {
      offer.IsBought = true;
      break;
    }
  }
}

void RunShop::BackToRow(Shape& shape) {
  // Bags are always in the row; a weapon is appended to the goods when it is not there.
  if (shape.IsBag() || !shape.Weapon()) return;
  if (std::find(row_.begin(), row_.end(), &shape) != row_.end()) return;
  // Without a bag this is the end of the row, so the weapon is simply appended.
  const auto bag = std::find_if(row_.begin(), row_.end(), [](const Shape* s) { return s->IsBag(); });
  row_.insert(bag, &shape);
}

// Lets the grid decide the outcome, then brings the row, offers and health into line. After a
// merge or an unlock the dropped shape has been destroyed, so the caller must not use it again.
BagGrid::Drop RunShop::Drop(Shape& shape, int anchorId) {
  BagGrid::Drop drop = Grid().DropAt(shape, anchorId);
  AfterDrop(shape, drop);
  return drop;
}

BagGrid::Drop RunShop::DropOn(Shape& shape, Shape& target) {
  BagGrid::Drop drop = Grid().DropOn(shape, target);
  AfterDrop(shape, drop);
  return drop;
}

void RunShop::AfterDrop(Shape& shape, BagGrid::Drop& drop) {
  using Outcome = BagGrid::Outcome;
  // Noted before the row changes. Only a shape coming from the row is a purchase; moving one
  // already in the grid marks no offer as bought.
  const bool inRow = std::find(row_.begin(), row_.end(), &shape) != row_.end();
  switch (drop.outcome) {
    case Outcome::Placed:
      if (inRow) MarkBought(shape);
      // The shape is still owned by the shop; only its place in the row ends.
      std::erase(row_, &shape);
      break;
    case Outcome::Merged:
      if (inRow) MarkBought(shape);
      Destroy(shape);
      break;
    case Outcome::Unlocked:
      Destroy(shape);
      // Clears the offer as well as the shape, or the next save would offer the opened bag again.
      SetBagEquip();
      break;
    case Outcome::NeedsAd:
      // The bag stays in the row with its lock, and the player is asked about the advert instead.
      if (links().showBagOffer) links().showBagOffer(shape.BagIndex());
      break;
    case Outcome::Returned:
      BackToRow(shape);
      break;
  }
  // A shape pushed out of the grid is a good of the row again (and of the save).
  for (Shape* out : drop.pushedOut) BackToRow(*out);
  ++revision_;
  // Weapons entering or leaving the grid can change the player's stats, so they are worked out
  // again after each drop, whatever its outcome.
  UpdateHealth();
}

bool RunShop::WatchAdForReroll() {
  if (!open_ || !adRerollAvailable_ || rerollAdRunning_) return false;
  // Set before the advert is asked for. If a callback ran during that call, setting the flag
  // afterwards would leave it on for good.
  rerollAdRunning_ = true;
  // The advert can outlast the shop, so the callbacks look it up through this reference and do
  // nothing once it is gone.
  engine::Ref<RunShop> self(this);
  const bool started = AdShowService::ShowAd(
      kRewardedAd,
      [self] {
        if (RunShop* shop = self.get()) {
          shop->rerollAdRunning_ = false;
          // AdReroll checks again that the shop is open, so an advert that ends after the wave has
          // started changes no goods.
          shop->AdReroll();
        }
      },
      [self] {
        if (RunShop* shop = self.get()) shop->rerollAdRunning_ = false;
      },
      {});
  if (!started) rerollAdRunning_ = false;
  ++revision_;
  return started;
}

// Unlike the advert reroll, this needs no open shop and has no limit for each opening; it only
// refuses while an earlier silver advert is running.
bool RunShop::WatchAdForSilver() {
  if (silverAdRunning_) return false;
  silverAdRunning_ = true;
  engine::Ref<RunShop> self(this);
  const bool started = AdShowService::ShowAd(
      kRewardedAd,
      [self] {
        if (RunShop* shop = self.get()) {
          shop->silverAdRunning_ = false;
          shop->OnSilverAdReward();
        }
      },
      [self] {
        if (RunShop* shop = self.get()) shop->silverAdRunning_ = false;
      },
      {});
  if (!started) silverAdRunning_ = false;
  ++revision_;
  return started;
}

// Forgets the bag offer as it would be saved. The bag's shape is not touched here; AfterDrop
// destroys it first.
void RunShop::SetBagEquip() {
  bagIndex_ = -1;
  bagAd_ = false;
  ++revision_;
}

// The lock is held twice, in the offer that gets saved and in the shape being dragged, and both
// must be lifted together.
void RunShop::SetBagAdUnLock() {
  bagAd_ = false;
  if (Shape* bag = CurBag()) bag->LiftAdLock();
  ++revision_;
}

void RunShop::UpdateHealth() {
  if (links().updatePlayerStats) links().updatePlayerStats();
  // Runs after the stats are refreshed, since it starts from the new maximum and takes off the
  // health that was missing when the shop opened.
  if (PlayerBody* body = PlayerBody::Local()) body->CurrentStats.health = body->MaxStats.health - reduceHp_;
}

std::vector<BagShape*> RunShop::RowShapes() const {
  std::vector<BagShape*> shapes;
  for (Shape* s : row_)
    if (!s->IsBag()) shapes.push_back(s);
  return shapes;
}

std::vector<const RunShop::Shape*> RunShop::Goods() const {
  std::vector<const Shape*> goods;
  for (const Shape* s : row_)
    if (!s->IsBag()) goods.push_back(s);
  return goods;
}

void RunShop::SaveRun() {
  // Only single-player runs are saved; other modes return without an error.
  if (MatchSettings::mode != GameMode::Single) return;
  PlayerRunData* run = Run();
  SaveManager* saves = SaveManager::Instance();
  if (!run || !saves) return;
  // The save takes the row without its bag, which is stored apart as an index and an advert flag.
  const std::vector<BagShape*> row = RowShapes();
  if (!saves->SaveGameData(run->BuildGameSave(row, bagIndex_, bagAd_))) {
    engine::log::Error("shop: the run could not be saved; the last saved run is kept");
  }
}

// Rebuilds the grid from the saved items. Relies on Show having loaded the layout and bound the
// grid to this run.
void RunShop::RestoreBackpack(PlayerRunData& run) {
  // The weapons themselves came back with the run data; only their shapes are rebuilt.
  const std::vector<Shape*> old = grid_.Placed();
  // Forgotten before the old shapes are freed, so the grid keeps no pointers to them.
  grid_.Forget();
  for (Shape* shape : old) Destroy(*shape);
  run.BagShapes.clear();
  for (const SaveDragItem& item : run.SavedBagItems) {
    WeaponCard* weapon = WeaponByNumber(item.CardNumber, "backpack weapon");
    if (!weapon) continue;
    Shape& shape = MakeWeaponShape(weapon);
    if (grid_.Restore(shape, item)) continue;
    // It goes back to the row, and its weapon leaves the run until it is placed again.
    Destroy(shape);
    unplacedRestored_.push_back(weapon);
    // Looked up first, so removal is only asked for when the run still holds a weapon with this
    // number.
    if (std::any_of(run.Weapons.begin(), run.Weapons.end(), [&](const WeaponCard* w) { return w->CardNumber == weapon->CardNumber; }))
      run.RemoveWeapon(weapon);
  }
  // Done once, after the last saved item has been tried.
  grid_.AdoptRestored();
  ++revision_;
}

void RunShop::OnDestroy() {
  // The run data outlives the run scene: it must not keep pointers to this shop's shapes.
  if (PlayerRunData* run = Run()) {
    // Removes only shapes owned by this shop, while they still exist to be compared; their owning
    // list is freed after this hook.
    std::erase_if(run->BagShapes, [this](BagShape* s) {
      return std::any_of(shapes_.begin(), shapes_.end(), [s](const std::unique_ptr<Shape>& p) { return p.get() == s; });
    });
  }
  // Cleared only if it still points here, so a shop that has since taken over stays registered.
  if (instance_.get() == this) instance_ = nullptr;
}
