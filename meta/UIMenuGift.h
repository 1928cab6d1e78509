#pragma once
// The gift popup (menu MenuGift): a configured gift offered for a rewarded advert. A fresh offer
// may be kept for later when its configuration allows (LimitTime hours); one that cannot be kept
// asks for a confirmation before it is declined. A kept gift shows the time left and cannot be
// accepted once it has lapsed (the advert's late report included). The result callback hears 1
// when the gift is accepted and 0 when the popup closes otherwise.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/ClientStaticConfig.h"
#include "data/SaveRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/UIMenuBase.h"

class UIMenuGift : public UIMenuBase {
 public:
  using Result = std::function<void(int result, const GiftConfig& config)>;
  static constexpr int kRewardAdKind = 3;
  // The offers' icons by IconIndex (tools/gen_art.py draws them).
  static constexpr int kIconCount = 4;
  static constexpr const char* kIconSprites[kIconCount] = {"Sprites/Gift/Gift_0", "Sprites/Gift/Gift_1",
                                                           "Sprites/Gift/Gift_2", "Sprites/Gift/Gift_3"};
  // The icon of an IconIndex; an index outside the icons gives the first, with a warning.
  static std::shared_ptr<const engine::Sprite> IconOf(int index);

  static void RegisterTemplateReaders();
  // GameData::giftPresenter: opens the popup with a fresh offer of value 0.
  static void Present(const GiftConfig& gift, std::function<void(int)> result);

  engine::Ref<engine::Text> TxtTitle;
  engine::Ref<engine::Text> TxtName;
  engine::Ref<engine::Text> TxtTime;
  engine::Ref<engine::UIImage> Icon;
  std::vector<std::shared_ptr<const engine::Sprite>> Icons;  // by IconIndex
  engine::Ref<engine::GameObject> GiftContext;
  engine::Ref<engine::GameObject> SureOk;

  GiftConfig Config;
  std::optional<GiftData> Data;
  Result OnResult;
  bool Accepted = false;
  // Seconds left (a double: a day's countdown in frame steps would drift in a float).
  double RemainingSeconds = 0.0;
  int Value = 0;

  void Setup() override;
  void Init() override;
  void Update() override;
  void UIResponse_Close() override;

  void SetTypeId(const GiftConfig& config, Result result, int value);
  // A kept gift; false (logged, nothing shown) when its configuration is gone.
  bool SetTypeId(const GiftData& kept, Result result);
  void Refresh();
  void OnClickBuy();
  void OnClickCancelBuy();
  void OnClickCloseSure();
  // A kept gift past its expiry.
  bool Lapsed() const;

 private:
  void Build();
  void OnAdComplete();
  void ShowTime();
  bool built_ = false;
  bool adPending_ = false;
  int shownSeconds_ = -1;
  int offer_ = 0;  // one per offer shown
};
