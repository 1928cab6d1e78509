/*
 * Answers questions about a character's lock and progress from the persistent store, asking it on
 * each call under the names from Keys, and reads the character's own data fields.
 */
#include "data/CharacterCard.h"

#include "data/ClientStaticConfig.h"
#include "data/DataReader.h"
#include "data/PrefKey.h"
#include "data/WeaponCard.h"

bool CharacterCard::IsLock() const {
  // Either flag settles the matter before the store is asked. EnableLockRole set to true means
  // that characters are unlocked.
  if (ClientStaticConfig::Instance().EnableLockRole || DefaultLockState) return false;
  return prefs::GetInt(Keys().Lock, 0) == 0;
}

// The default -1 keeps a level that was never stored apart from a stored 0.
int CharacterCard::Level() const { return prefs::GetInt(Keys().Level, -1); }
int CharacterCard::LevelUp() const { return prefs::GetInt(Keys().LevelUp, 1); }
int CharacterCard::EndLessLevel() const { return prefs::GetInt(Keys().EndLessLevel, -1); }
int CharacterCard::EndLessDiff() const { return prefs::GetInt(Keys().EndLessDiff, -1); }

int CharacterCard::GetTodayAdProgress() const { return prefs::GetInt(Keys().TodayADPro, 0); }
void CharacterCard::SetTodayAdProgress(int views) const { prefs::SetInt(Keys().TodayADPro, views); }

void CharacterCard::ReleaseCachedAssets() {
  CardBase::ReleaseCachedAssets();
  for (auto it = FirstWeapons.rbegin(); it != FirstWeapons.rend(); ++it) {
    if (*it) (*it)->ReleaseCachedAssets();
  }
}

void CharacterCard::Read(DataReader& r) {
  CardBase::Read(r);
  r.Field("DefaultLockState", DefaultLockState);
  r.Field("FirstWeaponContent", FirstWeaponContent);
  // Only the card numbers are read here; the pointers in FirstWeapons are not filled by this
  // method.
  r.Field("FirstWeapons", FirstWeaponNumbers);
  r.Field("AppearanceContent", AppearanceContent);
  r.Field("AppearanceDatas", AppearanceDatas);
  r.Field("WantedTags", WantedTags);
  r.Field("MixLimit", MixLimit);
  r.Field("RecommendWeapons", RecommendWeapons);
  r.Field("ProductID", ProductID);
}
