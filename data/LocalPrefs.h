#pragma once
// Typed access to the player's plain profile keys outside the profile record, and the rule that
// decides when a player under the age of majority may play.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

class LocalPrefs {
 public:
  static LocalPrefs& Instance();

  std::string GetPlayerName() const;
  void SetPlayerName(std::string_view name) const;
  int32_t GetCurCharacterId() const;
  void SetCurCharacterId(int32_t cardNumber) const;
  int32_t GetMixModeTicket() const;
  void SetMixModeTicket(int32_t tickets) const;
  int32_t GetMixModeAdNum() const;
  void SetMixModeAdNum(int32_t views) const;
  // Best wave reached on the difficulty of `level`.
  int32_t GetDifficultyMaxLevel(int32_t level) const;
  void SetDifficultyMaxLevel(int32_t level, int32_t wave) const;
  void SetNewDifficulty(int32_t value) const;
  bool IsNewPlayer() const;
  void SetNewPlayer(int32_t value) const;
  bool IsRealNameVerified() const;
  void SetRealName(int32_t value) const;
  // Only the birth date of the identity number is ever read, so only it is kept: every other
  // character is stored as '*', at the same length and positions.
  std::string GetIdentityCard() const;
  void SetIdentityCard(std::string_view number) const;

  // Characters 6..13 of the identity number are its birth date, yyyyMMdd.
  static constexpr size_t kBirthDateFirst = 6;
  static constexpr size_t kBirthDateLength = 8;
  static std::string MaskIdentityNumber(std::string_view number);

  // Whole years between the stored birth date and `date`; 0 when there is no readable birth date.
  int32_t GetAge(std::chrono::year_month_day date) const;
  // Adults always; minors only in the hour from 20:00 on a protection day of the configuration.
  // Now is the meta-game's clock (MetaClock), in local time.
  bool CanPlayNow() const;
  bool CanPlayAt(std::chrono::year_month_day date, int32_t hour) const;
};
