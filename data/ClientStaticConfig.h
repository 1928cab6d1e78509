#pragma once
// The remote configuration: switches and tuning values received at start-up as one JSON object
// whose keys are the field names below. One process-wide record, holding the built-in values until
// a document replaces it; after that it is only read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Result.h"

enum class GiftType : int32_t { None = 0, Weapon = 1, Role = 2, Goods = 3, NotLevel = 4 };

// One gift offer of the configuration.
struct GiftConfig {
  int32_t Id = 0;
  GiftType TypeId = GiftType::None;
  int32_t IconIndex = 0;
  std::string Name;
  std::string Context;
  int32_t Rate = 0;  // offered when a draw from 0 to 99 is at most Rate
  // Pairs: Goods (currency kind 1 gold / 2 diamonds, amount); NotLevel (gold multiplier, weight).
  std::vector<int32_t> Items;
  int32_t LimitTime = 0;  // hours the offer stays open; -1: cannot be kept

  template <typename A>
  void Fields(A& a) {
    a.Field("Id", Id);
    a.Field("TypeId", TypeId);
    a.Field("IconIndex", IconIndex);
    a.Field("Name", Name);
    a.Field("Context", Context);
    a.Field("Rate", Rate);
    a.Field("Items", Items);
    a.Field("LimitTime", LimitTime);
  }
};

class ClientStaticConfig {
 public:
  // Lobby mode buttons, character upgrade levels, equipment tiers x levels, recycle tiers: the
  // sizes the readers index up to. A document's shorter array is replaced by the built-in one.
  static constexpr size_t kModeCount = 3;
  static constexpr size_t kLevelUpCostCount = 10;
  static constexpr size_t kEquipTiers = 4;
  static constexpr size_t kEquipLevels = 10;
  static constexpr size_t kRecyclePriceCount = 4;

  bool VersionEnable = false;
  std::string GameServerAdress;
  std::string ResourceAdress;
  std::string GameUrl;
  bool EnableADBanner = true;
  bool EnableADFullScreen = true;
  bool EnableADReward = true;
  bool EnableADInterstitial = true;
  bool EnableADSplash = true;
  bool EnableADNative = true;
  int32_t EnableGameLoginAD = 0;
  int32_t EnableADCount = 0;
  int32_t EnableADEndReport = 0;
  int32_t EnableInGameAD = 0;
  int32_t EnableInRoomAD = 0;
  int32_t EnableShopAD = 0;
  int32_t EnableReturnGameLoginAD = 0;
  int32_t EnableReturnButtonAD = 0;
  int32_t EnableSuitAD = 0;
  int32_t EnablePetEventAD = 0;
  int32_t EnablePettryAD = 0;
  int32_t EnableDmmInGameAd = 0;
  int32_t EnableDmmDieAd = 0;
  int32_t EnableDieTaskDoneAD = 0;
  int32_t EnableDieDiscussAD = 0;
  int32_t AD_Main_In = 0;
  int32_t AD_Main_Endin = 0;
  int32_t AD_Match_In = 0;
  int32_t AD_Mapintroduce_In = 0;
  int32_t AD_Battle_In = 0;
  int32_t AD_settle_In = 0;
  int32_t AD_Defeat_In = 0;
  int32_t AD_Victory_In = 0;
  int32_t EnableLoopAD = 2;
  int32_t EnableSettingButtonAD = 0;
  int32_t EnablePauseButtonAD = 0;
  int32_t EnableEquipmentButtonAD = 0;
  int32_t EnableCharacterButtonAD = 0;
  int32_t EnablePlayButtonAD = 0;
  int32_t EnableShopButtonAD = 0;
  int32_t EnablePassButtonAD = 0;
  int32_t EnableSevendaysButtonAD = 0;
  int32_t EnableDailyButtonAD = 0;
  int32_t Enable60sAutoAD = 0;
  int32_t TestAD = 0;
  bool EnableFreeAD = false;
  std::vector<std::string> OrderADBanner;
  std::vector<std::string> OrderADFullScreen;
  std::vector<std::string> OrderADReward;
  std::vector<std::string> OrderADInterstitial;
  std::vector<std::string> OrderADSplash;
  std::vector<std::string> OrderADNative;
  std::vector<std::string> ServerCallBack;
  std::vector<std::string> OrderPay;
  int32_t EnableTaskDoneAD = 0;
  int32_t EnableDieAD = 0;
  int32_t ChatType = 0;
  bool EnableDayFreeVoice = false;
  int32_t FreeVoiceNumber = 0;
  bool IOSCheck = false;
  int32_t GameAINumber = 0;
  int32_t MetaBannerADInterVal = 60;
  int32_t MetaInterADInterval = 60;
  int32_t MetaFullScreenADInterval = 60;
  int32_t MetaNativeADInterval = 60;
  int32_t AD_GameLogin = 0;
  int32_t AD_Death = 0;
  int32_t AD_End = 0;
  int32_t AD_ReturnToGameLogin = 0;
  bool AutoFire = false;
  bool AutoFireDefault = false;
  int32_t LoopTime = 120;
  std::string ModeProbability = "100,100,100,100,100,100,0";
  int32_t EnableStartWaveAD = 0;
  int32_t EnableEndWaveAD = 0;
  int32_t EnableStartShopAD = 0;
  int32_t EnableEndGameAD = 0;
  int32_t EnableBackToGameloginAD = 0;
  int32_t RebirthCount = 3;
  int32_t RebirthNeedADCount = 1;
  int32_t ShopBuyAssetCount = 3;
  int32_t ShopBuyAssetNeedADCount = 3;
  int32_t ShopAssetParameter = 100;
  int32_t CharacterADNumber = 99;
  int32_t PauseADNumber = 99;
  bool TestModeSwitch = false;
  bool MIPaySwitch = false;
  bool PassDataSwitch = false;
  std::vector<int32_t> OpenMode = DefaultOpenMode();
  int32_t MixModePrice = 3;
  int32_t PropLockPrice = 3;
  bool OpenMixMode = true;
  int32_t OpenMixModeDiff = -1;
  bool OpenLevelUp = true;
  std::vector<int32_t> LevelUpCost = DefaultLevelUpCost();
  std::vector<int32_t> WeaponLevelUpCost = DefaultWeaponLevelUpCost();
  std::vector<int32_t> RecyclePrice = DefaultRecyclePrice();
  int32_t AddDiamond = 100;
  int32_t AddGolds = 1000;
  bool EnableTeaching = false;
  bool EnableLockRole = false;
  bool OpenRealName = false;
  std::vector<std::string> ChildrenProtectionDay;  // "MM-dd"
  std::string IDAuthenticateURL = DefaultIdentityServiceUrl();
  bool XMAdHorizontal = false;
  bool OpenSDKLogin = false;
  std::vector<GiftConfig> Gifts;

  template <typename A>
  void Fields(A& a);

  // The one configuration.
  static const ClientStaticConfig& Instance();
  static void SetInstance(ClientStaticConfig config);

  // A record from a JSON document. Fails only when the text is not a JSON object; a field of the
  // wrong type, a null list, an array shorter than its readers need, an identity address that is
  // not https and a gift entry that cannot be used each keep the built-in value, with a log line.
  static engine::Result<ClientStaticConfig> Parse(std::string_view json);
  // Parses and, on success, makes the result the instance; false (instance unchanged) otherwise.
  static bool Apply(std::string_view json);

  // Lookups of the cost tables with the index rules of their readers; 0 (logged) outside them.
  int32_t LevelUpCostAt(int32_t upgradeLevel) const;
  int32_t WeaponLevelUpCostAt(int32_t tier, int32_t level) const;
  int32_t RecyclePriceAt(int32_t tier) const;
  // The run's counts from the configuration, never below 0: a negative value reads 0 (logged once
  // per field). Read these, not the fields.
  int32_t RebirthCountOrZero() const;
  int32_t RebirthNeedADCountOrZero() const;
  int32_t ShopBuyAssetCountOrZero() const;
  // Whether lobby mode button `index` shows.
  bool IsModeOpen(size_t index) const;

  static std::vector<int32_t> DefaultOpenMode();
  static std::vector<int32_t> DefaultLevelUpCost();
  static std::vector<int32_t> DefaultWeaponLevelUpCost();
  static std::vector<int32_t> DefaultRecyclePrice();
  static std::string DefaultIdentityServiceUrl();
};

template <typename A>
void ClientStaticConfig::Fields(A& a) {
  a.Field("VersionEnable", VersionEnable);
  a.Field("GameServerAdress", GameServerAdress);
  a.Field("ResourceAdress", ResourceAdress);
  a.Field("GameUrl", GameUrl);
  a.Field("EnableADBanner", EnableADBanner);
  a.Field("EnableADFullScreen", EnableADFullScreen);
  a.Field("EnableADReward", EnableADReward);
  a.Field("EnableADInterstitial", EnableADInterstitial);
  a.Field("EnableADSplash", EnableADSplash);
  a.Field("EnableADNative", EnableADNative);
  a.Field("EnableGameLoginAD", EnableGameLoginAD);
  a.Field("EnableADCount", EnableADCount);
  a.Field("EnableADEndReport", EnableADEndReport);
  a.Field("EnableInGameAD", EnableInGameAD);
  a.Field("EnableInRoomAD", EnableInRoomAD);
  a.Field("EnableShopAD", EnableShopAD);
  a.Field("EnableReturnGameLoginAD", EnableReturnGameLoginAD);
  a.Field("EnableReturnButtonAD", EnableReturnButtonAD);
  a.Field("EnableSuitAD", EnableSuitAD);
  a.Field("EnablePetEventAD", EnablePetEventAD);
  a.Field("EnablePettryAD", EnablePettryAD);
  a.Field("EnableDmmInGameAd", EnableDmmInGameAd);
  a.Field("EnableDmmDieAd", EnableDmmDieAd);
  a.Field("EnableDieTaskDoneAD", EnableDieTaskDoneAD);
  a.Field("EnableDieDiscussAD", EnableDieDiscussAD);
  a.Field("AD_Main_In", AD_Main_In);
  a.Field("AD_Main_Endin", AD_Main_Endin);
  a.Field("AD_Match_In", AD_Match_In);
  a.Field("AD_Mapintroduce_In", AD_Mapintroduce_In);
  a.Field("AD_Battle_In", AD_Battle_In);
  a.Field("AD_settle_In", AD_settle_In);
  a.Field("AD_Defeat_In", AD_Defeat_In);
  a.Field("AD_Victory_In", AD_Victory_In);
  a.Field("EnableLoopAD", EnableLoopAD);
  a.Field("EnableSettingButtonAD", EnableSettingButtonAD);
  a.Field("EnablePauseButtonAD", EnablePauseButtonAD);
  a.Field("EnableEquipmentButtonAD", EnableEquipmentButtonAD);
  a.Field("EnableCharacterButtonAD", EnableCharacterButtonAD);
  a.Field("EnablePlayButtonAD", EnablePlayButtonAD);
  a.Field("EnableShopButtonAD", EnableShopButtonAD);
  a.Field("EnablePassButtonAD", EnablePassButtonAD);
  a.Field("EnableSevendaysButtonAD", EnableSevendaysButtonAD);
  a.Field("EnableDailyButtonAD", EnableDailyButtonAD);
  a.Field("Enable60sAutoAD", Enable60sAutoAD);
  a.Field("TestAD", TestAD);
  a.Field("EnableFreeAD", EnableFreeAD);
  a.Field("OrderADBanner", OrderADBanner);
  a.Field("OrderADFullScreen", OrderADFullScreen);
  a.Field("OrderADReward", OrderADReward);
  a.Field("OrderADInterstitial", OrderADInterstitial);
  a.Field("OrderADSplash", OrderADSplash);
  a.Field("OrderADNative", OrderADNative);
  a.Field("ServerCallBack", ServerCallBack);
  a.Field("OrderPay", OrderPay);
  a.Field("EnableTaskDoneAD", EnableTaskDoneAD);
  a.Field("EnableDieAD", EnableDieAD);
  a.Field("ChatType", ChatType);
  a.Field("EnableDayFreeVoice", EnableDayFreeVoice);
  a.Field("FreeVoiceNumber", FreeVoiceNumber);
  a.Field("IOSCheck", IOSCheck);
  a.Field("GameAINumber", GameAINumber);
  a.Field("MetaBannerADInterVal", MetaBannerADInterVal);
  a.Field("MetaInterADInterval", MetaInterADInterval);
  a.Field("MetaFullScreenADInterval", MetaFullScreenADInterval);
  a.Field("MetaNativeADInterval", MetaNativeADInterval);
  a.Field("AD_GameLogin", AD_GameLogin);
  a.Field("AD_Death", AD_Death);
  a.Field("AD_End", AD_End);
  a.Field("AD_ReturnToGameLogin", AD_ReturnToGameLogin);
  a.Field("AutoFire", AutoFire);
  a.Field("AutoFireDefault", AutoFireDefault);
  a.Field("LoopTime", LoopTime);
  a.Field("ModeProbability", ModeProbability);
  a.Field("EnableStartWaveAD", EnableStartWaveAD);
  a.Field("EnableEndWaveAD", EnableEndWaveAD);
  a.Field("EnableStartShopAD", EnableStartShopAD);
  a.Field("EnableEndGameAD", EnableEndGameAD);
  a.Field("EnableBackToGameloginAD", EnableBackToGameloginAD);
  a.Field("RebirthCount", RebirthCount);
  a.Field("RebirthNeedADCount", RebirthNeedADCount);
  a.Field("ShopBuyAssetCount", ShopBuyAssetCount);
  a.Field("ShopBuyAssetNeedADCount", ShopBuyAssetNeedADCount);
  a.Field("ShopAssetParameter", ShopAssetParameter);
  a.Field("CharacterADNumber", CharacterADNumber);
  a.Field("PauseADNumber", PauseADNumber);
  a.Field("TestModeSwitch", TestModeSwitch);
  a.Field("MIPaySwitch", MIPaySwitch);
  a.Field("PassDataSwitch", PassDataSwitch);
  a.Field("OpenMode", OpenMode);
  a.Field("MixModePrice", MixModePrice);
  a.Field("PropLockPrice", PropLockPrice);
  a.Field("OpenMixMode", OpenMixMode);
  a.Field("OpenMixModeDiff", OpenMixModeDiff);
  a.Field("OpenLevelUp", OpenLevelUp);
  a.Field("LevelUpCost", LevelUpCost);
  a.Field("WeaponLevelUpCost", WeaponLevelUpCost);
  a.Field("RecyclePrice", RecyclePrice);
  a.Field("AddDiamond", AddDiamond);
  a.Field("AddGolds", AddGolds);
  a.Field("EnableTeaching", EnableTeaching);
  a.Field("EnableLockRole", EnableLockRole);
  a.Field("OpenRealName", OpenRealName);
  a.Field("ChildrenProtectionDay", ChildrenProtectionDay);
  a.Field("IDAuthenticateURL", IDAuthenticateURL);
  a.Field("XMAdHorizontal", XMAdHorizontal);
  a.Field("OpenSDKLogin", OpenSDKLogin);
  a.Field("Gifts", Gifts);
}
