#pragma once
// The lobby store (menu MenuShop, the navigation bar's first tab): daily free gold and diamonds
// and more of each per advert, gold packs bought with diamonds, two boxes bought with diamonds or
// opened once a day for an advert, the box level that raises what the boxes give, and a row of
// weapon-debris offers refreshed for an advert. The countdown to the next local midnight, when
// the daily counters are refilled, shows at the top and under the boxes.
//
// Every rule lives in ShopModel, which the buttons call; the menu only shows what the rules
// granted (already saved) in the reward display, and refreshes itself.
//
// Template: { "type": "MenuShop" } on the root of assets/UI/MenuShop.json; the sections, the box
// panel, the box level page and the box presentation are built under its "Wrapper" child.
#include <cstdint>
#include <functional>
#include <vector>

#include "data/RewardEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/UIMenuBase.h"
#include "meta/ShopModel.h"

class RandomSource;
class UIStoreItem;

class MenuShop : public UIMenuBase {
 public:
  static constexpr int kRewardAdKind = 3;
  static constexpr float kPopSeconds = 0.25f;

  // The store's template readers and those of the progress reward popup.
  static void RegisterTemplateReaders();

  // Links to the navigation bar (Navigation::ChangeShopRedPoint / ChangeBagRedPoint), connected
  // by the game's wiring; unset, nothing is refreshed.
  static inline std::function<void()> ChangeShopRedPoint;
  static inline std::function<void()> ChangeBagRedPoint;
  // The draws of the boxes and offers (null: the game's source).
  static inline RandomSource* random = nullptr;

  engine::Ref<engine::RectTransform> ContenctTrans;
  engine::Ref<engine::Text> TxtTime;
  engine::Ref<engine::Text> RefreshTimes;
  std::vector<engine::Ref<UIStoreItem>> StoreItems;
  engine::Ref<engine::Text> Box1FreeCd, Box2FreeCd;
  engine::Ref<engine::GameObject> Box1AdFreeBtn, Box2AdFreeBtn;
  engine::Ref<engine::Text> TxtBoxLv, TxtBoxProgress;
  engine::Ref<engine::RectTransform> BoxLvProgress;  // the fill of the level bar
  engine::Ref<engine::GameObject> GoldFreeBtn, GoldADFreeBtn, GemFreeBtn, GemADFreeBtn;
  engine::Ref<engine::Text> GoldADFreeTimes, GemADFreeTimes;
  std::vector<engine::Ref<engine::GameObject>> GoldPackBtns, BoxBtns;

  // The box level page.
  engine::Ref<engine::GameObject> ShowBoxLevel;
  engine::Ref<engine::GameObject> LevelBtnLeft, LevelBtnRight;
  engine::Ref<engine::Text> TxtShownBoxLv;
  std::vector<std::vector<engine::Ref<engine::Text>>> TxtBoxAdds;  // per box, one per draw row
  int ShownLevel = 1;

  // The box panel.
  engine::Ref<engine::GameObject> BoxReward;
  engine::Ref<engine::Text> BoxTitle, BoxCost;
  engine::Ref<engine::UIImage> BoxPanelIcon;
  engine::Ref<engine::GameObject> BoxFreeBtn;
  std::vector<engine::Ref<engine::GameObject>> BoxCells;
  int BoxIndex = 0;

  // The box presentation.
  engine::Ref<engine::GameObject> ShowBox;
  engine::Ref<engine::Transform> OpenBoxWrapper;  // pops in when a box opens
  engine::Ref<engine::UIImage> BoxIcon;
  engine::Ref<engine::GameObject> BtnOpen;
  // What the last box opening gave (already granted), until it is shown.
  std::vector<RewardEntry> OpenedRewards;

  void Setup() override;
  void Init() override;
  void Update() override;

  void OnClickGoldFree();
  void OnClickGemFree();
  void OnClickGoldAd();
  void OnClickGemAd();
  void OnClickBuyGold(int pack);
  void OnClickBox(int box);
  void OnClickBuyBox(int box);
  void OnClickBoxFree(int box);
  void OnClickOpenBox();
  void OnClickBoxLv();
  void OnClickBoxLevelStep(int step);
  void OnClickRefresh();
  void OnClickBuyItem(const StoreGoods& goods, const std::vector<RewardEntry>& rewards);
  void SetContentPos(float y);

  void RefreshFreeButtons();
  void RefreshBoxAdButtons();
  void RefreshBoxLevel();
  void ShowOffers(const std::vector<StoreGoods>& offers);
  void ShowBoxLevelPage(int level);
  // The countdown to midnight; a new day since the offers were shown brings today's offers.
  void TickCountdown();

  static RandomSource& Random();

 private:
  void Build();
  void BuildFreeSection(engine::Transform& content);
  void BuildPacks(engine::Transform& content);
  void BuildBoxes(engine::Transform& content);
  void BuildBoxLevel(engine::Transform& content);
  void BuildOffers(engine::Transform& content);
  void BuildBoxPanel(engine::Transform& root);
  void BuildBoxLevelPage(engine::Transform& root);
  void BuildBoxShow(engine::Transform& root);
  // Shows rewards that the rules granted, or the refusal's toast.
  void Show(const ShopResult& result);
  void OpenBoxRoutine(int box, ShopResult result);
  void RefreshAll();

  bool built_ = false;
  double sinceTick_ = 0.0;
  bool ticked_ = false;
  int32_t offersDay_ = 0;
};
