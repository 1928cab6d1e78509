/*
 * Keeps a table of Java classes by name and the bookkeeping for messages to scene objects, both in
 * one state shared by the whole bridge. A lookup hands out a handle, and calls through it end in
 * the virtual methods of whatever was registered. The player class is an entry of the same table,
 * so the activity's states come from changing its field or removing the entry. A message waits in
 * the main thread's queue and is then offered to the components of the object it names.
 */
#include "engine/services/AndroidBridge.h"

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

JavaResult NoSuchMethod(std::string_view owner, std::string_view method) {
  return JavaResult::Fail("java.lang.NoSuchMethodError: no method " + std::string(method) + " in " + std::string(owner));
}
JavaResult NoSuchField(std::string_view owner, std::string_view field) {
  return JavaResult::Fail("java.lang.NoSuchFieldError: no field " + std::string(field) + " in " + std::string(owner));
}

JavaResult JavaObject::Invoke(std::string_view method, JavaArgs) { return NoSuchMethod(className_, method); }
JavaResult JavaObject::GetField(std::string_view field) { return NoSuchField(className_, field); }
JavaResult JavaClass::InvokeStatic(std::string_view method, JavaArgs) { return NoSuchMethod("class", method); }
JavaResult JavaClass::GetStatic(std::string_view field) { return NoSuchField("class", field); }
Result<std::shared_ptr<JavaObject>> JavaClass::Construct(JavaArgs) {
  return Result<std::shared_ptr<JavaObject>>::Fail("java.lang.NoSuchMethodError: no constructor");
}

namespace {

// The engine's player class: its one static field is the current activity, or null.
class PlayerClass : public JavaClass {
 public:
  bool present = true;
  std::shared_ptr<JavaObject> activity;  // null: the plain activity
  JavaResult GetStatic(std::string_view field) override {
    if (field != AndroidBridge::kActivityField) return NoSuchField(AndroidBridge::kPlayerClass, field);
    // Checked first, so an absent activity reads as null even while an activity object is set.
    if (!present) return JavaResult::Ok(std::monostate{});
    static const std::shared_ptr<JavaObject> plain =
        std::make_shared<JavaObject>(std::string(AndroidBridge::kActivityClass));
    return JavaResult::Ok(activity ? activity : plain);
  }
};

struct BridgeState {
  std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes;
  // Held outside the table too, so SetActivity can take the class out and later put it back with
  // its activity object intact.
  std::shared_ptr<PlayerClass> player = std::make_shared<PlayerClass>();
  size_t pending = 0;
  uint64_t generation = 0;  // messages of an earlier generation were dropped by Reset
  BridgeState() { classes.emplace(std::string(AndroidBridge::kPlayerClass), player); }
};

BridgeState& State() {
  static BridgeState state;
  return state;
}

// The name is looked up at delivery, so an object created after the send can still get the
// message. Receivers are asked in turn, and the first that answers true ends the search.
void Deliver(const std::string& objectName, const std::string& operation, const std::string* argument) {
  GameObject* object = SceneManager::Find(objectName);
  if (!object) {
    log::Warn("bridge message {}.{} dropped: there is no object named {}", objectName, operation, objectName);
    return;
  }
  std::vector<BridgeMessageReceiver*> receivers;
  object->GetComponents(receivers);
  for (BridgeMessageReceiver* receiver : receivers)
    if (receiver->ReceiveBridgeMessage(operation, argument)) return;
  log::Warn("bridge message {}.{} dropped: the object has no operation {}", objectName, operation, operation);
}

void Queue(std::string objectName, std::string operation, std::optional<std::string> argument) {
  BridgeState& state = State();
  ++state.pending;
  struct Message {
    std::string object, operation;
    std::optional<std::string> argument;
    uint64_t sentInFrame, generation;
  };
  auto message = std::make_shared<Message>(
      Message{std::move(objectName), std::move(operation), std::move(argument), Time::frameCount(), state.generation});
  // Posted again until a later frame's drain, so a message never arrives in the frame that sent it.
  struct Task {
    std::shared_ptr<Message> m;
    void operator()() const {
      BridgeState& s = State();
      // Reset has already zeroed the count, so a dropped message must leave before the decrement:
      // taking 1 from a size_t of 0 would wrap to a huge number.
      if (m->generation != s.generation) return;
      // A message sent in frame 12 is posted again if it is drained in frame 12, and goes on in
      // frame 13.
      if (Time::frameCount() <= m->sentInFrame) {
        MainThreadQueue::Post(Task{m});
        return;
      }
      // Counted down before the delivery, so the receiver sees the count without this message and
      // can call Reset without the zeroed count being lowered afterwards.
      --s.pending;
      Deliver(m->object, m->operation, m->argument ? &*m->argument : nullptr);
    }
  };
  MainThreadQueue::Post(Task{std::move(message)});
}

}  // namespace

Result<AndroidJavaClass> AndroidJavaClass::Find(std::string_view fullName) {
  const BridgeState& state = State();
  const auto found = state.classes.find(fullName);
  if (found == state.classes.end())
    return Result<AndroidJavaClass>::Fail("java.lang.ClassNotFoundException: " + std::string(fullName));
  // The handle shares ownership of the class, so it keeps working after Unregister or Reset.
  return Result<AndroidJavaClass>::Ok(AndroidJavaClass(std::string(fullName), found->second));
}

Result<AndroidJavaObject> AndroidJavaClass::GetStaticObject(std::string_view field) const {
  using R = Result<AndroidJavaObject>;
  JavaResult raw = class_->GetStatic(field);
  if (!raw.ok()) return R::Fail(raw.error());
  // Null is a success with an empty handle; a value of another type, such as a string, reaches the
  // failure below.
  if (std::holds_alternative<std::monostate>(raw.value())) return R::Ok(AndroidJavaObject(nullptr));
  if (auto* object = std::get_if<std::shared_ptr<JavaObject>>(&raw.value()))
    return R::Ok(AndroidJavaObject(*object));
  return R::Fail("java.lang.ClassCastException: " + std::string(field) + " does not hold an object");
}

void AndroidBridge::Register(std::string fullName, std::shared_ptr<JavaClass> javaClass) {
  // Keeps null out of the table, since a handle calls straight through the pointer it finds there.
  if (!javaClass) return;
  State().classes.insert_or_assign(std::move(fullName), std::move(javaClass));
}

void AndroidBridge::Unregister(std::string_view fullName) {
  BridgeState& state = State();
  if (const auto found = state.classes.find(fullName); found != state.classes.end()) state.classes.erase(found);
}

void AndroidBridge::SetActivity(Activity activity) {
  BridgeState& state = State();
  state.player->present = activity == Activity::Present;
  // For Present and Absent the built-in player goes back in, which undoes an earlier Unreachable
  // or a Register under its name.
  if (activity == Activity::Unreachable) Unregister(kPlayerClass);
  else state.classes.insert_or_assign(std::string(kPlayerClass), state.player);
}

void AndroidBridge::SetActivityObject(std::shared_ptr<JavaObject> activity) { State().player->activity = std::move(activity); }

Result<AndroidJavaObject> AndroidBridge::CurrentActivity() {
  auto player = AndroidJavaClass::Find(kPlayerClass);
  if (!player.ok()) return Result<AndroidJavaObject>::Fail(player.error());
  return player->GetStaticObject(kActivityField);
}

void AndroidBridge::SendMessage(std::string objectName, std::string operation) {
  Queue(std::move(objectName), std::move(operation), std::nullopt);
}
void AndroidBridge::SendMessage(std::string objectName, std::string operation, std::string argument) {
  // An empty string is still an argument: the receiver gets a pointer to it, not the null that the
  // overload above leads to.
  Queue(std::move(objectName), std::move(operation), std::move(argument));
}

size_t AndroidBridge::PendingMessages() { return State().pending; }

void AndroidBridge::Reset() {
  BridgeState& state = State();
  state.classes.clear();
  state.player->present = true;
  state.player->activity = nullptr;
  state.classes.emplace(std::string(kPlayerClass), state.player);
  state.pending = 0;
  // Tasks already in the main thread's queue are not taken out here; they find a newer generation
  // when they run and do nothing.
  ++state.generation;
}

}  // namespace engine
