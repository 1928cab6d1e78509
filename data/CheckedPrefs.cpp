/*
 * Stores integer lists as text beside a digest and checks that digest on reading. SetIntArray
 * writes both entries in one batch, and GetIntArray accepts the text only if its digest matches
 * and every part is a number.
 */
#include "data/CheckedPrefs.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Md5.h"
#include "engine/services/NumberText.h"

namespace {

std::string DigestKey(std::string_view key) { return std::string(key) + "MD5"; }

bool SplitInts(std::string_view text, std::vector<int32_t>& out) {
  out.clear();
  while (true) {
    const size_t bar = text.find('|');
    int32_t value = 0;
    // At the last part find gives npos, and substr then takes all that is left. "3|0|12" yields 3,
    // then 0, then 12.
    if (!engine::ParseNumber(text.substr(0, bar), value)) return false;
    out.push_back(value);
    if (bar == std::string_view::npos) return true;
    text.remove_prefix(bar + 1);
  }
}

}  // namespace

std::string CheckedPrefs::Digest(std::string_view text) {
  std::string digest = engine::Md5Hex(text);
  // The cast to unsigned char is needed because toupper is undefined for negative values.
  for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return digest;
}

bool CheckedPrefs::HasKey(std::string_view key) { return engine::Store().HasKey(key); }

bool CheckedPrefs::SetIntArray(std::string_view key, const std::vector<int32_t>& values) {
  if (values.empty()) return false;
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += '|';
    text += std::to_string(values[i]);
  }
  const std::string digest = Digest(text);
  const std::string digestKey = DigestKey(key);
  // Written apart, a failure between the two could leave a new text beside an old digest, and the
  // list would read as [0].
  const bool ok = engine::Store().Atomically([&](engine::KeyValueStore::Batch& batch) {
    batch.SetString(key, text);
    batch.SetString(digestKey, digest);
  });
  if (!ok) engine::log::Error("Writing the list {} failed; its previous value is kept", key);
  return ok;
}

std::vector<int32_t> CheckedPrefs::GetIntArray(std::string_view key) {
  engine::KeyValueStore& store = engine::Store();
  // An absent list comes back empty and a damaged one as [0], so a caller can tell those two
  // apart, but not a damaged list from a stored [0].
  if (!store.HasKey(key)) return {};
  std::string text, digest;
  const bool read = store.TryGetString(key, text) == engine::ReadStatus::Ok &&
                    store.TryGetString(DigestKey(key), digest) == engine::ReadStatus::Ok;
  std::vector<int32_t> values;
  if (read && Digest(text) == digest && SplitInts(text, values)) return values;
  engine::log::Warn("The list {} fails its digest check; read as [0]", key);
  return {0};
}
