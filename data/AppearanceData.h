#pragma once
// One appearance piece shown on a character (a sprite at a body position).
#include <string>

class DataReader;

struct AppearanceData {
  int CardNumber = 0;
  std::string SpritePath;
  std::string Position;  // body position key
  int DisplayPriority = 0;
  int Depth = 0;
  std::string Remarks;

  void Read(DataReader& r);
};
