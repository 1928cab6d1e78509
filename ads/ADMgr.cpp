/*
 * Builds ad networks from a JSON text and then routes loads, readiness tests and shows to them by
 * type code or by style. InitSDK has to succeed first: it fills the process-wide registry and this
 * object's loadOrder, and the entry points ADLoad, HasCached and ShowByStyle do nothing useful
 * before that. Lookups go through EntryOf, which hides wrappers that are no longer alive. Events
 * come back from the wrappers, and the three handlers connected in Start turn completions, closes
 * and failures into new loads.
 */
#include "ads/ADMgr.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/ADMgrListener.h"
#include "ads/AdShowFacade.h"
#include "ads/AdWrapperFactory.h"
#include "engine/core/Log.h"

namespace {

struct RegistryState {
  // A type code has at most one entry; InitSDKByJsonConfig keeps this rule when it adds one.
  std::vector<std::pair<int32_t, AdNetworkEntry>> registry;  // in insertion order
  bool inited = false;
  // Raised before use, so the first automatic load carries the user text "2".
  int64_t autoLoadCounter = 1;
};

RegistryState& Registry() {
  static RegistryState state;
  return state;
}

// An unknown code, a null wrapper and a dead wrapper all give null, so callers need one test. The
// pointer aims into the registry's vector and is good only until an entry is added or erased.
AdNetworkEntry* EntryOf(int32_t type) {
  for (auto& [code, entry] : Registry().registry)
    if (code == type) return entry.Manager && entry.Manager->Alive() ? &entry : nullptr;
  return nullptr;
}

// A member's value as the text its setter takes: a text as it stands, a number as its text.
bool MemberText(const nlohmann::ordered_json& value, std::string& out) {
  // A text loses its JSON quotes while a number is dumped: both "77" and 77 give the argument 77.
  if (value.is_string()) out = value.get<std::string>();
  else if (value.is_number()) out = value.dump();
  else return false;
  return true;
}

}  // namespace

void ADMgr::Start() {
  OnADComplete += AdEvent::DelegateType::Bind<&ADMgr::OnCompleteReload>(this);
  OnADClose += AdEvent::DelegateType::Bind<&ADMgr::OnCloseReload>(this);
  OnADLoadFail += AdEvent::DelegateType::Bind<&ADMgr::OnLoadFailReload>(this);
  AdShowFacade::Init();
}

void ADMgr::InitSDK(const std::string& text) {
  if (Registry().inited) return;
  // The flag is set only after success, so a rejected text can be followed by a better one. It is
  // still false during the first automatic loads, which start inside the call.
  if (InitSDKByJsonConfig(text)) Registry().inited = true;
}

bool ADMgr::InitSDKByJsonConfig(const std::string& text) {
  if (text.empty()) return false;
  // With exceptions turned off, malformed text gives a discarded value that fails the object test
  // below. The ordered type keeps the document's key order, which becomes the load order.
  const nlohmann::ordered_json document = nlohmann::ordered_json::parse(text, nullptr, false);
  if (!document.is_object()) {
    engine::log::Error("ads: the configuration is not a JSON object; no ad network is built");
    return false;
  }
  RegistryState& state = Registry();
  for (const auto& [key, value] : document.items()) {
    const AdWrapperFactory::Accessor accessor = AdWrapperFactory::Find(key);
    if (!accessor) continue;  // an ordinary configuration key
    if (!value.is_object()) {
      engine::log::Warn("ads: {} is not an object of SetAPPKEY and SetPOSID; the network is not built", key);
      continue;
    }
    // The class's one wrapper, made now or earlier (by a previous key or on demand), is configured
    // where it stands.
    IADManager* wrapper = accessor();
    if (!wrapper) continue;
    for (const auto& [member, memberValue] : value.items()) {
      std::string argument;
      if (member != "SetAPPKEY" && member != "SetPOSID") {
        engine::log::Warn("ads: {}.{} is no setting of the network; skipped", key, member);
        continue;
      }
      if (!MemberText(memberValue, argument)) {
        engine::log::Warn("ads: {}.{} is neither a text nor a number; skipped", key, member);
        continue;
      }
      if (member == "SetAPPKEY") wrapper->SetAPPKEY(argument);
      else wrapper->SetPOSID(argument);
    }
    // Called after the setters, so that the network starts with the key and slot id given in the
    // text.
    wrapper->InitSDK();
    const int32_t type = static_cast<int32_t>(wrapper->SDKType());
    if (AdNetworkEntry* entry = EntryOf(type)) {
      entry->Manager = wrapper;
    } else {
      // EntryOf also gives null for an entry whose wrapper has died; that entry is removed first,
      // or the new one behind it would never be found.
      std::erase_if(state.registry, [type](const auto& e) { return e.first == type; });
      state.registry.push_back({type, AdNetworkEntry{wrapper}});
    }
    // A type configured again keeps its first place in the order.
    if (std::find(loadOrder.begin(), loadOrder.end(), type) == loadOrder.end()) loadOrder.push_back(type);
  }
  LoadADAutoAll();
  // An object that names no network also succeeds: for {} Inited becomes true while IsConfigAD
  // stays false.
  return true;
}

void ADMgr::LoadADAutoAll() {
  RegistryState& state = Registry();
  for (auto& [code, entry] : state.registry) {
    if (!entry.Manager || !entry.Manager->Alive()) continue;
    ++state.autoLoadCounter;
    // Loads without asking whether an ad is already cached, unlike LoadADMultiply and
    // LoadADBySDKType.
    entry.Manager->ADLoad(std::to_string(state.autoLoadCounter), false);
  }
}

void ADMgr::LoadAD(int32_t type, std::string_view user, bool retry) {
  if (AdNetworkEntry* entry = EntryOf(type)) entry->Manager->ADLoad(std::string(user), retry);
}

void ADMgr::ADLoad(int32_t type) {
  if (!Registry().inited) return;
  // The code -1 stands for every network in loadOrder.
  if (type == -1) LoadADMultiply();
  else LoadADBySDKType(type);
}

void ADMgr::LoadADMultiply() {
  // The loop walks a copy, so a change to loadOrder during a load cannot invalidate the iteration.
  for (const int32_t code : std::vector<int32_t>(loadOrder))
    if (!HasCahced(code, -1)) LoadAD(code, DEFAULT_USER, false);
}

void ADMgr::LoadADBySDKType(int32_t type) {
  if (type != -1 && !HasCahced(type, -1)) LoadAD(type, DEFAULT_USER, false);
}

bool ADMgr::HasCahced(int32_t type, int32_t style) {
  AdNetworkEntry* entry = EntryOf(type);
  if (!entry) return false;
  // Style -1 accepts any kind; another value must equal the wrapper's own.
  if (style != -1 && style != static_cast<int32_t>(entry->Manager->ADStyle())) return false;
  return entry->Manager->HasCached();
}

bool ADMgr::HasCached(int32_t style) { return Registry().inited && HasCachedByStyle(style); }

bool ADMgr::HasCachedByStyle(int32_t style) {
  return std::any_of(loadOrder.begin(), loadOrder.end(), [&](int32_t code) { return HasCahced(code, style); });
}

const AdNetworkEntry* ADMgr::FindEntryByStyle(int32_t type, int32_t style) {
  const AdNetworkEntry* entry = EntryOf(type);
  // Style is compared exactly here, without the -1 wildcard of HasCahced.
  return entry && static_cast<int32_t>(entry->Manager->ADStyle()) == style ? entry : nullptr;
}

bool ADMgr::ShowADByADType(int32_t type) {
  AdNetworkEntry* entry = EntryOf(type);
  return entry && entry->Manager->ADShow();
}

void ADMgr::ShowByStyle(int32_t style) {
  if (!Registry().inited) return;
  engine::Ref<ADMgr> self(this);
  // Registered before the first pass runs, because a successful pass clears the request. In the
  // opposite order the second pass would still follow an ad that was shown. The callback checks
  // its reference again, as the manager may be gone by then.
  ADMgrListener::Register([self, style](bool first) {
    if (ADMgr* manager = self.get()) manager->RunStyleRequest(style, first);
  });
  RunStyleRequest(style, true);
}

// The first pass offers the show to each network of the style without asking for a cached ad. The
// second shows only a cached one and asks the others to load. With networks A and B, both refusing
// at first and only B cached later, the second pass loads A and then shows B.
void ADMgr::RunStyleRequest(int32_t style, bool first) {
  for (const int32_t code : std::vector<int32_t>(loadOrder)) {
    if (!FindEntryByStyle(code, style)) continue;
    if (first) {
      if (ShowADByADType(code)) {
        ADMgrListener::Clear();
        return;
      }
    } else if (HasCahced(code, style)) {
      if (ShowADByADType(code)) {
        ADMgrListener::Clear();
        return;
      }
    } else {
      LoadADBySDKType(code);
    }
  }
}

void ADMgr::ADForceClose(int32_t type) {
  if (AdNetworkEntry* entry = EntryOf(type)) entry->Manager->ADClose();
}

bool ADMgr::IsConfigAD() { return !Registry().registry.empty(); }
bool ADMgr::Inited() { return Registry().inited; }

IADManager* ADMgr::Registered(int32_t type) {
  AdNetworkEntry* entry = EntryOf(type);
  return entry ? entry->Manager : nullptr;
}

// Only the registry state is replaced. loadOrder belongs to the instance and stays, but its codes
// find no entry until a network is configured again.
void ADMgr::ResetRegistry() { Registry() = RegistryState{}; }

// A watched ad is replaced by a fresh load once it has closed; a network that reports no close
// reloads at once.
void ADMgr::OnCompleteReload(AdSdkType type, std::string_view) {
  const int32_t code = static_cast<int32_t>(type);
  AdNetworkEntry* entry = EntryOf(code);
  if (entry && entry->Manager->ReportsClose()) {
    // A repeated completion before the close is noted once, so one close leads to one reload.
    if (std::find(awaitingClose_.begin(), awaitingClose_.end(), code) == awaitingClose_.end())
      awaitingClose_.push_back(code);
    return;
  }
  LoadAD(code, DEFAULT_USER, false);
}

void ADMgr::OnCloseReload(AdSdkType type, std::string_view) {
  const int32_t code = static_cast<int32_t>(type);
  const auto waiting = std::find(awaitingClose_.begin(), awaitingClose_.end(), code);
  // An ad closed without a noted completion starts no load here.
  if (waiting == awaitingClose_.end()) return;
  awaitingClose_.erase(waiting);
  LoadAD(code, DEFAULT_USER, false);
}

// The one caller that passes retry as true.
void ADMgr::OnLoadFailReload(AdSdkType type, std::string_view) { LoadAD(static_cast<int32_t>(type), DEFAULT_USER, true); }
