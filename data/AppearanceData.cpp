/*
 * Fills one appearance piece from a data record, each field under its own name.
 */
#include "data/AppearanceData.h"

#include "data/DataReader.h"

void AppearanceData::Read(DataReader& r) {
  r.Field("CardNumber", CardNumber);
  r.Field("SpritePath", SpritePath);
  r.Field("Position", Position);
  r.Field("DisplayPriority", DisplayPriority);
  r.Field("Depth", Depth);
  r.Field("Remarks", Remarks);
}
