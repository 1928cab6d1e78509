/*
 * Draws the store page and turns its clicks into calls on ShopModel, which decides prices, limits
 * and rewards. Build creates the sections and three overlay pages once, RefreshAll fills them, and
 * Update drives a one-second countdown that also reloads offers after midnight. Most handlers
 * follow one path: ask ShopModel, refresh the affected widgets, then pass the ShopResult to Show.
 * A box takes a longer path, with its rewards waiting in OpenedRewards until the player opens it.
 * Callbacks hold weak references, since an advert can outlast the menu.
 */
#include "meta/MenuShop.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>

#include "ads/AdShowService.h"
#include "data/RandomSource.h"
#include "data/SaveManager.h"
#include "data/ShopData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/motion/Tween.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/MetaClock.h"
#include "framework/UIManagers.h"
#include "meta/MenuPassLevelReward.h"
#include "meta/MetaWidgets.h"
#include "meta/UIShowGetGoods.h"
#include "meta/UIStoreItem.h"
#include "run/RewardCell.h"
#include "run/UIArea.h"

namespace {

using engine::Color;

constexpr Color kSection{0.14f, 0.2f, 0.29f, 1.f};
constexpr Color kGold{1.f, 0.82f, 0.2f, 1.f};
constexpr Color kGoldDark{0.62f, 0.46f, 0.1f, 1.f};
constexpr Color kDiamond{0.4f, 0.85f, 1.f, 1.f};
constexpr Color kDiamondDark{0.16f, 0.44f, 0.62f, 1.f};
constexpr Color kAdvert{0.56f, 0.3f, 0.78f, 1.f};
constexpr Color kBox[] = {{0.66f, 0.42f, 0.2f, 1.f}, {0.5f, 0.22f, 0.6f, 1.f}};
constexpr Color kPage{0.1f, 0.13f, 0.19f, 1.f};
constexpr Color kButton{0.15f, 0.62f, 0.36f, 1.f};
constexpr Color kClose{0.54f, 0.23f, 0.23f, 1.f};
constexpr Color kDim{0.f, 0.f, 0.f, 0.75f};

// Clamped, so an index outside the two colours takes the nearer one instead of reading past the
// array.
Color BoxColour(int box) { return kBox[std::clamp(box, 0, 1)]; }

// The picture of a store box (1 or 2 by index 0 or 1).
void ShowBoxIcon(engine::UIImage* icon, int box) {
  if (!icon) return;
  icon->SetSprite(engine::SpriteLibrary::Get(box == 0 ? "Sprites/Store/Box1" : "Sprites/Store/Box2"));
  // White removes the panel's placeholder tint, which would otherwise colour the sprite.
  icon->SetColor(Color::White());
}

// What a row of the box level page shows: the draws the box gives at that level, and what the
// level adds to the base draws ("x42 (+2)"; "x40" at the first level, which adds none).
std::string BoxDrawsText(int draws, int bonus) {
  return bonus > 0 ? fmt::format("x{} (+{})", draws, bonus) : fmt::format("x{}", draws);
}

// The flag chooses between the manager's two ways of raising a toast, CreateToast when set and
// ShowToast otherwise. Without a manager the message is dropped.
void Toast(ToastKind kind, const char* key, bool another = false) {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) return;
  if (another) menus->CreateToast(kind, GameUtils::Localize(key), 3.f);
  else menus->ShowToast(kind, GameUtils::Localize(key), 3.f);
}

// Calling an empty std::function throws, so a link nobody has set is skipped here.
void Call(const std::function<void()>& link) {
  if (link) link();
}

void SetInteractable(engine::GameObject* button, bool on) {
  if (!button) return;
  if (auto* b = button->GetComponent<engine::Button>()) b->SetInteractable(on);
  if (auto* image = button->GetComponent<engine::UIImage>()) {
    Color c = image->color();
    c.a = on ? 1.f : 0.4f;
    image->SetColor(c);
  }
}

// Runs `done` once the rewarded advert has been watched; the menu may be gone by then, the rule
// is not: it is applied and saved whatever the screen shows.
void WithAdvert(std::function<void()> done) {
  // A false answer is only logged. Whatever should happen after the advert belongs in `done`,
  // which must check for itself that the menu still exists.
  if (!AdShowService::ShowAd(MenuShop::kRewardAdKind, std::move(done), nullptr, nullptr))
    engine::log::Info("store: no advert could be shown; nothing is spent");
}

}  // namespace

void MenuShop::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  // The progress reward popup is registered along with the store, so registering the store is
  // enough for both.
  MenuPassLevelReward::RegisterTemplateReaders();
  engine::UITemplates::RegisterComponent(
      "MenuShop", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<MenuShop>().MenuID = MenuId::MenuShop;
      });
}

// Uses the assigned source when there is one and the shared one otherwise. Advert callbacks call
// this without a menu instance, so it must not come to depend on one.
RandomSource& MenuShop::Random() { return random ? *random : RandomSource::Global(); }

void MenuShop::Setup() {
  UIMenuBase::Setup();
  Build();
}

// Closes the box panel and the level page left open by an earlier showing. ShowBox is left as it
// was, because OpenedRewards may still be waiting behind it.
void MenuShop::Init() {
  UIMenuBase::Init();
  Build();
  if (ShowBoxLevel) ShowBoxLevel->SetActive(false);
  if (BoxReward) BoxReward->SetActive(false);
  RefreshAll();
}

// The offers come before the countdown because ShowOffers stamps offersDay_, which TickCountdown
// compares with today; the other way round an old stamp could load the offers twice. Clearing
// ticked_ makes the next Update tick at once.
void MenuShop::RefreshAll() {
  RefreshFreeButtons();
  RefreshBoxAdButtons();
  RefreshBoxLevel();
  ShowOffers(ShopModel::TodayOffers(Random()));
  ticked_ = false;
  TickCountdown();
}

// --- building ---

void MenuShop::Build() {
  // Setup and Init both call this; a second pass would append every pack, box and offer slot
  // again.
  if (built_) return;
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();
  // Between the currency bar at the top and the tabs at the bottom.
  engine::RectTransform& view = ui::Area(root, "View", {0.f, 0.11f}, {1.f, 0.91f});
  engine::RectTransform& content = ui::Area(view.transform(), "Content", {0.f, 0.f}, {1.f, 1.f});
  ContenctTrans = &content;
  engine::Transform& c = content.transform();
  TxtTime = &metaui::Label(c, "TxtTime", {0.03f, 0.955f}, {0.97f, 1.f}, 22.f);
  BuildFreeSection(c);
  BuildPacks(c);
  BuildBoxes(c);
  BuildBoxLevel(c);
  BuildOffers(c);
  // The three overlays hang from the root and are made after the scrolling view, so they cover it
  // and do not move with its content.
  BuildBoxPanel(root);
  BuildBoxLevelPage(root);
  BuildBoxShow(root);
}

// The free button and the advert button of a currency occupy the same rectangle.
// RefreshFreeButtons must keep exactly one of each pair active, or one would hide the other.
void MenuShop::BuildFreeSection(engine::Transform& content) {
  engine::Transform& s = metaui::Panel(content, "FreeSection", {0.02f, 0.82f}, {0.98f, 0.95f}, kSection).transform();
  engine::Ref<MenuShop> weak(this);
  // Turns a member function into a click handler that does nothing once the menu is gone, so the
  // four buttons need no lambda of their own.
  const auto at = [&](void (MenuShop::*action)()) {
    return [weak, action] {
      if (weak) (weak.get()->*action)();
    };
  };
  const ShopData* data = ShopModel::Data();
  const std::string golds = std::to_string(data ? data->FreeGolds : 0);
  const std::string gems = std::to_string(data ? data->FreeDiamonds : 0);
  GoldFreeBtn = &metaui::Button(s, "GoldFreeBtn", {0.02f, 0.1f}, {0.48f, 0.9f}, kGoldDark,
                                GameUtils::Localize("Txt_MenuShop_FreeGolds", golds), at(&MenuShop::OnClickGoldFree));
  GoldADFreeBtn = &metaui::Button(s, "GoldADFreeBtn", {0.02f, 0.1f}, {0.48f, 0.9f}, kAdvert,
                                  GameUtils::Localize("Txt_MenuShop_AdGolds", golds), at(&MenuShop::OnClickGoldAd));
  // The remaining count is a child of the advert button, so it appears and disappears with it.
  GoldADFreeTimes = &metaui::Label(GoldADFreeBtn->transform(), "GoldADFreeTimes", {0.f, 0.f}, {1.f, 0.35f}, 18.f);
  GemFreeBtn = &metaui::Button(s, "GemFreeBtn", {0.52f, 0.1f}, {0.98f, 0.9f}, kDiamondDark,
                               GameUtils::Localize("Txt_MenuShop_FreeDiamonds", gems), at(&MenuShop::OnClickGemFree));
  GemADFreeBtn = &metaui::Button(s, "GemADFreeBtn", {0.52f, 0.1f}, {0.98f, 0.9f}, kAdvert,
                                 GameUtils::Localize("Txt_MenuShop_AdDiamonds", gems), at(&MenuShop::OnClickGemAd));
  GemADFreeTimes = &metaui::Label(GemADFreeBtn->transform(), "GemADFreeTimes", {0.f, 0.f}, {1.f, 0.35f}, 18.f);
}

void MenuShop::BuildPacks(engine::Transform& content) {
  engine::Transform& s = metaui::Panel(content, "GoldPacks", {0.02f, 0.7f}, {0.98f, 0.81f}, kSection).transform();
  const ShopData* data = ShopModel::Data();
  const int packs = ShopModel::GoldPackCount();
  engine::Ref<MenuShop> weak(this);
  for (int i = 0; i < packs; ++i) {
    const ShopGoldPack& p = data->GoldPacks[static_cast<size_t>(i)];
    // The packs share 0.96 of the width with 0.01 trimmed from each side. With 4 packs w is 0.24,
    // so pack 0 spans 0.03 to 0.25 and pack 1 spans 0.27 to 0.49.
    const float w = 0.96f / static_cast<float>(packs);
    const std::string name = "GoldPack" + std::to_string(i);
    engine::GameObject& btn = metaui::Button(
        s, name.c_str(), {0.02f + w * static_cast<float>(i) + 0.01f, 0.1f}, {0.02f + w * static_cast<float>(i + 1) - 0.01f, 0.9f},
        kGoldDark, GameUtils::Localize("Txt_MenuShop_GoldPack", p.Golds, p.Price), [weak, i] {
          if (weak) weak->OnClickBuyGold(i);
        });
    GoldPackBtns.emplace_back(&btn);
  }
}

void MenuShop::BuildBoxes(engine::Transform& content) {
  engine::Transform& s = metaui::Panel(content, "Boxes", {0.02f, 0.5f}, {0.98f, 0.69f}, kSection).transform();
  engine::Ref<MenuShop> weak(this);
  // Capped at two because the advert buttons and countdown labels are separate fields for box 1
  // and box 2, not lists.
  const int boxes = std::min(ShopModel::BoxCount(), 2);
  for (int i = 0; i < boxes; ++i) {
    const float x0 = 0.02f + 0.49f * static_cast<float>(i), x1 = x0 + 0.47f;
    // The caption takes its name and price from the level 1 configuration. If there is none, the
    // button is still built, with price 0.
    const std::optional<StoreBoxConfig> config = ShopModel::GetBoxConfig(i, 1);
    const std::string name = "Box" + std::to_string(i + 1);
    engine::GameObject& box = metaui::Button(s, name.c_str(), {x0, 0.36f}, {x1, 0.96f}, BoxColour(i),
                                             GameUtils::Localize(config ? config->Name : "") + "  " +
                                                 std::to_string(config ? config->Price : 0),
                                             [weak, i] {
                                               if (weak) weak->OnClickBox(i);
                                             });
    BoxBtns.emplace_back(&box);
    const std::string ad = name + "AdFreeBtn";
    engine::GameObject& adBtn = metaui::Button(s, ad.c_str(), {x0, 0.04f}, {x1, 0.32f}, kAdvert,
                                               GameUtils::Localize("Txt_MenuShop_AdOpen"), [weak, i] {
                                                 if (weak) weak->OnClickBoxFree(i);
                                               });
    engine::Text& cd = metaui::Label(box.transform(), (name + "FreeCd").c_str(), {0.f, 0.f}, {1.f, 0.3f}, 16.f);
    (i == 0 ? Box1AdFreeBtn : Box2AdFreeBtn) = &adBtn;
    (i == 0 ? Box1FreeCd : Box2FreeCd) = &cd;
  }
}

void MenuShop::BuildBoxLevel(engine::Transform& content) {
  engine::Transform& s = metaui::Panel(content, "BoxLevel", {0.02f, 0.42f}, {0.98f, 0.49f}, kSection).transform();
  TxtBoxLv = &metaui::Label(s, "TxtBoxLv", {0.02f, 0.f}, {0.2f, 1.f}, 22.f);
  engine::GameObject& bar = metaui::Panel(s, "BoxLvBar", {0.22f, 0.3f}, {0.7f, 0.7f}, {0.06f, 0.08f, 0.12f, 1.f});
  // The bar starts empty; RefreshBoxLevel moves its right anchor to show progress.
  BoxLvProgress = &ui::Area(bar.transform(), "Fill", {0.f, 0.f}, {0.f, 1.f});
  BoxLvProgress->gameObject().AddComponent<engine::UIImage>().SetColor({0.95f, 0.66f, 0.19f, 1.f});
  TxtBoxProgress = &metaui::Label(bar.transform(), "TxtBoxProgress", {0.f, 0.f}, {1.f, 1.f}, 18.f);
  engine::Ref<MenuShop> weak(this);
  metaui::Button(s, "BtnBoxLevel", {0.74f, 0.12f}, {0.98f, 0.88f}, kButton, GameUtils::Localize("Txt_MenuShop_BoxLevel"), [weak] {
    if (weak) weak->OnClickBoxLv();
  });
}

void MenuShop::BuildOffers(engine::Transform& content) {
  engine::Transform& s = metaui::Panel(content, "Offers", {0.02f, 0.f}, {0.98f, 0.41f}, kSection).transform();
  RefreshTimes = &metaui::Label(s, "RefreshTimes", {0.02f, 0.88f}, {0.6f, 0.99f}, 20.f);
  engine::Ref<MenuShop> weak(this);
  metaui::Button(s, "BtnRefresh", {0.64f, 0.88f}, {0.98f, 0.99f}, kAdvert, GameUtils::Localize("Txt_MenuShop_Refresh"), [weak] {
    if (weak) weak->OnClickRefresh();
  });
  const ShopData* data = ShopModel::Data();
  const int slots = data ? static_cast<int>(data->Offers.size()) : 0;
  constexpr int kColumns = 3;
  // Rounds up, so 7 slots need (7 + 2) / 3 = 3 rows. At least one row is assumed, which keeps the
  // height below from being divided by zero when there are no slots.
  const int rows = std::max((slots + kColumns - 1) / kColumns, 1);
  const float h = 0.86f / static_cast<float>(rows);
  for (int i = 0; i < slots; ++i) {
    const int row = i / kColumns, col = i % kColumns;
    // Rows are counted down from 0.86, just under the refresh line. With 6 slots there are 2 rows
    // of 0.43, so slot 4 is row 1, column 1: x0 = 0.35, top 0.42 and bottom 0.01.
    const float x0 = 0.02f + 0.32f * static_cast<float>(col) + 0.01f, y1 = 0.86f - h * static_cast<float>(row) - 0.01f;
    const std::string name = "StoreItem" + std::to_string(i);
    StoreItems.emplace_back(&UIStoreItem::Create(s, name.c_str(), {x0, y1 - h + 0.02f}, {x0 + 0.3f, y1}));
  }
}

// One panel serves both boxes. Its buttons read BoxIndex when clicked, not when built, so
// OnClickBox must set it before the panel is shown.
void MenuShop::BuildBoxPanel(engine::Transform& root) {
  engine::GameObject& dim = metaui::Panel(root, "BoxReward", {0.f, 0.f}, {1.f, 1.f}, kDim);
  BoxReward = &dim;
  engine::Transform& p = metaui::Panel(dim.transform(), "Panel", {0.06f, 0.28f}, {0.94f, 0.72f}, kPage).transform();
  BoxTitle = &metaui::Label(p, "TxtTitle", {0.05f, 0.86f}, {0.8f, 0.98f}, 28.f);
  BoxPanelIcon = metaui::Panel(p, "ImgIcon", {0.05f, 0.6f}, {0.25f, 0.84f}, kBox[0]).GetComponent<engine::UIImage>();
  BoxCost = &metaui::Label(p, "TxtCost", {0.28f, 0.66f}, {0.6f, 0.8f}, 24.f, kDiamond);
  engine::RectTransform& cells = ui::Area(p, "ItemParent", {0.f, 0.3f}, {1.f, 0.58f});
  // Four cells are enough to start with; OnClickBox adds more when a box gives more kinds of
  // reward, and finds the parent through the first of these.
  for (int i = 0; i < 4; ++i) BoxCells.emplace_back(&RewardCell::Create(cells.transform(), "Item" + std::to_string(i)));
  engine::Ref<MenuShop> weak(this);
  BoxFreeBtn = &metaui::Button(p, "FreeBtn", {0.06f, 0.05f}, {0.46f, 0.24f}, kAdvert, GameUtils::Localize("Txt_MenuShop_AdOpen"), [weak] {
    if (!weak) return;
    weak->BoxReward->SetActive(false);
    weak->OnClickBoxFree(weak->BoxIndex);
  });
  metaui::Button(p, "BuyBtn", {0.54f, 0.05f}, {0.94f, 0.24f}, kButton, GameUtils::Localize("Txt_MenuShop_Buy"), [weak] {
    if (!weak) return;
    // The panel is hidden first, because a successful purchase brings up the ShowBox page.
    weak->BoxReward->SetActive(false);
    weak->OnClickBuyBox(weak->BoxIndex);
  });
  metaui::Button(p, "CloseBtn", {0.84f, 0.86f}, {0.97f, 0.98f}, kClose, "X", [weak] {
    if (weak) weak->BoxReward->SetActive(false);
  });
  dim.SetActive(false);
}

// Creates a column for each box with a row for each rarity. Only the row labels are kept;
// ShowBoxLevelPage writes the numbers whenever the level changes.
void MenuShop::BuildBoxLevelPage(engine::Transform& root) {
  engine::GameObject& dim = metaui::Panel(root, "ShowBoxLevel", {0.f, 0.f}, {1.f, 1.f}, kDim);
  ShowBoxLevel = &dim;
  engine::Transform& p = metaui::Panel(dim.transform(), "Panel", {0.06f, 0.25f}, {0.94f, 0.75f}, kPage).transform();
  engine::Ref<MenuShop> weak(this);
  TxtShownBoxLv = &metaui::Label(p, "TxtBoxLv", {0.3f, 0.86f}, {0.7f, 0.98f}, 30.f);
  LevelBtnLeft = &metaui::Button(p, "BtnLeft", {0.05f, 0.86f}, {0.2f, 0.98f}, kButton, "<", [weak] {
    if (weak) weak->OnClickBoxLevelStep(-1);
  });
  LevelBtnRight = &metaui::Button(p, "BtnRight", {0.8f, 0.86f}, {0.95f, 0.98f}, kButton, ">", [weak] {
    if (weak) weak->OnClickBoxLevelStep(1);
  });
  const int boxes = std::min(ShopModel::BoxCount(), 2);
  for (int b = 0; b < boxes; ++b) {
    const std::optional<StoreBoxConfig> config = ShopModel::GetBoxConfig(b, 1);
    const float x0 = 0.04f + 0.47f * static_cast<float>(b);
    engine::Transform& column = metaui::Panel(p, ("Box" + std::to_string(b + 1) + "Adds").c_str(), {x0, 0.16f},
                                              {x0 + 0.45f, 0.82f}, BoxColour(b))
                                    .transform();
    metaui::Label(column, "Name", {0.f, 0.84f}, {1.f, 1.f}, 22.f).SetText(GameUtils::Localize(config ? config->Name : ""));
    std::vector<engine::Ref<engine::Text>> rows;
    const size_t count = config ? config->DebrisRewards.size() : 0;
    for (size_t k = 0; k < count; ++k) {
      // The rarity as its tier's colour, then the extra draws.
      const float y1 = 0.8f - 0.18f * static_cast<float>(k);
      const std::string row = "Row" + std::to_string(k);
      metaui::Panel(column, (row + "Tier").c_str(), {0.08f, y1 - 0.14f}, {0.3f, y1 - 0.02f},
                    RewardCell::TierColor(config->DebrisRewards[k].first));
      rows.emplace_back(&metaui::Label(column, row.c_str(), {0.34f, y1 - 0.16f}, {0.96f, y1}, 22.f));
    }
    // A box without a configuration still adds its empty list, so position b here keeps matching
    // data->Boxes[b].
    TxtBoxAdds.push_back(std::move(rows));
  }
  metaui::Button(p, "CloseBtn", {0.35f, 0.02f}, {0.65f, 0.13f}, kClose, GameUtils::Localize("Txt_UI_Close"), [weak] {
    if (weak) weak->ShowBoxLevel->SetActive(false);
  });
  dim.SetActive(false);
}

// The wrapper holds both picture and button, so the pop in OpenBoxRoutine scales them as one.
void MenuShop::BuildBoxShow(engine::Transform& root) {
  engine::GameObject& dim = metaui::Panel(root, "ShowBox", {0.f, 0.f}, {1.f, 1.f}, kDim);
  ShowBox = &dim;
  engine::RectTransform& wrapper = ui::Area(dim.transform(), "OpenBoxWrapper", {0.2f, 0.35f}, {0.8f, 0.7f});
  OpenBoxWrapper = &wrapper.transform();
  BoxIcon = metaui::Panel(wrapper.transform(), "BoxIcon", {0.15f, 0.3f}, {0.85f, 1.f}, kBox[0]).GetComponent<engine::UIImage>();
  engine::Ref<MenuShop> weak(this);
  BtnOpen = &metaui::Button(wrapper.transform(), "BtnOpen", {0.15f, 0.f}, {0.85f, 0.22f}, kButton,
                            GameUtils::Localize("Txt_MenuShop_Open"), [weak] {
                              if (weak) weak->OnClickOpenBox();
                            });
  dim.SetActive(false);
}

// --- refreshing ---

void MenuShop::RefreshFreeButtons() {
  // Each currency swaps from its free button to the advert button once the free gift is taken. The
  // counts are written to the hidden labels as well, so they are right when the button appears.
  const bool goldTaken = ShopModel::GoldFreeTaken(), gemTaken = ShopModel::GemFreeTaken();
  if (GoldFreeBtn) GoldFreeBtn->SetActive(!goldTaken);
  if (GoldADFreeBtn) GoldADFreeBtn->SetActive(goldTaken);
  if (GemFreeBtn) GemFreeBtn->SetActive(!gemTaken);
  if (GemADFreeBtn) GemADFreeBtn->SetActive(gemTaken);
  if (GoldADFreeTimes) GoldADFreeTimes->SetText("(" + std::to_string(ShopModel::GoldAdsLeft()) + ")");
  if (GemADFreeTimes) GemADFreeTimes->SetText("(" + std::to_string(ShopModel::GemAdsLeft()) + ")");
}

void MenuShop::RefreshBoxAdButtons() {
  SetInteractable(Box1AdFreeBtn.get(), ShopModel::BoxAdFree(0));
  SetInteractable(Box2AdFreeBtn.get(), ShopModel::BoxAdFree(1));
}

// A need of 0 or less stands for the top level: the text reads Max and the bar is full. Otherwise
// 30 points of 40 fill 0.75 of the bar, and the clamp keeps surplus points from stretching it past
// its frame.
void MenuShop::RefreshBoxLevel() {
  const int level = ShopModel::BoxLevel();
  const int need = ShopModel::BoxLevelNeed(level);
  const int exp = ShopModel::BoxExp();
  if (TxtBoxLv) TxtBoxLv->SetText("Lv." + std::to_string(level));
  if (TxtBoxProgress) TxtBoxProgress->SetText(need > 0 ? std::to_string(exp) + "/" + std::to_string(need) : "Max");
  if (BoxLvProgress) {
    const float fill = need > 0 ? std::clamp(static_cast<float>(exp) / static_cast<float>(need), 0.f, 1.f) : 1.f;
    BoxLvProgress->SetAnchors({0.f, 0.f}, {fill, 1.f});
  }
}

void MenuShop::ShowOffers(const std::vector<StoreGoods>& offers) {
  // Remembers the day these offers belong to, so TickCountdown can tell when they are out of date.
  offersDay_ = MetaClock::TodayStamp();
  if (RefreshTimes) RefreshTimes->SetText(GameUtils::Localize("Txt_BackpackGameUI_Remaintime20", ShopModel::RefreshesLeft()));
  engine::Ref<MenuShop> weak(this);
  for (size_t i = 0; i < StoreItems.size(); ++i) {
    if (!StoreItems[i]) continue;
    // Slots are fixed at build time, so those beyond the offers are hidden instead of keeping old
    // goods.
    if (i >= offers.size()) {
      StoreItems[i]->gameObject().SetActive(false);
      continue;
    }
    StoreItems[i]->SetData(static_cast<int>(i), offers[i], [weak](const StoreGoods& goods, const std::vector<RewardEntry>& rewards) {
      if (weak) weak->OnClickBuyItem(goods, rewards);
    });
  }
}

void MenuShop::TickCountdown() {
  const std::string left = GameUtils::FormatSeconds(static_cast<int>(MetaClock::SecondsToMidnight()));
  if (TxtTime) TxtTime->SetText(GameUtils::Localize("Txt_MenuShop_ResetIn", left));
  if (Box1FreeCd) Box1FreeCd->SetText(left);
  if (Box2FreeCd) Box2FreeCd->SetText(left);
  // A stamp of 0 means no offers have been shown yet, so there is nothing to replace. ShowOffers
  // stamps the new day, which stops this branch from running again on the next tick.
  if (offersDay_ != 0 && MetaClock::IsNewDay(offersDay_)) {
    // Past midnight: today's offers, and the counters the daily reset refilled.
    RefreshFreeButtons();
    RefreshBoxAdButtons();
    ShowOffers(ShopModel::TodayOffers(Random()));
  }
}

// Unscaled time keeps the countdown running while the game's time scale is 0.
void MenuShop::Update() {
  // Real time: once a second, the first tick at once.
  sinceTick_ += engine::Time::unscaledDeltaTime();
  if (ticked_ && sinceTick_ < 1.0) return;
  ticked_ = true;
  // The remainder is dropped, which costs no accuracy: the text comes from MetaClock and not from
  // the number of ticks.
  sinceTick_ = 0.0;
  TickCountdown();
}

// --- handlers ---

void MenuShop::Show(const ShopResult& result) {
  // A refused result shows at most a toast, and a refusal whose text key is empty stays silent. A
  // granted one opens the reward popup only if it carries rewards.
  if (!result) {
    if (const char* key = ShopModel::RefusalText(result.refusal); *key) Toast(ToastKind::Tips4, key);
    return;
  }
  if (!result.rewards.empty()) UIShowGetGoods::OpenReceived(result.rewards);
}

// The claim is made before the refresh, so the buttons already reflect it. The red point link is
// called even after a refusal.
void MenuShop::OnClickGoldFree() {
  const ShopResult result = ShopModel::ClaimGoldFree();
  RefreshFreeButtons();
  Show(result);
  Call(ChangeShopRedPoint);
}

void MenuShop::OnClickGemFree() {
  const ShopResult result = ShopModel::ClaimGemFree();
  RefreshFreeButtons();
  Show(result);
  Call(ChangeShopRedPoint);
}

void MenuShop::OnClickGoldAd() {
  // Checked before the advert, so the player does not watch one for a reward that is used up.
  if (ShopModel::GoldAdsLeft() <= 0) return Toast(ToastKind::Tips1, "Txt_BackpackGameUI_GoldTip1", true);
  engine::Ref<MenuShop> weak(this);
  WithAdvert([weak] {
    // The claim comes before the check on the menu: a watched advert is paid out even if the store
    // has closed, and only the display is skipped.
    const ShopResult result = ShopModel::ClaimGoldAd();
    if (!weak) return;
    weak->RefreshFreeButtons();
    // The last claim may have gone while the advert was playing, so this refusal gets the same
    // message as the check before it.
    if (result.refusal == ShopRefusal::Taken) return Toast(ToastKind::Tips1, "Txt_BackpackGameUI_GoldTip1", true);
    weak->Show(result);
  });
}

void MenuShop::OnClickGemAd() {
  if (ShopModel::GemAdsLeft() <= 0) return Toast(ToastKind::Tips1, "Txt_BackpackGameUI_DiamondTip1", true);
  engine::Ref<MenuShop> weak(this);
  WithAdvert([weak] {
    const ShopResult result = ShopModel::ClaimGemAd();
    if (!weak) return;
    weak->RefreshFreeButtons();
    if (result.refusal == ShopRefusal::Taken) return Toast(ToastKind::Tips1, "Txt_BackpackGameUI_DiamondTip1", true);
    weak->Show(result);
  });
}

void MenuShop::OnClickBuyGold(int pack) { Show(ShopModel::BuyGoldPack(pack)); }

// Only fills and shows the preview; nothing is bought until a button on the panel is pressed.
void MenuShop::OnClickBox(int box) {
  const std::optional<StoreBoxConfig> config = ShopModel::GetBoxConfig(box);
  if (!config || !BoxReward) return;
  BoxIndex = box;
  BoxReward->SetActive(true);
  SetInteractable(BoxFreeBtn.get(), ShopModel::BoxAdFree(box));
  if (BoxTitle) BoxTitle->SetText(GameUtils::Localize(config->Name));
  ShowBoxIcon(BoxPanelIcon.get(), box);
  if (BoxCost) BoxCost->SetText(std::to_string(config->Price));
  // The preview: each currency, then each rarity's number of draws.
  std::vector<RewardEntry> preview;
  // Currency and debris share one entry type. The last field holds the rarity for debris and a
  // plain 1 for currency, while the amount of a debris entry is its number of draws.
  for (const auto& [kind, amount] : config->CurrencyRewards) preview.push_back({kind, 0, amount, "", 1});
  for (const auto& [rarity, draws] : config->DebrisRewards)
    if (draws > 0) preview.push_back({RewardKind::WeaponDebris, 0, draws, "", rarity});
  // Grows the cells to fit and keeps them for later boxes. One currency and four rarities make 5
  // entries, so one cell joins the four from BuildBoxPanel.
  while (BoxCells.size() < preview.size()) {
    engine::Transform* parent = BoxCells.empty() ? nullptr : BoxCells.front()->transform().parent();
    if (!parent) break;
    BoxCells.emplace_back(&RewardCell::Create(*parent, "Item" + std::to_string(BoxCells.size())));
  }
  // Hidden first, so a box with a shorter preview shows no cells left from the box before.
  for (auto& cell : BoxCells)
    if (cell) cell->SetActive(false);
  for (size_t i = 0; i < preview.size() && i < BoxCells.size(); ++i) RewardCell::Show(*BoxCells[i], preview[i], i, preview.size());
}

// Runs after ShopModel has settled the purchase, so it only presents the result. A refusal goes to
// Show and opens nothing; otherwise the rewards are parked in OpenedRewards until OnClickOpenBox.
void MenuShop::OpenBoxRoutine(int box, ShopResult result) {
  if (!result) return Show(result);
  OpenedRewards = std::move(result.rewards);
  RefreshBoxLevel();
  RefreshBoxAdButtons();
  if (ShowBox) ShowBox->SetActive(true);
  ShowBoxIcon(BoxIcon.get(), box);
  if (OpenBoxWrapper) {
    // Finishes a pop still running from an earlier box, which would otherwise go on writing the
    // scale that is reset on the next line.
    engine::Tweens::Complete(OpenBoxWrapper.get());
    OpenBoxWrapper->SetLocalScale({0.f, 0.f});
    engine::Tweens::Scale(*OpenBoxWrapper, 1.f, kPopSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
  }
  // The open button is held back for half a second while the box pops up, so a quick second tap
  // cannot skip the picture.
  SetInteractable(BtnOpen.get(), false);
  engine::Ref<MenuShop> weak(this);
  Invoke([weak] {
    if (weak) SetInteractable(weak->BtnOpen.get(), true);
  }, 0.5f, true);
  Call(ChangeBagRedPoint);
}

void MenuShop::OnClickBuyBox(int box) { OpenBoxRoutine(box, ShopModel::BuyBox(box, Random())); }

void MenuShop::OnClickBoxFree(int box) {
  // No message is needed, since the advert buttons are already dimmed when this is false.
  if (!ShopModel::BoxAdFree(box)) return;
  engine::Ref<MenuShop> weak(this);
  WithAdvert([weak, box] {
    // The box is opened before the menu is checked, so the watched advert counts either way. With
    // the store closed the rewards cannot be shown here, and a log line is the only trace.
    ShopResult result = ShopModel::OpenBoxForAd(box, Random());
    if (!weak) {
      if (result) engine::log::Info("store: box {} was opened for an advert after the store closed", box + 1);
      return;
    }
    weak->OpenBoxRoutine(box, std::move(result));
  });
}

void MenuShop::OnClickOpenBox() {
  if (ShowBox) ShowBox->SetActive(false);
  if (OpenedRewards.empty()) return;
  // Granted and saved when the box was bought; shown once.
  UIShowGetGoods::OpenReceived(std::move(OpenedRewards));
  // A moved-from vector is not guaranteed to be empty. Clearing it makes the check above stop a
  // repeated click from showing the same rewards again.
  OpenedRewards.clear();
}

void MenuShop::OnClickBoxLv() { ShowBoxLevelPage(ShopModel::BoxLevel()); }

// May ask for a level outside the range; ShowBoxLevelPage clamps it.
void MenuShop::OnClickBoxLevelStep(int step) { ShowBoxLevelPage(ShownLevel + step); }

// Shows any level, not just the player's own, and changes nothing in the saved state. Without
// store data only level 1 is offered and the rows keep their text.
void MenuShop::ShowBoxLevelPage(int level) {
  const ShopData* data = ShopModel::Data();
  const int top = data ? data->MaxBoxLevel() : 1;
  ShownLevel = std::clamp(level, 1, std::max(top, 1));
  if (ShowBoxLevel) ShowBoxLevel->SetActive(true);
  if (TxtShownBoxLv) TxtShownBoxLv->SetText("Lv." + std::to_string(ShownLevel));
  if (LevelBtnLeft) LevelBtnLeft->SetActive(ShownLevel > 1);
  if (LevelBtnRight) LevelBtnRight->SetActive(ShownLevel < top);
  for (size_t b = 0; b < TxtBoxAdds.size() && data; ++b) {
    const ShopBox& box = data->Boxes[b];
    for (size_t k = 0; k < TxtBoxAdds[b].size() && k < box.Draws.size(); ++k) {
      const ShopBoxDraws& draws = box.Draws[k];
      // Levels count from 1 and the bonus list from 0. At level 3, a base of 10 with bonuses 0, 1,
      // 3 reads index 2 and shows x13 (+3); a level beyond the list adds nothing.
      const size_t index = static_cast<size_t>(ShownLevel - 1);
      const int bonus = index < draws.Bonus.size() ? draws.Bonus[index] : 0;
      if (TxtBoxAdds[b][k]) TxtBoxAdds[b][k]->SetText(BoxDrawsText(draws.Base + bonus, bonus));
    }
  }
}

// The remaining refreshes are checked before the advert and again by RefreshOffers after it, whose
// empty result gives the same toast. New offers are drawn even if the menu has closed by then.
void MenuShop::OnClickRefresh() {
  if (ShopModel::RefreshesLeft() < 1) return Toast(ToastKind::Tips1, "Txt_BackpackGameUI_RefreshTip1");
  engine::Ref<MenuShop> weak(this);
  WithAdvert([weak] {
    std::optional<std::vector<StoreGoods>> offers = ShopModel::RefreshOffers(Random());
    if (!weak) return;
    if (!offers) return Toast(ToastKind::Tips1, "Txt_BackpackGameUI_RefreshTip1");
    weak->ShowOffers(*offers);
  });
}

// Called back by a store item with what it granted; no purchase is made here. The bag's red point
// link is called even when the list is empty.
void MenuShop::OnClickBuyItem(const StoreGoods&, const std::vector<RewardEntry>& rewards) {
  if (!rewards.empty()) UIShowGetGoods::OpenReceived(rewards);
  Call(ChangeBagRedPoint);
}

// Moves the scrolled content vertically and puts its horizontal offset back to 0.
void MenuShop::SetContentPos(float y) {
  if (ContenctTrans) ContenctTrans->SetAnchoredPosition({0.f, y});
}
