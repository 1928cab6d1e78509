#pragma once
// The two characters that can stand in the arena between waves.
enum class NPCType : int { None = -1, ShopNPC = 0, LevelNPC = 1 };
