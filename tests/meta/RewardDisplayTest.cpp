// The reward display: rewards of every kind on both display paths reach the profile once and are
// on disk when they show (a killed and restarted game finds them); the cells the list modes use;
// the description's close button by mode; and the gift popup's countdown, keeping and lapse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ClientStaticConfig.h"
#include "data/EquipData.h"
#include "data/RewardEntry.h"
#include "data/SaveManager.h"
#include "engine/ui/Text.h"
#include "meta/UIMenuGetGoods.h"
#include "meta/UIMenuGift.h"
#include "meta/UIShowGetGoods.h"
#include "meta/UIShowItemBase.h"
#include "tests/run/RewardPageFixture.h"

namespace {

using rewardpage::RewardPageTest;

// A snapshot of what a reward can change in the profile. The defaulted comparison covers the five
// counts, so a reward that also changes a count it should not touch fails the test.
struct Totals {
  int golds = 0, diamonds = 0, strength = 0, fragments = 0, pieces = 0;
  bool operator==(const Totals&) const = default;
};
// GoogleTest finds this operator by argument lookup and prints readable totals when a comparison
// fails.
std::ostream& operator<<(std::ostream& os, const Totals& t) {
  return os << "{gold " << t.golds << ", diamonds " << t.diamonds << ", stamina " << t.strength << ", fragments "
            << t.fragments << ", pieces " << t.pieces << "}";
}

class RewardDisplayTest : public RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    // The readers are registered before a test opens either menu.
    UIMenuGetGoods::RegisterTemplateReaders();
    UIMenuGift::RegisterTemplateReaders();
    // Stamina of 28 plus the 10 of the stamina case gives 38, which shows whether a grant is cut
    // at the cap. The starting state is saved so that a relaunch begins from it too.
    Profile().StrengthNumber = 28;
    Profile().EquipDatas.clear();
    ASSERT_TRUE(Saves().Save());
    // The fragments case needs a real weapon name; at(0) throws, and so fails the test, if the
    // list is empty.
    weapon = shipped->GetWeaponsOfRarity(1, true).at(0);
  }
  Totals Now() {
    const PlayerSave& p = Profile();
    int fragments = 0;
    // Fragments are stored per weapon, so the total is summed over the entries. Weapon and
    // equipment pieces share EquipDatas and are counted together.
    for (const WeaponDebris& d : p.WeaponDebries) fragments += d.Count;
    return {p.GoldsNumber, p.DiamondNumber, p.StrengthNumber, fragments, static_cast<int>(p.EquipDatas.size())};
  }
  UIMenuGetGoods& Menu() {
    UIMenuGetGoods* menu = Open<UIMenuGetGoods>(MenuId::MenuGetGoods);
    // GoogleTest's ASSERT macros need a function that returns void, which is why this is an
    // EXPECT.
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  // Looks at each cell's own active flag, not at whether its parents are shown, and returns the
  // indices in ascending order.
  static std::vector<size_t> ShownCells(const UIMenuGetGoods& menu) {
    std::vector<size_t> out;
    for (size_t i = 0; i < menu.Items.size(); ++i)
      if (menu.Items[i]->gameObject().activeSelf()) out.push_back(i);
    return out;
  }

  const WeaponCard* weapon = nullptr;
};

// --- both display paths, one kind each ---

enum class Path { Lines, Goods };

// One reward on one display path. The gained totals are the change against the snapshot taken
// before the grant, not final values.
struct KindCase {
  const char* what;
  Path path;
  RewardKind kind;
  int amount;  // the card number for a piece
  Totals gained;
};

// A class of its own keeps the parameters away from the plain RewardDisplayTest cases, which run
// once.
class DisplayPathTest : public RewardDisplayTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DisplayPathTest, TheRewardIsGrantedOnceAndShown) {
  const KindCase& c = GetParam();
  const Totals before = Now();
  UIMenuGetGoods& menu = Menu();
  // The two paths differ in who grants. ShowGetGoods takes the lines and grants them itself, while
  // on the other path GrantAll() pays first and the menu just shows the entries it returns.
  // Granting in both places would double the totals checked below.
  if (c.path == Path::Lines) {
    const RewardEntry line{c.kind, 0, c.amount, c.kind == RewardKind::WeaponDebris ? weapon->ItemName : "", 1};
    menu.ShowGetGoods(std::vector<RewardEntry>{line});
    ASSERT_EQ(menu.ShowPanel->Cells.size(), 1u);
    engine::GameObject& cell = *menu.ShowPanel->Cells[0];
    EXPECT_TRUE(cell.activeInHierarchy());
    EXPECT_EQ(cell.transform().Find("Num")->gameObject().GetComponent<engine::Text>()->text(),
              "x" + std::to_string(c.amount));
    // The fragment mark has to be switched off for the other kinds as well as on for fragments.
    EXPECT_EQ(cell.transform().Find("debris")->gameObject().activeSelf(), c.kind == RewardKind::WeaponDebris);
  } else {
    RewardItemData bundle;
    bundle.Datas = {{c.kind, c.amount}};
    menu.SetTypeId(GetGoodsMode::GetGoods, bundle.GrantAll());
    EXPECT_EQ(ShownCells(menu), std::vector<size_t>{UIMenuGetGoods::kSingleCell});
    const UIShowItemBase& cell = *menu.Items[UIMenuGetGoods::kSingleCell];
    // A granted piece comes with its own equipment record; a currency has none.
    EXPECT_EQ(cell.Equip != nullptr, c.gained.pieces == 1);
    EXPECT_FALSE(cell.ItemName->text().empty());
  }
  const Totals expected{before.golds + c.gained.golds, before.diamonds + c.gained.diamonds,
                        before.strength + c.gained.strength, before.fragments + c.gained.fragments,
                        before.pieces + c.gained.pieces};
  EXPECT_EQ(Now(), expected);
  // Nothing in the test saves after the grant, so the totals survive the relaunch only if the
  // display path wrote them.
  Relaunch();
  EXPECT_EQ(Now(), expected) << "after a restart";
}

// The last braces list gold, diamonds, stamina, fragments and pieces in that order. For the two
// piece cases the amount is a card number and the gain is one piece. The names become test names,
// so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DisplayPathTest,
    ::testing::Values(KindCase{"lines_gold", Path::Lines, RewardKind::Golds, 50, {50, 0, 0, 0, 0}},
                      KindCase{"lines_diamonds", Path::Lines, RewardKind::Diamond, 7, {0, 7, 0, 0, 0}},
                      // 28 + 10: stamina may pass its cap of 30 here
                      KindCase{"lines_stamina", Path::Lines, RewardKind::Strength, 10, {0, 0, 10, 0, 0}},
                      KindCase{"lines_fragments", Path::Lines, RewardKind::WeaponDebris, 3, {0, 0, 0, 3, 0}},
                      KindCase{"goods_gold", Path::Goods, RewardKind::Golds, 75, {75, 0, 0, 0, 0}},
                      KindCase{"goods_diamonds", Path::Goods, RewardKind::Diamond, 9, {0, 9, 0, 0, 0}},
                      KindCase{"goods_weapon_piece", Path::Goods, RewardKind::Weapon, 20001, {0, 0, 0, 0, 1}},
                      KindCase{"goods_equipment_piece", Path::Goods, RewardKind::Equip, 30001, {0, 0, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.what); });

// --- the list and description modes ---

TEST_F(RewardDisplayTest, OneRewardUsesTheCentreCellAndSeveralTheFirstCells) {
  UIMenuGetGoods& menu = Menu();
  ASSERT_GE(menu.Items.size(), UIMenuGetGoods::kMinCells);
  const std::vector<GoodsEntry> one = {{RewardKind::Golds, 10, nullptr}};
  menu.SetTypeId(GetGoodsMode::SeeGoods, one);
  // A lone reward is put in cell 10 rather than cell 0.
  EXPECT_EQ(ShownCells(menu), std::vector<size_t>{10});
  const std::vector<GoodsEntry> two = {{RewardKind::Golds, 10, nullptr}, {RewardKind::Diamond, 2, nullptr}};
  menu.SetTypeId(GetGoodsMode::SeeGoods, two);
  // The menu is reused without reopening, so this also checks that cell 10 from the list before is
  // hidden again.
  EXPECT_EQ(ShownCells(menu), (std::vector<size_t>{0, 1}));
  std::vector<GoodsEntry> many(13, GoodsEntry{RewardKind::Golds, 1, nullptr});
  menu.SetTypeId(GetGoodsMode::SeeGoods, many);
  EXPECT_EQ(ShownCells(menu).size(), 13u) << "more rewards than cells get cells of their own";
  EXPECT_EQ(Now().golds, 0) << "a preview grants nothing";
}

TEST_F(RewardDisplayTest, ClickingACurrencyDoesNothingAndAPreviewedWeaponShowsItsCard) {
  UIMenuGetGoods& menu = Menu();
  // The entries carry no equipment record. A preview has no owned piece to show, so the weapon's
  // description has to come from card number 20001.
  const std::vector<GoodsEntry> entries = {{RewardKind::Golds, 10, nullptr}, {RewardKind::Weapon, 20001, nullptr}};
  menu.SetTypeId(GetGoodsMode::SeeGoods, entries);
  menu.Items[0]->Clicked();
  EXPECT_FALSE(menu.GoodsDesc->activeSelf());
  menu.Items[1]->Clicked();
  EXPECT_TRUE(menu.GoodsDesc->activeSelf());
  ASSERT_NE(menu.ShownCard(), nullptr);
  EXPECT_EQ(menu.ShownCard()->CardNumber, 20001);
  menu.OnClickCloseGoodsDesc();
  EXPECT_FALSE(menu.GoodsDesc->activeSelf());
  EXPECT_TRUE(menus->IsOverlayMenu(MenuId::MenuGetGoods)) << "a list opening only hides the description";
}

TEST_F(RewardDisplayTest, ADescriptionOpeningClosesTheMenuFromTheDescription) {
  UIMenuGetGoods& menu = Menu();
  // The piece exists just here and is not added to the profile; the menu must show this very
  // object, as the pointer comparison below checks.
  auto piece = std::make_shared<EquipData>();
  piece->CardNumber = 30001;
  menu.SetTypeId(GetGoodsMode::GetGoodsInfo, piece);
  EXPECT_TRUE(menu.GoodsDesc->activeSelf());
  EXPECT_FALSE(menu.GoodsList->activeSelf());
  EXPECT_EQ(menu.ShownEquip(), piece.get());
  ASSERT_EQ(menu.Entries.size(), 1u);
  // The single entry's kind is worked out from the piece, since the call passes no kind.
  EXPECT_EQ(menu.Entries[0].Kind, RewardKind::Equip);
  // The same call that hid the description over a list closes the whole menu here, because there
  // is no list to go back to.
  menu.OnClickCloseGoodsDesc();
  EXPECT_FALSE(menus->IsOverlayMenu(MenuId::MenuGetGoods));
}

// --- the gift popup ---

class GiftTest : public RewardDisplayTest {
 protected:
  void SetUp() override {
    RewardDisplayTest::SetUp();
    now = 1'700'000'000;
    // The game's clock reads the member, so a test moves time on by adding seconds to it. The
    // lambda holds this fixture's pointer, so TearDown must clear it before the fixture is
    // destroyed.
    SaveManager::clock = [this] { return now; };
    ClientStaticConfig config;
    GiftConfig kept;
    kept.Id = 7;
    kept.TypeId = GiftType::Goods;
    kept.Name = "Txt_Gift_Name";
    kept.Context = "Txt_Gift_Context";
    kept.Items = {1, 500};
    // The limit is in hours: 24 becomes a countdown of 86,400 seconds. The second gift's -1 means
    // no countdown, and it cannot be kept for later.
    kept.LimitTime = 24;
    GiftConfig once = kept;
    once.Id = 8;
    once.Name = "Txt_Gift_Once";
    once.LimitTime = -1;
    config.Gifts = {kept, once};
    // Installed before the tests look gifts up by id, as GetGiftConfig has to find 7 and 8 in it.
    ClientStaticConfig::SetInstance(config);
    gift = Open<UIMenuGift>(MenuId::MenuGift);
    ASSERT_NE(gift, nullptr);
  }
  void TearDown() override {
    SaveManager::clock = nullptr;
    RewardDisplayTest::TearDown();
  }
  // Stores the answer with the gift's id: 1 for accepted and 0 for declined. An empty list
  // therefore means that the popup has not answered yet.
  UIMenuGift::Result Record() {
    return [this](int r, const GiftConfig& g) { results.push_back({r, g.Id}); };
  }

  int64_t now = 0;
  UIMenuGift* gift = nullptr;
  std::vector<std::pair<int, int>> results;
};

TEST_F(GiftTest, AKeepableOfferCountsDownAndDecliningKeepsItOnce) {
  gift->SetTypeId(*SaveManager::GetGiftConfig(7), Record(), 3);
  EXPECT_EQ(gift->TxtTime->text(), "24:00:00");
  Frames(150);  // 2.5 s
  EXPECT_NEAR(gift->RemainingSeconds, 86'400.0 - 2.5, 0.02) << "counted down by the frames' time";
  // 86,397.5 seconds are left and the half second is dropped in the text. The test clock has not
  // moved, so the countdown runs on frame time alone.
  EXPECT_EQ(gift->TxtTime->text(), "23:59:57");
  gift->OnClickCancelBuy();
  EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{0, 7}}));
  ASSERT_EQ(Profile().GiftDatas.size(), 1u);
  // The expiry is the clock plus the full 24 hours; the 2.5 seconds spent looking at the popup are
  // not taken off.
  EXPECT_EQ(Profile().GiftDatas[0].ExpireTime, now + 86'400);
  EXPECT_EQ(Profile().GiftDatas[0].Value, 3);

  gift = Open<UIMenuGift>(MenuId::MenuGift);
  gift->SetTypeId(*SaveManager::GetGiftConfig(7), Record(), 3);
  gift->OnClickCancelBuy();
  EXPECT_EQ(Profile().GiftDatas.size(), 1u) << "declining it again while it is kept adds nothing";
  Relaunch();
  EXPECT_EQ(Profile().GiftDatas.size(), 1u);
}

TEST_F(GiftTest, AnOfferThatCannotBeKeptAsksBeforeItIsDeclined) {
  gift->SetTypeId(*SaveManager::GetGiftConfig(8), Record(), 0);
  EXPECT_EQ(gift->TxtTime->text(), "");
  // The first decline swaps the offer for the confirmation panel and reports nothing, since this
  // offer would be gone for good.
  gift->OnClickCancelBuy();
  EXPECT_FALSE(gift->GiftContext->activeSelf());
  EXPECT_TRUE(gift->SureOk->activeSelf());
  EXPECT_TRUE(results.empty());
  // Leaving the confirmation returns to the offer with the answer still open; the close after it
  // is what reports 0.
  gift->OnClickCloseSure();
  EXPECT_TRUE(gift->GiftContext->activeSelf());
  gift->UIResponse_Close();
  EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{0, 8}}));
  EXPECT_TRUE(Profile().GiftDatas.empty());
}

TEST_F(GiftTest, AnOfferIsAcceptedOnlyWhenItsAdvertCompletes) {
  gift->SetTypeId(*SaveManager::GetGiftConfig(7), Record(), 0);
  gift->OnClickBuy();
  EXPECT_EQ(ads.lastKind, 3);
  // A failed advert leaves the offer open and unanswered, so the next click can ask for another
  // one.
  ads.Fail();
  EXPECT_FALSE(gift->Accepted);
  EXPECT_TRUE(results.empty());
  gift->OnClickBuy();
  ads.Complete();
  EXPECT_TRUE(gift->Accepted);
  EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{1, 7}}));
  EXPECT_FALSE(menus->IsOverlayMenu(MenuId::MenuGift));
}

TEST_F(GiftTest, AKeptGiftCannotBeAcceptedOnceItHasLapsed) {
  // The fields are the gift's id, its expiry time and its value. With 60 seconds left the popup
  // starts at one minute.
  const GiftData kept{7, now + 60, 4};
  ASSERT_TRUE(gift->SetTypeId(kept, Record()));
  EXPECT_EQ(gift->TxtTime->text(), "00:01:00");
  // One second past the expiry. The click has to check the clock before it asks for an advert.
  now += 61;
  gift->OnClickBuy();
  EXPECT_EQ(ads.asked, 0) << "no advert for a lapsed gift";

  // An advert started in time that finishes after the gift lapsed grants nothing either.
  gift = Open<UIMenuGift>(MenuId::MenuGift);
  const GiftData later{7, now + 60, 4};
  ASSERT_TRUE(gift->SetTypeId(later, Record()));
  gift->OnClickBuy();
  ASSERT_EQ(ads.asked, 1);
  // The expiry is checked a second time when the advert completes, as the gift had 60 seconds left
  // at the click and 120 have passed.
  now += 120;
  ads.Complete();
  EXPECT_FALSE(gift->Accepted);
  EXPECT_TRUE(results.empty());
}

TEST_F(GiftTest, AnEarlierOffersLateAdvertDoesNotAcceptTheNextOffer) {
  gift->SetTypeId(*SaveManager::GetGiftConfig(8), Record(), 0);
  gift->OnClickBuy();
  // The popup is reused while the advert for gift 8 is still running. Its completion belongs to
  // the replaced offer and must not be booked for gift 7.
  gift->SetTypeId(*SaveManager::GetGiftConfig(7), Record(), 0);
  ads.Complete();
  EXPECT_FALSE(gift->Accepted);
  EXPECT_TRUE(results.empty());
}

TEST_F(GiftTest, TheGamesGiftOfferOpensThePopup) {
  bool accepted = false;
  // Present hands its callback the answer without the gift. The frames after it let the popup open
  // before the click.
  UIMenuGift::Present(*SaveManager::GetGiftConfig(8), [&](int r) { accepted = r == 1; });
  Frames(2);
  gift->OnClickBuy();
  ads.Complete();
  EXPECT_TRUE(accepted);
}

}  // namespace
