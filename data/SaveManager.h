#pragma once
// Everything the game keeps from one launch to the next: the profile (PlayerSave, XML under "save"),
// the run in progress (GameSave, XML under "GameSave"), and the save manager's plain keys. Also
// creates and finds equipment pieces, keeps gift offers and weapon fragments, and counts down the
// stamina regeneration once a second of game time.
//
// Nothing saved is ever lost: a stored text that does not read back is copied under a backup key
// before anything replaces it, a store that cannot be read is never written over, and a failed
// write leaves the previous save whole.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CardEnums.h"
#include "data/CharacterCard.h"
#include "data/EquipCard.h"
#include "data/ClientStaticConfig.h"
#include "data/GameSave.h"
#include "data/PlayerSave.h"
#include "data/PrefKey.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Result.h"
#include "framework/SingletonBehavior.h"

class SaveManager : public SingletonBehavior<SaveManager> {
 public:
  static constexpr const char* kProfileKey = "save";
  static constexpr const char* kRunKey = "GameSave";
  // Set (in the same write as the new profile) when a profile that could not be read was put
  // aside; the lobby shows kProfileResetToast once and clears it (TakeProfileResetNotice).
  static constexpr const char* kProfileResetNoticeKey = "SaveResetNotice";
  static constexpr const char* kProfileResetToast = "Txt_Tips_SaveReset";
  static constexpr int32_t kStrengthCountdown = 1200;

  // The one save manager (SingletonBehavior::Instance): created on first use, it loads the
  // profile and the run save, survives scene changes and ticks the stamina countdown once a
  // second of game time.
  void Awake() override;
  void OnEnable() override;

  PlayerSave state;
  std::shared_ptr<GameSave> GameSaveData;  // null: no run to resume
  int32_t StrengthCD = -1;                 // seconds to the next stamina point; -1: none

  // Unix seconds; tests replace it.
  static inline std::function<int64_t()> clock;
  static int64_t Now();
  // Sizes of the card arrays that a run save indexes (the game database installs it); without it
  // they are taken from the loaded database, and without either the IDs are not checked.
  static inline std::function<GameSave::CardCounts()> cardCounts;
  // The backpack's bag templates and grid (the run's backpack installs it); without it the bag
  // index and the cell ids of a run save are only checked for their sign.
  static inline std::function<GameSave::BagLayout()> bagLayout;
  // What a run save is checked against: cardCounts, else the loaded database (with bagLayout);
  // none without either.
  static std::optional<GameSave::CardCounts> RunSaveLimits();

  // --- the profile ---
  void Load();
  void NewSave();
  // False, with an error logged, when the text could not be written; the stored profile is then
  // the previous one. Also false while the stored profile could not be read at all.
  bool Save();
  static std::string Serialize(const PlayerSave& save);
  static engine::Result<PlayerSave> Deserialize(std::string_view text);
  // The profile and the keys `alsoWrite` writes, in one transaction: both are stored or neither.
  // False, with an error logged, as for Save (the stored profile and keys stay as they were).
  bool SaveWith(const std::function<void(engine::KeyValueStore::Batch&)>& alsoWrite);
  // True once after a profile that could not be read was replaced by a new one.
  bool TakeProfileResetNotice();
  // The stored profile could not be read this session (storage fault), so it is never written.
  bool profileWritesHeld() const { return profileWritesHeld_; }
  // The text the last profile save gave the store; the next save writes into its room.
  const std::string& profileText() const { return profileText_; }

  // --- the run save ---
  void LoadGameData();
  // Ignored for null. False when the text could not be written (the stored run stays as it was).
  bool SaveGameData(std::shared_ptr<GameSave> record);
  void DeleteGameData();
  // The run save to resume: GameSaveData checked again against RunSaveLimits (the database may
  // have come after the load) and its revives against the configuration's RebirthCount (which
  // LoadGameData leaves unchecked: the store is read before the configuration arrives). A damaged
  // one is put aside as LoadGameData does (the stored text kept under a backup key, one error
  // line) and null is returned.
  std::shared_ptr<GameSave> CheckedGameSave();
  static std::string Serialize(const GameSave& save);
  static engine::Result<GameSave> DeserializeGameSave(std::string_view text);

  // --- equipment (pieces are shared with the run that wears them) ---
  // The piece of EquipDatas with that Id, else of TempEquipDatas, else null.
  std::shared_ptr<EquipData> GetEquipData(int32_t id) const;
  // A new piece of the card with the next "EquipId", its stat lines rolled, in TempEquipDatas;
  // not saved.
  std::shared_ptr<EquipData> DropEquip(const EquipCard& card);
  // DropEquip, also owned at once (EquipDatas), saved.
  std::shared_ptr<EquipData> CreateEquip(const EquipCard& card);
  // A piece of a random weapon of a tier drawn from the chances (tier 1 up to chances[0], 2 up to
  // chances[1], 3 up to chances[2], else 4; the tenth shop purchase without a tier-4 piece gets
  // one), or of `fixedTier` when it is 1 or more. A run drop (DropEquip) or owned (CreateEquip);
  // null when no weapon has the tier or fewer than three chances are given.
  std::shared_ptr<EquipData> CreateEquipData(bool drop, bool fromShop, const std::vector<float>& tierChances, int32_t fixedTier);
  void AddDropEquip(std::shared_ptr<EquipData> piece);
  void RemoveEquipData(int32_t id);
  void ClearTempEquipDatas();
  // Which piece a character wears in a slot ("EquipWeaponId_<number>_<slot name>", 0 = none).
  static int32_t GetEquipWeaponId(int32_t characterNumber, EquipType slot);
  static void SetEquipWeaponId(int32_t characterNumber, EquipType slot, int32_t pieceId);
  // The same, written into a transaction of the caller's.
  static void SetEquipWeaponId(engine::KeyValueStore::Batch& batch, int32_t characterNumber, EquipType slot,
                               int32_t pieceId);
  // Null when the slot's id is below 1.
  std::shared_ptr<EquipData> GetEquipData(int32_t characterNumber, EquipType slot) const;
  // Owned pieces of the slot type not worn, best card tier first, then highest piece level.
  std::vector<std::shared_ptr<EquipData>> GetAllNoEquipData(EquipType slot) const;
  // An unlocked character with a starting weapon gets a worn piece of its first one; saves.
  void ActiveCharacter(const CharacterCard& character);
  // The default equipment of a new player: every character's starting piece. A profile that
  // owns pieces already keeps them and gets none (logged).
  void InitEquipData();

  // --- gift offers ---
  static const GiftConfig* GetGiftConfig(int32_t id);
  void AddGiftData(const GiftConfig& gift, int32_t value);
  void RemoveExpireGiftData();
  bool GiftContainsName(int32_t id) const;
  // The gold multiplier of a NotLevel offer: the first (value, weight) pair whose running weight
  // reaches a draw from 0 to 99, else 1.
  static int32_t GetGiftEquip(const GiftConfig& gift);
  // Grants an offer: Role unlocks a random locked character, Goods adds its (kind, amount) pairs
  // (1 gold, 2 diamonds), NotLevel adds `count` x GetGiftEquip gold.
  void AddGiftGoods(const GiftConfig& gift, int32_t count);

  // --- weapon fragments (the caller saves) ---
  int32_t GetWeaponDebrisCountByName(std::string_view name) const;
  bool AddWeaponDebrisByName(std::string_view name, int32_t delta);

  // --- per-card keys ---
  static void UpdateLockState(std::string_view name, int32_t value);
  static int32_t GetLockState(std::string_view name);
  static void SaveCardLevelUp(std::string_view name, int32_t level);
  // The same two, written into a transaction of the caller's.
  static void UpdateLockState(engine::KeyValueStore::Batch& batch, std::string_view name, int32_t value);
  static void SaveCardLevelUp(engine::KeyValueStore::Batch& batch, std::string_view name, int32_t level);
  static void UpdateCharacterMaxLevel(std::string_view name, int32_t level);
  static void UpdateEndLessMaxLevel(std::string_view name, int32_t level, int32_t difficulty);

  // --- tower-mode levels; a number that is not a tower weapon changes nothing ---
  void SetWeaponUnLock(int32_t weaponCardNumber);
  void AddWeaponLevel(int32_t column, int32_t weaponCardNumber);
  void AddMinerLevel(int32_t index);
  void AddHomeLevel(int32_t index);
  void SetSpeedUnLock(int32_t index);

  static bool GetNewTaskBoxState(int32_t id);
  static void SetNewTaskBoxState(int32_t id);

  // --- stamina ---
  // One second of the regeneration countdown.
  void StrengthTick();

  // --- plain keys ---
  static constexpr IntPref ShopTimes{"ShopTimes", 0};
  static constexpr IntPref PassLevelRewardIndex{"PassLevelRewardIndex", 0};
  static constexpr Int64TextPref FreeTime{"FreeTime", 0};
  // The lobby's free sweeps a day.
  static constexpr int32_t kFreeSweepsPerDay = 5;
  static constexpr Int64TextPref GameExitTime{"GameExitTime", 0};
  static constexpr Int64TextPref RegisterTime{"RegisterTime", 0};
  static constexpr IntPref EquipId{"EquipId", 1};
  static constexpr IntPref BuyGoldsLevel{"BuyGoldsLevel", 0};
  static constexpr IntPref NewTaskScore{"NewTaskScore", 0};
  static constexpr FloatPref GameSpeed{"GameSpeed", 1.f};
  static constexpr FloatPref SaveGolds{"SaveGolds", 0.f};
  static constexpr IntPref LoginDays{"LoginDays", 0};
  static constexpr IntPref DailyRefresh{"DailyRefresh", 0};
  static constexpr IntPref EnterGameTimes{"EnterGameTimes", 0};
  static constexpr IntPref MaxWave{"MaxWave", 0};
  static constexpr FlagPref TeachProp{"TeachProp"};
  static constexpr IntPref Day_EnterGame{"Day_EnterGame", 0};
  static constexpr IntPref Day_PassGame{"Day_PassGame", 0};
  static constexpr IntPref Day_EnterRoleUI{"Day_EnterRoleUI", 0};
  static constexpr IntPref Day_PassGameTimes{"Day_PassGameTimes", 0};
  static constexpr IntPref Day_BuyBox{"Day_BuyBox", 0};
  static constexpr IntPref Day_EnterEquipUI{"Day_EnterEquipUI", 0};
  static constexpr IntPref Day_LevelUpRole{"Day_LevelUpRole", 0};
  static constexpr IntPref Day_LevelUpEquipNot{"Day_LevelUpEquipNot", 0};
  static constexpr IntPref Day_LevelUpRoleNot{"Day_LevelUpRoleNot", 0};
  static constexpr IntPref Day_FailGameTimes{"Day_FailGameTimes", 0};
  // The daily reset: the ten "Day_" keys to 0, together.
  static void ClearDayData();
  // The same, written into a transaction of the caller's.
  static void ClearDayData(engine::KeyValueStore::Batch& batch);
  // The profile's part of a day's reset in one transaction of the caller's: DailyRefresh = the
  // day of the month, the "Day_" keys to 0, one more LoginDays and the daily counters refilled.
  static void WriteDailyReset(engine::KeyValueStore::Batch& batch, int32_t dayOfMonth);

  // --- the meta-game's daily counters: every daily limit is refilled by the one daily reset on
  // the meta-game's clock (a new player reads the refilled values) ---
  static constexpr IntPref FreeSweep{"FreeSweep", kFreeSweepsPerDay};
  static constexpr IntPref GoldFree_IsGet{"GoldFree_IsGet", 0};
  static constexpr IntPref GemFree_IsGet{"GemFree_IsGet", 0};
  static constexpr IntPref GoldADFree_Times{"GoldADFree_Times", 10};
  static constexpr IntPref GemADFree_Times{"GemADFree_Times", 10};
  static constexpr IntPref Box1ADFree{"Box1ADFree", 1};
  static constexpr IntPref Box2ADFree{"Box2ADFree", 1};
  static constexpr IntPref StoreRefreshTimes{"StoreRefreshTimes", 20};
  // Stamina refills left today: bought with diamonds, and for a watched advert.
  static constexpr IntPref BuyStrengthTimes{"BuyStrengthTimes", 3};
  static constexpr IntPref FreeStrengthTimes{"FreeStrengthTimes", 5};
  static constexpr IntPref DoubleRewardTimes{"DoubleRewardTimes", 10};
  static constexpr std::array<IntPref, 11> kDailyCounters = {
      FreeSweep,        GoldFree_IsGet,    GemFree_IsGet,     GoldADFree_Times, GemADFree_Times,  Box1ADFree,
      Box2ADFree,       StoreRefreshTimes, BuyStrengthTimes,  FreeStrengthTimes, DoubleRewardTimes};
  // Each counter back to its value of a fresh day, in a transaction of the caller's.
  static void WriteDailyCounters(engine::KeyValueStore::Batch& batch);

 private:
  void RecoverUnparsedProfile(const std::string& text, const std::string& error);
  void DropRunSave(const std::string& text, const std::string& why);
  std::shared_ptr<EquipData> NewPiece(int32_t cardNumber, bool equipped);
  bool AddToLevel(std::vector<int32_t>& levels, int32_t index, const char* what);

  bool profileWritesHeld_ = false;
  bool profileResetNotice_ = false;
  // The profile's text of the last save, kept for the room it has: the next save writes into it.
  std::string profileText_;
};
