/*
 * Runs tutorials described by data: Create parses the scripts' file into TeachLogic children,
 * StartTeachLogic resolves their scene objects and starts them, and each script's Update then
 * tests its conditions and runs its steps. The scripts are tied together by their Paused flags:
 * IsRunning scans them all, and a script advances only while none is set. Game events come in
 * through CheckGameTeachOver, which can end a wait, and CheckOnWaitEvent, which leaves a name for
 * the conditions to test. Steps and conditions reach the tables and the overlay through the static
 * ins, so they check it for null.
 */
#include "meta/TeachManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "combat/units/PlayerRunData.h"
#include "data/CheckedPrefs.h"
#include "data/ClientStaticConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIManagers.h"
#include "meta/UITeach.h"
#include "platform/AnalyticsLog.h"

namespace {

using json = nlohmann::json;

// An enumeration written by name (or by its number) in the scripts' file.
template <typename E, size_t N>
std::optional<E> EnumField(const json& j, const char* key, const std::array<const char*, N>& names, E fallback) {
  // A missing key gives the fallback. A number outside 0 to N-1, an unknown name or another JSON
  // type gives nullopt, and ReadScripts then skips the whole script. With kCompareNames, both
  // "Less" and 2 read as TeachCompare::Less.
  const auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_number_integer()) {
    const int v = it->get<int>();
    if (v >= 0 && static_cast<size_t>(v) < N) return static_cast<E>(v);
    return std::nullopt;
  }
  if (!it->is_string()) return std::nullopt;
  const std::string name = it->get<std::string>();
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

// A name's position is cast to the enumerator, so these tables must keep the order of the enums in
// the header: "WaitEvent" at position 4 becomes TeachConditionType::WaitEvent, which is 4.
constexpr std::array<const char*, 6> kConditionNames = {"None", "Local", "Global", "OpenUI", "WaitEvent", "WeaponCount"};
constexpr std::array<const char*, 7> kCompareNames = {"Equal", "Greater", "Less", "GreaterEqual", "LessEqual",
                                                      "NotEqual", "Between"};
constexpr std::array<const char*, 21> kStepNames = {
    "Local",       "Global",         "InputUIHide", "InputUIShow",    "TeachStep",        "CloseTeach",   "OpenUI",
    "Delay",       "WaitTeachOver",  "CloseUI",     "ObjVisible",     "FingerPos",        "InfiniteEnergy",
    "ChangeText",  "ChangeClip",     "DeleteTeach", "GameOver",       "UnLockWeapon",     "UnLockWeaponPart",
    "SaveData",    "SendMessage"};

// An absent key leaves the default in place and counts as success; only a value that does not
// convert to T gives false.
template <typename T>
bool Read(const json& j, const char* key, T& out) {
  const auto it = j.find(key);
  if (it == j.end()) return true;
  try {
    out = it->get<T>();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

std::optional<TeachCondition> ReadCondition(const json& j) {
  TeachCondition c;
  const auto type = EnumField(j, "Type", kConditionNames, TeachConditionType::None);
  const auto op = EnumField(j, "m_Operate", kCompareNames, TeachCompare::Equal);
  if (!type || !op || !Read(j, "m_Index", c.m_Index) || !Read(j, "m_Value", c.m_Value) ||
      !Read(j, "m_Value2", c.m_Value2) || !Read(j, "m_Name", c.m_Name))
    return std::nullopt;
  c.Type = *type;
  c.m_Operate = *op;
  return c;
}

// The file's "m_Obj" is a name, so it goes into m_ObjName; the transform is looked up later, in
// InitStart.
std::optional<TeachStep> ReadStep(const json& j) {
  TeachStep s;
  const auto type = EnumField(j, "Type", kStepNames, TeachStepType::Local);
  if (!type || !Read(j, "m_Index", s.m_Index) || !Read(j, "m_Value", s.m_Value) || !Read(j, "m_String", s.m_String) ||
      !Read(j, "m_Float", s.m_Float) || !Read(j, "m_Bool", s.m_Bool) || !Read(j, "m_Obj", s.m_ObjName) ||
      !Read(j, "m_EventName", s.m_EventName))
    return std::nullopt;
  s.Type = *type;
  return s;
}

// The kinds that are about reaching a place: OnTeachOver adds a distance test for them, and
// DestroyAll hides the object that marks the spot.
bool IsSpotKind(int kind) {
  return kind == static_cast<int>(TeachEventKind::MoveToSpot) || kind == static_cast<int>(TeachEventKind::JumpToSpot);
}

}  // namespace

// --- conditions ---

bool TeachCondition::Compare(int value) const {
  // The game's value stands on the left: Greater with m_Value 3 passes for 4 but not for 3.
  // Between includes both ends, so 2 and 5 pass for the range 2 to 5, and it alone uses m_Value2.
  switch (m_Operate) {
    case TeachCompare::Equal: return value == m_Value;
    case TeachCompare::Greater: return value > m_Value;
    case TeachCompare::Less: return value < m_Value;
    case TeachCompare::GreaterEqual: return value >= m_Value;
    case TeachCompare::LessEqual: return value <= m_Value;
    case TeachCompare::NotEqual: return value != m_Value;
    case TeachCompare::Between: return m_Value <= value && value <= m_Value2;
  }
  return false;
}

// --- scripts ---

void TeachLogic::InitStart() {
  IsStarted = true;
  for (TeachStep& step : mStep) {
    if (step.m_ObjName.empty()) continue;
    engine::GameObject* found = engine::SceneManager::Find(step.m_ObjName);
    // A name that is not found leaves m_Obj null; ObjVisible, OnTeachOver and DestroyAll test for
    // that before they use it.
    step.m_Obj = found ? &found->transform() : nullptr;
    if (!found) engine::log::Warn("tutorial script {}: no scene object \"{}\"", gameObject().name(), step.m_ObjName);
  }
}

void TeachLogic::TickDelay() {
  // A delay's pause (a wait has its step index): one of no length ends at the next frame instead
  // of holding the tutorial for good.
  if (!Paused || WaitStepIndex >= 0) return;
  // With 0.05 left and frames of 0.02 the pause ends at the third tick (0.03, 0.01, then below
  // zero).
  DelayLeft -= engine::Time::deltaTime();
  if (DelayLeft <= 0.f) {
    DelayLeft = 0.f;
    Paused = false;
  }
}

void TeachLogic::Update() {
  if (!IsStarted) return;
  TeachManager* manager = TeachManager::ins;
  // Comes before the IsRunning test, so a delay that runs out now lets its script go on in this
  // same frame, provided no other script is paused.
  TickDelay();
  if (manager && !manager->IsRunning()) {
    bool run = true;
    // After a pause the script goes on at StepIndex without testing its conditions again;
    // otherwise they must hold and it starts at step 0. Nothing marks a script as finished: if its
    // conditions still hold at a later Update, it runs again, unless a step changed what they
    // test.
    if (!InSequence) {
      if (CheckConditions()) StepIndex = 0;
      else run = false;
    }
    if (run) {
      // Only a step that pauses sets this again, so a script that runs through to its end goes
      // back to testing its conditions.
      InSequence = false;
      const int count = static_cast<int>(mStep.size());
      // IsRunning is asked again before each step, because the step just run may have paused this
      // script.
      while (!manager->IsRunning() && StepIndex < count) {
        // Taken before the increment: a wait at step 2 stores 2 as its WaitStepIndex, while
        // StepIndex already stands at 3, where the script resumes.
        const int index = StepIndex;
        RunStep(mStep[static_cast<size_t>(index)], index);
        ++StepIndex;
        // A pause in the last step leaves nothing to resume, so the next run starts from the
        // conditions.
        if (StepIndex >= count) InSequence = false;
        engine::log::Info("{} RunIndex:{}", gameObject().name(), StepIndex);
      }
    }
  }
  // An event name lasts for one Update of a started script. One that arrives while the tutorial is
  // paused is dropped here without being tested.
  WaitEventName.clear();
}

bool TeachLogic::CheckConditions() const {
  TeachManager* manager = TeachManager::ins;
  // All conditions must pass and the first failure ends the test. An empty list passes, so such a
  // script may start whenever nothing is paused.
  for (const TeachCondition& c : mCondition) {
    bool pass = false;
    switch (c.Type) {
      case TeachConditionType::None: pass = true; break;
      case TeachConditionType::Local:
      case TeachConditionType::Global: {
        const int* value = !manager ? nullptr
                           : c.Type == TeachConditionType::Local ? manager->LocalAt(c.m_Index)
                                                                 : manager->GlobalAt(c.m_Index);
        // An index outside the table gives null, and the condition then fails.
        pass = value && c.Compare(*value);
        break;
      }
      case TeachConditionType::OpenUI: {
        const UIManagers* menus = UIManagers::Instance();
        const UIMenuBase* current = menus ? menus->GetCurrentMenu() : nullptr;
        // For this type m_Index holds a menu's ID, not a table index.
        pass = current && static_cast<int>(current->MenuID) == c.m_Index;
        break;
      }
      case TeachConditionType::WaitEvent: pass = WaitEventName == c.m_Name; break;
      case TeachConditionType::WeaponCount: {
        const PlayerRunData* run = PlayerRunData::Mine();
        pass = run && c.Compare(static_cast<int>(run->Weapons.size()));
        break;
      }
    }
    if (!pass) return false;
  }
  return true;
}

void TeachLogic::RunStep(const TeachStep& step, int index) {
  TeachManager* manager = TeachManager::ins;
  switch (step.Type) {
    case TeachStepType::Local:
    case TeachStepType::Global: {
      int* slot = !manager ? nullptr
                  : step.Type == TeachStepType::Local ? manager->LocalAt(step.m_Index)
                                                      : manager->GlobalAt(step.m_Index);
      // For an index outside the table TableAt has logged the error, and the write is left out.
      if (slot) *slot = step.m_Value;
      break;
    }
    case TeachStepType::TeachStep:
      if (manager) manager->ShowTeachUI(step.m_Value);
      break;
    case TeachStepType::CloseTeach:
      if (manager) manager->CloseTeachUI();
      break;
    case TeachStepType::OpenUI:
    case TeachStepType::CloseUI:
      if (UIManagers* menus = UIManagers::Instance()) {
        // For both menu steps m_Value is the menu's ID.
        if (UIMenuBase* menu = menus->GetMenu<UIMenuBase>(static_cast<MenuId>(step.m_Value))) {
          if (step.Type == TeachStepType::OpenUI) menus->AddOverlayMenu(menu);
          else menu->UIResponse_Close();
        }
      }
      break;
    case TeachStepType::Delay:
      // InSequence makes the script resume after this step, and Paused stops the others through
      // IsRunning. WaitStepIndex stays at -1, which is how TickDelay tells a delay from a wait.
      InSequence = true;
      Paused = true;
      DelayLeft = step.m_Float;
      break;
    case TeachStepType::WaitTeachOver: {
      InSequence = true;
      Paused = true;
      // The handler captures a Ref instead of the bare pointer, so it can test the script before
      // calling it.
      engine::Ref<TeachLogic> self(this);
      TeachOverEvent = [self](int kind, engine::GameObject* object, const std::string& name) {
        if (self) self->OnTeachOver(kind, object, name);
      };
      // Marks the pause as a wait, which TickDelay leaves alone. OnTeachOver reads from this step
      // what has to happen: the kind in m_Value and, depending on the kind, the object, name or
      // menu ID.
      WaitStepIndex = index;
      break;
    }
    case TeachStepType::ObjVisible:
      if (step.m_Obj) step.m_Obj->gameObject().SetActive(step.m_Bool);
      break;
    case TeachStepType::GameOver: AnalyticsLog::LogEvent("TeachGameOver", ""); break;
    case TeachStepType::SaveData:
      if (manager) manager->SaveData();
      break;
    case TeachStepType::SendMessage:
      if (engine::GameObject* target = engine::SceneManager::Find(step.m_String)) {
        std::vector<TeachMessageTarget*> receivers;
        target->GetComponents<TeachMessageTarget>(receivers);
        for (TeachMessageTarget* receiver : receivers) receiver->OnTeachMessage(step.m_EventName);
      }
      break;
    default: break;  // the other steps only advance the sequence
  }
}

void TeachLogic::CheckGameTeachOver(engine::GameObject* object, int kind, const std::string& name) {
  // Empty until a WaitTeachOver step sets it, so reports that no step has asked for are ignored.
  if (!TeachOverEvent) return;
  // A copy: the handler clears itself when the wait ends.
  const OverHandler handler = TeachOverEvent;
  handler(kind, object, name);
}

void TeachLogic::OnTeachOver(int kind, engine::GameObject* object, const std::string& name) {
  // DestroyAll resets WaitStepIndex but leaves the handler set, so a report that comes after it
  // ends here.
  if (WaitStepIndex < 0 || static_cast<size_t>(WaitStepIndex) >= mStep.size()) return;
  const TeachStep& step = mStep[static_cast<size_t>(WaitStepIndex)];
  if (kind != step.m_Value) return;
  if (IsSpotKind(kind)) {
    if (!object || !step.m_Obj) return;
    // The squared distance is compared with 1, so no root is needed: an offset of (0.6, 0.6) gives
    // 0.72 and ends the wait, (1, 0.5) gives 1.25 and does not.
    const engine::Vec2 d = object->transform().position() - step.m_Obj->position();
    if (d.x * d.x + d.y * d.y > 1.f) return;
  } else if (kind == static_cast<int>(TeachEventKind::ClickButton)) {
    // A button matches by its object's name or by the reported name; one of the two is enough, so
    // a report without an object can still count.
    const bool byObject = object && object->name() == step.m_String;
    if (!byObject && name != step.m_String) return;
  } else if (kind == static_cast<int>(TeachEventKind::OpenUI)) {
    const UIMenuBase* menu = object ? object->GetComponent<UIMenuBase>() : nullptr;
    if (!menu || static_cast<int>(menu->MenuID) != step.m_Index) return;
  }
  // Kinds without a branch above, such as KillEnemy, need only the kind to match. With Paused
  // cleared, a later Update goes on with the step after the wait.
  TeachOverEvent = nullptr;
  WaitStepIndex = -1;
  Paused = false;
}

void TeachLogic::DestroyAll() {
  if (WaitStepIndex >= 0 && static_cast<size_t>(WaitStepIndex) < mStep.size()) {
    const TeachStep& step = mStep[static_cast<size_t>(WaitStepIndex)];
    // The step at WaitStepIndex is a wait, so its m_Value is an event kind and can be tested as
    // one.
    if (IsSpotKind(step.m_Value) && step.m_Obj) step.m_Obj->gameObject().SetActive(false);
  }
  WaitStepIndex = -1;
}

// --- the manager ---

TeachManager& TeachManager::Create() {
  engine::RectTransform& canvasRoot = engine::RectTransform::Create("TeachCanvas");
  engine::Canvas& canvas = canvasRoot.gameObject().AddComponent<engine::Canvas>();
  canvas.SetSortingOrder(kOverlayCanvasOrder);
  canvas.PlaceOnScreen();
  engine::GameObject& object = engine::GameObject::Create("TeachManager");
  TeachManager& manager = object.AddComponent<TeachManager>();
  // Kept because the overlay is created only when the first page is shown, and because DestroyAll
  // has to remove this canvas.
  manager.UITeachParent = &canvasRoot.transform();
  if (const auto text = engine::Assets::LoadDataAsset(kScriptsAsset)) {
    // Parsed without exceptions and with comments allowed. Text that does not parse gives a
    // discarded value, which is not an object and so ends in the error below.
    json document = json::parse(*text, nullptr, false, true);
    if (document.is_object()) manager.ReadScripts(document);
    else engine::log::Error("tutorial: {}.json is not a JSON object; no tutorial scripts", kScriptsAsset);
  } else {
    engine::log::Error("tutorial: {}.json is missing; no tutorial scripts", kScriptsAsset);
  }
  return manager;
}

void TeachManager::ReadScripts(const json& document) {
  // Both entries are optional: without a boolean AutoStartTeach keeps its value, and the pages are
  // handed on unread to UITeach::Create.
  if (const auto it = document.find("AutoStartTeach"); it != document.end() && it->is_boolean())
    AutoStartTeach = it->get<bool>();
  if (const auto it = document.find("Pages"); it != document.end() && it->is_array())
    for (const json& page : *it) OverlayPages.push_back(page);
  const auto logics = document.find("Logics");
  if (logics == document.end() || !logics->is_array()) {
    engine::log::Error("tutorial scripts: \"Logics\" is not a list; no scripts");
    return;
  }
  for (const json& entry : *logics) {
    const std::string name = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                                 ? entry["name"].get<std::string>()
                                 : std::string("TeachLogic");
    std::vector<TeachCondition> conditions;
    std::vector<TeachStep> steps;
    // A script is taken whole or not at all. Its conditions and steps gather in local lists and
    // reach a component only when every one has read, so a bad step cannot leave a script running
    // with a gap. The other scripts still load.
    bool good = entry.is_object();
    // value() throws on anything but an object, hence the test; a missing list counts as empty.
    if (good)
      for (const json& c : entry.value("Conditions", json::array())) {
        auto read = c.is_object() ? ReadCondition(c) : std::nullopt;
        if (!read) good = false;
        else conditions.push_back(std::move(*read));
      }
    if (good)
      for (const json& s : entry.value("Steps", json::array())) {
        auto read = s.is_object() ? ReadStep(s) : std::nullopt;
        if (!read) good = false;
        else steps.push_back(std::move(*read));
      }
    if (!good) {
      engine::log::Error("tutorial script {}: a condition or step does not read; the script is skipped", name);
      continue;
    }
    // The new component does nothing until InitStart sets IsStarted, so its lists can be filled
    // after it is added.
    TeachLogic& logic = engine::GameObject::Create(name, &transform()).AddComponent<TeachLogic>();
    logic.mCondition = std::move(conditions);
    logic.mStep = std::move(steps);
  }
}

void TeachManager::Awake() {
  if (!ClientStaticConfig::Instance().EnableTeaching) {
    gameObject().SetActive(false);
    return;
  }
  ins = this;
}

void TeachManager::Start() {
  if (ClientStaticConfig::Instance().EnableTeaching && AutoStartTeach) StartTeachLogic();
}

void TeachManager::OnDestroy() {
  // Tested first, so that a manager going away does not clear the pointer of another one that has
  // taken its place.
  if (ins == this) ins = nullptr;
}

bool TeachManager::IsRunning() const {
  // False while Logics is still empty, that is before StartTeachLogic; empty references are passed
  // over.
  return std::any_of(Logics.begin(), Logics.end(), [](const engine::Ref<TeachLogic>& l) { return l && l->Paused; });
}

void TeachManager::StartTeachLogic() {
  // Each call clears the local table and reads the global one from the store again, but the
  // scripts are collected and started only by the first.
  InitArray();
  ReadData();
  if (LogicsFound) return;
  LogicsFound = true;
  std::vector<TeachLogic*> found;
  // Searches by type, so scripts that ReadScripts did not create are taken in as well.
  engine::SceneManager::FindObjectsOfType<TeachLogic>(found);
  for (TeachLogic* logic : found) {
    Logics.emplace_back(logic);
    logic->InitStart();
  }
}

void TeachManager::CopyArray(const std::vector<int32_t>& stored, std::array<int, kDataSize>& target) {
  if (stored.size() > target.size())
    engine::log::Warn("tutorial: the stored list \"{}\" has {} entries; only the first {} are read", kSaveKey,
                      stored.size(), target.size());
  // Of 12 stored values the first 10 are copied; 4 stored values fill entries 0 to 3 and leave the
  // rest of the target as it was.
  const size_t n = std::min(stored.size(), target.size());
  std::copy_n(stored.begin(), n, target.begin());
}

void TeachManager::ReadData() {
  if (CheckedPrefs::HasKey(kSaveKey)) CopyArray(CheckedPrefs::GetIntArray(kSaveKey), GlobalTeachData);
  else GlobalTeachData.fill(0);
}

void TeachManager::SaveData() {
  // A Global step changes only the table in memory; the values reach the store here, all ten at
  // once.
  if (!CheckedPrefs::SetIntArray(kSaveKey, std::vector<int32_t>(GlobalTeachData.begin(), GlobalTeachData.end())))
    engine::log::Error("tutorial: \"{}\" could not be stored", kSaveKey);
}

void TeachManager::CheckGameTeachOver(engine::GameObject* object, int kind, const std::string& name) {
  // Loops over a copy of the list, so a handler that leads to a change of Logics cannot invalidate
  // the loop.
  for (const engine::Ref<TeachLogic>& logic : std::vector<engine::Ref<TeachLogic>>(Logics))
    if (logic) logic->CheckGameTeachOver(object, kind, name);
}

void TeachManager::CheckOnWaitEvent(const std::string& name) {
  for (const engine::Ref<TeachLogic>& logic : Logics)
    if (logic) logic->CheckWaitEvent(name);
}

void TeachManager::ShowTeachUI(int step) {
  // The overlay is created for the first page and then reused. Without a parent the page is logged
  // and left out, and the calling script goes on.
  if (!TeachUIInstance) {
    if (!UITeachParent) {
      engine::log::Error("tutorial: no place for the overlay; page {} is not shown", step);
      return;
    }
    TeachUIInstance = &UITeach::Create(*UITeachParent, OverlayPages);
  }
  // Activated on each call, since the kept overlay may have been hidden since the last page.
  TeachUIInstance->gameObject().SetActive(true);
  TeachUIInstance->SetStep(step);
}

void TeachManager::CloseTeachUI() {
  if (TeachUIInstance) TeachUIInstance->OnClickClose();
}

void TeachManager::DestroyAll() {
  for (const engine::Ref<TeachLogic>& logic : Logics)
    if (logic) logic->DestroyAll();
  // Create makes the canvas as an object of its own, not under the manager, so it has to be
  // destroyed separately.
  if (UITeachParent) engine::Destroy(&UITeachParent->gameObject());
  engine::Destroy(&gameObject());
  // Cleared here as well, so that callers see null without depending on when OnDestroy runs.
  if (ins == this) ins = nullptr;
}

namespace {

// The index comes from a script's file, so both bounds are tested before it is used: 0 to 9 give
// an entry, -1 and 10 are logged and give null. The pointer leads into the manager's own table, so
// a write through it changes that table directly.
int* TableAt(std::array<int, TeachManager::kDataSize>& table, int index, const char* which) {
  if (index >= 0 && index < TeachManager::kDataSize) return &table[static_cast<size_t>(index)];
  engine::log::Error("tutorial: index {} of the {} table is outside its {} entries", index, which,
                     TeachManager::kDataSize);
  return nullptr;
}

}  // namespace

int* TeachManager::LocalAt(int index) { return TableAt(LocalTeachData, index, "local"); }
int* TeachManager::GlobalAt(int index) { return TableAt(GlobalTeachData, index, "global"); }
