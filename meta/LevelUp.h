#pragma once
// The character upgrade menu (MenuLevelUp): every character as a cell; picking an unlocked one
// makes it the character of the next run, a locked one can be unlocked by rewarded adverts, and an
// unlocked one upgraded for gold from level 1 to 10 (each level adds the effects of its upgrade
// entry). It drives the lobby page's character preview. The rules are CharacterUpgrade's; the menu
// calls them and shows what they did.
//
// Built from assets/UI/MenuLevelUp.json: { "type": "LevelUp" } on the root; the panels are laid out
// in code under its "Wrapper".
#include <vector>

#include "data/UIItemBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "framework/EventCenter.h"
#include "framework/UIMenuBase.h"

class CharacterCard;
class ShowPlayer;
struct GiftConfig;

class LevelUp : public UIMenuBase {
 public:
  static constexpr int kRewardAdKind = 3;

  static void RegisterTemplateReaders();

  // --- laid out in Setup ---
  engine::Ref<engine::GameObject> CharacterInfo;
  engine::Ref<engine::Text> InforText;
  engine::Ref<engine::GameObject> CharacterItemParent;
  engine::Ref<engine::Text> CharacterName;
  engine::Ref<engine::GameObject> ShowBtns[2];  // [0] the upgrade entry, [1] the advert unlock entry
  engine::Ref<engine::Text> LockProgressTxt;
  engine::Ref<engine::GameObject> RedPoint;
  engine::Ref<engine::GameObject> LevelUpObj;
  engine::Ref<engine::Text> InforText1;
  engine::Ref<engine::Text> InforText2;
  engine::Ref<engine::Text> TextPrice;
  engine::Ref<engine::Text> InforTextLv1;
  engine::Ref<engine::Text> InforTextLv2;

  // --- run time ---
  std::vector<engine::Ref<UIItemBase>> CharacterItems;  // one per character, in list order
  CharacterCard* SelectedCharacter = nullptr;
  engine::Ref<UIItemBase> SelectedItem;
  engine::Ref<UIMenuBase> Lobby;

  void Setup() override;
  void Init() override;
  void OnEnable() override;
  void OnDisable() override;

  void SelectCharacterItem(UIItemBase& cell);
  void OnClickLevelUp();
  void OnClickCloseLevelUp();
  void OnClickCharacterLevelUp();
  void OnClickWatchRewardAD();
  // The advert for `character` finished: one more toward unlocking it.
  void OnUnlockAdWatched(CharacterCard& character);
  void RefreshUnlockState();
  void RefreshRedPoint();
  void RefreshUpgradePanel();
  // The description of the card's effects at an upgrade level (-1: its current level).
  static std::string BuildCardText(const CharacterCard& card, int level);
  // The lobby's character preview, when the lobby page has one.
  ShowPlayer* Preview() const;

 private:
  void Build();
  void BuildCharacterList();
  void RefreshName();
  void ShowCharacterWeapon();
  void OnGiftOfferClosed();
  void OnCharacterUpgraded(const MetaEventArg&);
  void OnGoldsChanged(const MetaEventArg&) { RefreshRedPoint(); }
  void OpenGiftOffer(const GiftConfig& config, int value);
  bool built_ = false;
  bool adPending_ = false;
};
