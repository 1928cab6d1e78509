#pragma once
// The folders of the build's assets that whole features load from ("Sounds", "Figures"). A
// feature asks before it loads: a folder missing under the asset root is reported with one error
// line naming it (once per asset root), and the feature goes on without it instead of logging
// every file it does not find.
#include <string_view>

class AssetFolders {
 public:
  static constexpr std::string_view kSounds = "Sounds";
  static constexpr std::string_view kFigures = "Figures";

  // Whether `folder` is a folder under the asset root; `without` says what the game lacks when it
  // is not ("runs without sounds").
  static bool Present(std::string_view folder, std::string_view without);
};
