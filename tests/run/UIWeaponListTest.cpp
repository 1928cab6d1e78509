// The NPC panel's weapon strip: weapons, free slots and crossed-out slots by the run's
// "weapon_slot", a run without slots leaving the strip as it was, touches on a weapon showing its
// card in the panel and crossed-out cells taking no touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/units/PlayerRunData.h"
#include "combat/units/RunStatCatalog.h"
#include "data/UIItemBase.h"
#include "data/WeaponCard.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "run/UIWarehouse.h"
#include "run/UIWeaponList.h"
#include "tests/run/RewardPageFixture.h"

namespace {

// A cell's state is worked out by ShownAs from two facts: whether the cell holds a property and,
// if it holds none, whether its icon object is active.
enum class Shown { Weapon, Free, Crossed };

class UIWeaponListTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    RewardPageTest::SetUp();
    UIWarehouse::RegisterTemplateReaders();
    local->SetCharacter(shipped->AllCharacter[0]);
  }
  // Changes the run's data alone; the strip follows at the next UpdateWeaponList or when the panel
  // opens. The weapons are the first tier 1 cards in catalogue order, so Weapons[i] is the card
  // expected in cell i. A failed ASSERT returns from this helper but not from the test that called
  // it.
  void Carry(int slots, size_t weapons) {
    local->SetStat(RunStats::WeaponSlot, slots);
    local->Weapons.clear();
    const std::vector<WeaponCard*> tier1 = shipped->GetWeaponsOfTier(1, false);
    ASSERT_GE(tier1.size(), weapons);
    for (size_t i = 0; i < weapons; ++i) local->Weapons.push_back(tier1[i]);
  }
  static Shown ShownAs(const UIWeaponList& list, size_t i) {
    const UIItemBase& cell = *list.Items[i];
    // The property has to be tested first: a weapon cell shows an icon too, so an active icon
    // means a crossed-out slot only once a weapon is ruled out.
    if (cell.propertyBase()) return Shown::Weapon;
    return cell.Icon->gameObject().activeSelf() ? Shown::Crossed : Shown::Free;
  }
  static std::vector<Shown> Cells(const UIWeaponList& list) {
    std::vector<Shown> out;
    for (size_t i = 0; i < list.Items.size(); ++i) out.push_back(ShownAs(list, i));
    return out;
  }
  // The objects a touch at the middle of the cell would reach.
  static std::vector<engine::GameObject*> HitsAt(const UIItemBase& cell) {
    const engine::Rect r = cell.gameObject().GetComponent<engine::RectTransform>()->WorldRect();
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::RaycastAll({r.x + r.width / 2.f, r.y + r.height / 2.f}, hits);
    std::vector<engine::GameObject*> out;
    // Keeps the raycast's order, so front() is the first object it reported.
    for (const auto& h : hits) out.push_back(h.gameObject);
    return out;
  }
};

TEST_F(UIWeaponListTest, CellsShowWeaponsFreeSlotsAndCrossedOutSlots) {
  UIWarehouse* panel = Open<UIWarehouse>(MenuId::UIWarehouse);
  ASSERT_NE(panel, nullptr);
  UIWeaponList& list = *panel->weaponList();
  ASSERT_EQ(list.Items.size(), static_cast<size_t>(UIWeaponList::kCells));
  using S = Shown;
  struct Case {
    int slots;
    size_t weapons;
    std::vector<Shown> cells;
  };
  // Cell i is a weapon while i < weapons, else free while i < slots, else crossed out. With 4
  // slots and 2 weapons, cells 0 and 1 hold weapons, 2 and 3 are free, 4 and 5 are crossed out.
  for (const Case& c : {Case{6, 4, {S::Weapon, S::Weapon, S::Weapon, S::Weapon, S::Free, S::Free}},
                        Case{4, 2, {S::Weapon, S::Weapon, S::Free, S::Free, S::Crossed, S::Crossed}},
                        Case{1, 0, {S::Free, S::Crossed, S::Crossed, S::Crossed, S::Crossed, S::Crossed}},
                        Case{3, 3, {S::Weapon, S::Weapon, S::Weapon, S::Crossed, S::Crossed, S::Crossed}},
                        // A weapon beyond the slots (a slot taken away) is still shown.
                        Case{2, 3, {S::Weapon, S::Weapon, S::Weapon, S::Crossed, S::Crossed, S::Crossed}}}) {
    SCOPED_TRACE(std::to_string(c.slots) + " slots, " + std::to_string(c.weapons) + " weapons");
    Carry(c.slots, c.weapons);
    list.UpdateWeaponList();
    EXPECT_EQ(Cells(list), c.cells);
    for (size_t i = 0; i < list.Items.size(); ++i) {
      const UIItemBase& cell = *list.Items[i];
      // Free cells must refuse touches as well, not just crossed-out ones.
      EXPECT_EQ(list.TakesTouches(static_cast<int>(i)), c.cells[i] == Shown::Weapon) << "cell " << i;
      if (c.cells[i] == Shown::Weapon) {
        EXPECT_EQ(cell.propertyBase(), local->Weapons[i]);
      } else {
        // The same cells serve case after case: cell 2 holds a weapon in the first case and is
        // free in the second, so level text left over from the weapon would show here.
        EXPECT_EQ(cell.LevelUpText->text(), "") << "cell " << i;
      }
      if (c.cells[i] == Shown::Crossed) {
        EXPECT_EQ(cell.Icon->color(), UIWeaponList::kCrossed) << "cell " << i;
      }
    }
  }

  // No slots at all: the strip keeps what it showed.
  Carry(4, 2);
  list.UpdateWeaponList();
  const std::vector<Shown> before = Cells(list);
  // Five weapons differ from the two on show, so an update that went ahead without slots would
  // change the cells.
  Carry(0, 5);
  list.UpdateWeaponList();
  EXPECT_EQ(Cells(list), before);
}

TEST_F(UIWeaponListTest, AWeaponsTouchShowsItsCardAndCrossedOutCellsTakeNone) {
  // Comes before the panel opens, because this test never calls UpdateWeaponList and relies on
  // opening to fill the strip.
  Carry(4, 2);
  UIWarehouse* panel = Open<UIWarehouse>(MenuId::UIWarehouse);
  ASSERT_NE(panel, nullptr);
  panel->ShowItems(NPCType::ShopNPC);
  Frames(2);
  UIWeaponList& list = *panel->weaponList();
  ASSERT_EQ(Cells(list)[0], Shown::Weapon) << "opening the panel fills the strip";

  const std::vector<engine::GameObject*> weaponHits = HitsAt(*list.Items[1]);
  ASSERT_FALSE(weaponHits.empty());
  EXPECT_EQ(weaponHits.front(), &list.Items[1]->Icon->gameObject()) << "the weapon's icon takes the touch";
  engine::PointerEventData touch;
  // Calls the handler directly; the raycast above covers whether a touch would get to the icon.
  // Cell 1 is used so that a selection that always took the first weapon would fail.
  list.Items[1]->OnPointerClick(touch);
  EXPECT_EQ(panel->Model().SelectedCard(), local->Weapons[1]);
  EXPECT_EQ(panel->Model().CardContext(), NpcShop::Context::Weapon);
  EXPECT_TRUE(panel->recycleButton()->gameObject().activeInHierarchy()) << "an owned weapon's actions";

  for (size_t i : {4u, 5u}) {
    ASSERT_EQ(Cells(list)[i], Shown::Crossed);
    // The list may hold objects other than the cell, so the check is that neither the cell nor its
    // icon is among the hits, not that the list is empty.
    for (engine::GameObject* hit : HitsAt(*list.Items[i])) {
      EXPECT_NE(hit, &list.Items[i]->gameObject()) << "cell " << i;
      EXPECT_NE(hit, &list.Items[i]->Icon->gameObject()) << "cell " << i;
    }
  }
  // A touch on a free cell shows nothing.
  panel->Model().HideCardInfor();
  // Hiding the card first matters, since weapon 1 was still selected from the earlier touch. Cell
  // 2 is free with 2 weapons in 4 slots.
  list.Items[2]->OnPointerClick(touch);
  EXPECT_EQ(panel->Model().SelectedCard(), nullptr);
}

}  // namespace
