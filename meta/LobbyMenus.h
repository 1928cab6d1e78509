#pragma once
// Wires the lobby into the game: the JSON template readers of the lobby page and the navigation
// bar, and the start-up's links to the lobby (registering the local player, resuming a saved run).
//
// Navigation bar template parts, each on a child of the bar and listed after the components it uses:
//   { "type": "NavigationPart", "part": "strength" | "diamond" | "golds" | "strengthCountdown" }  a Text
//   { "type": "NavigationPart", "part": "tabs" | "back" }       the tab group / the in-activity back button
//   { "type": "NavigationPart", "tab": 1, "normal": "#RRGGBB", "selected": "#RRGGBB" }
//                                 a tab button (Image and Button): its colours by state, its click
//   { "type": "NavigationPart", "action": "Setting" | "Strength" | "Back" }   a button's click
class LobbyMenus {
 public:
  static void Install();
};
