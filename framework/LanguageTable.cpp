/*
 * Loads the sources first, then checks the table against them, and sets the fallback last, so a
 * language that is already current stays; a missing source gives only a warning.
 */
#include "framework/LanguageTable.h"

#include "engine/core/Log.h"
#include "engine/services/Localization.h"

int LanguageTable::LoadSources() {
  engine::Localization& texts = engine::Localization::Main();
  const int loaded = texts.LoadFromAssets("Localization");
  for (const LanguageEntry& e : kEntries)
    if (!texts.HasLanguage(e.code)) engine::log::Warn("no language source for \"{}\"", e.code);
  if (texts.CurrentLanguage().empty() && !texts.SetCurrentLanguage(kFallback))
    engine::log::Error("no texts for the language \"{}\"", kFallback);
  return loaded;
}
