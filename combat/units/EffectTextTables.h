#pragma once
// The effects' descriptions read the game's text tables (stat and card type text keys, tier
// numerals) through the effect hooks; Install fills those hooks from UITexts.
class EffectTextTables {
 public:
  static void Install();
};
