#pragma once
// The template readers of the lobby's navigation bar, main menu, mixed-run popup and stamina
// purchase. The bar's template (assets/UI/MenuNavigation.json) names its parts:
//   { "type": "Navigation" }                                      on the root
//   { "type": "NavigationPart", "tab": n, "normal": "#RRGGBB", "selected": "#RRGGBB" }
//                                     tab n's button (an Image and a Button)
//   { "type": "NavigationPart", "part": "strength" | "diamond" | "golds" | "strengthCountdown" }  a Text
//   { "type": "NavigationPart", "part": "tabs" | "back" | "goldEffect" | "gemEffect" | "strengthEffect" }
//   { "type": "NavigationPart", "part": "redPoint", "index": 0 | 1 | 2 }   store, lobby, bag tab
//   { "type": "NavigationPart", "action": "Setting" | "Strength" | "Back" | "GameStart" | "Rebuild" |
//     "GoldsAd" | "Ad" }             a Button's click (listed after the Button)
// The other three lay themselves out in code under their template's root component ("MenuUI",
// "MenuBuyStrength", "MixModeTips").
class NavigationMenus {
 public:
  static void RegisterTemplateReaders();
};
