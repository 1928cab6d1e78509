#pragma once
// Which sound asset plays each of the game's sounds (assets/Sounds, written by
// tools/gen_sounds.py), and the set-up of the two sound players with them.
#include <array>
#include <string_view>

class AudioManager;
class UISFX;

struct GameSounds {
  // Interface.
  static constexpr std::string_view Click = "Sounds/UI/click";
  static constexpr std::string_view Close = "Sounds/UI/close";
  static constexpr std::string_view Buy = "Sounds/UI/buy";
  static constexpr std::string_view Coin = "Sounds/UI/coin";
  static constexpr std::string_view LevelUp = "Sounds/UI/levelup";
  // Hits, by feedback kind.
  static constexpr std::array<std::string_view, 2> Crit = {"Sounds/Hit/crit", "Sounds/Hit/crit_2"};
  static constexpr std::array<std::string_view, 2> Hurt = {"Sounds/Hit/hit", "Sounds/Hit/hurt"};
  static constexpr std::array<std::string_view, 1> PlayerHurt = {"Sounds/Hit/player_hurt"};
  static constexpr std::array<std::string_view, 2> Burn = {"Sounds/Hit/burn", "Sounds/Hit/burn_2"};
  static constexpr std::array<std::string_view, 1> Dodge = {"Sounds/Hit/dodge"};
  // The arena.
  static constexpr std::string_view Step = "Sounds/Arena/step";
  static constexpr std::string_view Shot = "Sounds/Arena/shot";
  static constexpr std::string_view Explosion = "Sounds/Arena/explosion";
  static constexpr std::string_view WaveStart = "Sounds/Arena/wave_start";
  static constexpr std::string_view WaveEnd = "Sounds/Arena/wave_end";
  static constexpr std::string_view RunWon = "Sounds/Arena/run_won";
  static constexpr std::string_view RunLost = "Sounds/Arena/run_lost";

  // The hit arrays and the buy sound (a missing clip is logged and left out).
  static void Setup(AudioManager& manager);
  // The click and close sounds.
  static void Setup(UISFX& sfx);
};
