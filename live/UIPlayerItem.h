#pragma once
// One row of the match lobby panel: a player's character (name with its level numeral, a small
// animated figure) and nickname, with a ready mark. Row 0 is the local player's and reads "你";
// a simulated player's row shows its nickname and is ready at once.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/motion/Figure.h"
#include "engine/ui/Text.h"

class PlayerEntry;

class UIPlayerItem : public engine::Component {
 public:
  static constexpr const char* kFigure = "Character_001";
  static constexpr int kFigureScale = 13;
  static constexpr const char* kLocalPlayerName = "你";

  int Index = 0;  // 0: the local player's row
  engine::Ref<engine::GameObject> HeadIcon;
  engine::Ref<engine::Text> ItemName;
  engine::Ref<engine::Text> PlayerName;
  engine::Ref<engine::GameObject> Ready;

  // Fills the row from the record: the character's name and level numeral, its figure (built on
  // the first fill and kept) showing the character's body, the nickname, and for a simulated
  // player the ready mark.
  void Init(const PlayerEntry& record);
  void SetReady();
  bool IsReady() const { return Ready && Ready->activeSelf(); }

  // "Name" followed by a space and the level's numeral (none for levels up to 1 and past 6).
  static std::string CharacterText(const std::string& name, int level);

 private:
  engine::Ref<engine::Figure> headArmature_;
  bool figureTried_ = false;
};
