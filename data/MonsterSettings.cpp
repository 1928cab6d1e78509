/*
 * Copies one record's fields into the definition; `ID` is only marked, since the loader sets it.
 */
#include "data/MonsterSettings.h"

#include "data/DataReader.h"

void MonsterSettings::Read(DataReader& r) {
  r.Mark("ID");
  r.Field("Nubmer", Nubmer);
  r.Field("Name", Name);
  r.Field("Settings", Settings);
  r.Field("Remarks", Remarks);
}
