#pragma once
// The Android bridge: Java-side classes looked up by their full name, static and instance calls
// with typed arguments and results, the player class's current activity, and messages from the
// Java side to an operation of a named scene object.
//
// On a desktop build nothing runs on the Java side: whatever registers a class here plays that
// class (tests, stand-ins). As on the phone, an unknown class name is a failure, and so is a call
// to a method the class does not have or a result of another type than the caller asks for: every
// failure comes back as a failed result, never as an exception.
//
// Messages (`SendMessage`) are queued and delivered on the main thread in a later frame, never
// inside the call that sent them, in the order they were sent. A message for an object that does
// not exist, or one whose components do not take the operation, is dropped with a log line.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/services/Result.h"

namespace engine {

class JavaObject;

// A value crossing the bridge; monostate is Java's null (and a void method's result).
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, std::shared_ptr<JavaObject>>;
using JavaArgs = std::span<const JavaValue>;
// A call's answer or the text of its failure (an exception on the Java side).
class JavaResult {
 public:
  static JavaResult Ok(JavaValue value) {
    JavaResult r;
    r.value_ = std::move(value);
    return r;
  }
  static JavaResult Fail(std::string error) {
    JavaResult r;
    r.ok_ = false;
    r.error_ = std::move(error);
    return r;
  }
  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  // Only when ok(); null for a void method.
  JavaValue& value() & { return value_; }
  const JavaValue& value() const& { return value_; }
  JavaValue&& value() && { return std::move(value_); }
  // Empty when ok().
  const std::string& error() const { return error_; }

 private:
  JavaResult() = default;
  bool ok_ = true;
  JavaValue value_;
  std::string error_;
};

// The Java side of an object: answers instance calls by method name.
class JavaObject {
 public:
  explicit JavaObject(std::string className) : className_(std::move(className)) {}
  virtual ~JavaObject() = default;
  const std::string& className() const { return className_; }
  // Default: the method does not exist.
  virtual JavaResult Invoke(std::string_view method, JavaArgs args);
  // An instance field's value. Default: the field does not exist.
  virtual JavaResult GetField(std::string_view field);

 private:
  std::string className_;
};

// The Java side of a class: static calls, static fields and construction.
class JavaClass {
 public:
  virtual ~JavaClass() = default;
  // Default for each: the member does not exist.
  virtual JavaResult InvokeStatic(std::string_view method, JavaArgs args);
  virtual JavaResult GetStatic(std::string_view field);
  virtual Result<std::shared_ptr<JavaObject>> Construct(JavaArgs args);
};

// The failure texts the Java side gives.
JavaResult NoSuchMethod(std::string_view owner, std::string_view method);
JavaResult NoSuchField(std::string_view owner, std::string_view field);

// What a scene component implements to take messages from the Java side. `argument` is null for
// an operation without argument. Answers whether it has the operation.
class BridgeMessageReceiver {
 public:
  virtual ~BridgeMessageReceiver() = default;
  virtual bool ReceiveBridgeMessage(std::string_view operation, const std::string* argument) = 0;
};

namespace detail {
template <typename T> struct JavaTypeName;
template <> struct JavaTypeName<bool> { static constexpr const char* value = "boolean"; };
template <> struct JavaTypeName<int32_t> { static constexpr const char* value = "int"; };
template <> struct JavaTypeName<int64_t> { static constexpr const char* value = "long"; };
template <> struct JavaTypeName<double> { static constexpr const char* value = "double"; };
template <> struct JavaTypeName<std::string> { static constexpr const char* value = "String"; };

template <typename R>
Result<R> ConvertJava(JavaResult&& raw, std::string_view method) {
  if (!raw.ok()) return Result<R>::Fail(raw.error());
  if constexpr (std::is_same_v<R, JavaValue>) {
    return Result<R>::Ok(std::move(raw).value());
  } else {
    if (auto* v = std::get_if<R>(&raw.value())) return Result<R>::Ok(std::move(*v));
    return Result<R>::Fail("java.lang.ClassCastException: " + std::string(method) + " does not return " +
                           JavaTypeName<R>::value);
  }
}
template <>
inline Result<void> ConvertJava<void>(JavaResult&& raw, std::string_view) {
  return raw.ok() ? Result<void>::Ok() : Result<void>::Fail(raw.error());
}
inline JavaValue ToJava(bool v) { return v; }
inline JavaValue ToJava(int32_t v) { return v; }
inline JavaValue ToJava(int64_t v) { return v; }
inline JavaValue ToJava(double v) { return v; }
inline JavaValue ToJava(std::string v) { return v; }
inline JavaValue ToJava(std::string_view v) { return std::string(v); }
inline JavaValue ToJava(const char* v) { return std::string(v); }
inline JavaValue ToJava(std::shared_ptr<JavaObject> v) { return v; }
inline JavaValue ToJava(JavaValue v) { return v; }
}  // namespace detail

// The caller's handle on a Java object.
class AndroidJavaObject {
 public:
  explicit AndroidJavaObject(std::shared_ptr<JavaObject> object) : object_(std::move(object)) {}
  const std::shared_ptr<JavaObject>& object() const { return object_; }
  // False for Java's null.
  explicit operator bool() const { return object_ != nullptr; }

  // Call<void> accepts any result; Call<JavaValue> gives it as it came.
  template <typename R = JavaValue, typename... A>
  Result<R> Call(std::string_view method, A&&... args) const {
    const std::vector<JavaValue> list{detail::ToJava(std::forward<A>(args))...};
    JavaResult raw = object_ ? object_->Invoke(method, list) : JavaResult::Fail("java.lang.NullPointerException");
    return detail::ConvertJava<R>(std::move(raw), method);
  }
  // An instance field, typed as Call's result is.
  template <typename R = JavaValue>
  Result<R> Get(std::string_view field) const {
    JavaResult raw = object_ ? object_->GetField(field) : JavaResult::Fail("java.lang.NullPointerException");
    return detail::ConvertJava<R>(std::move(raw), field);
  }

 private:
  std::shared_ptr<JavaObject> object_;
};

// The caller's handle on a Java class.
class AndroidJavaClass {
 public:
  // Fails ("java.lang.ClassNotFoundException: ...") for a name that no one registered.
  static Result<AndroidJavaClass> Find(std::string_view fullName);
  const std::string& name() const { return name_; }

  template <typename R = JavaValue, typename... A>
  Result<R> CallStatic(std::string_view method, A&&... args) const {
    const std::vector<JavaValue> list{detail::ToJava(std::forward<A>(args))...};
    return detail::ConvertJava<R>(class_->InvokeStatic(method, list), method);
  }
  // A static field, typed as CallStatic's result is.
  template <typename R = JavaValue>
  Result<R> GetStatic(std::string_view field) const {
    return detail::ConvertJava<R>(class_->GetStatic(field), field);
  }
  // A static field holding an object (a null handle for Java's null).
  Result<AndroidJavaObject> GetStaticObject(std::string_view field) const;
  template <typename... A>
  Result<AndroidJavaObject> New(A&&... args) const {
    const std::vector<JavaValue> list{detail::ToJava(std::forward<A>(args))...};
    auto made = class_->Construct(list);
    if (!made.ok()) return Result<AndroidJavaObject>::Fail(made.error());
    return Result<AndroidJavaObject>::Ok(AndroidJavaObject(std::move(made).value()));
  }

 private:
  AndroidJavaClass(std::string name, std::shared_ptr<JavaClass> cls) : name_(std::move(name)), class_(std::move(cls)) {}
  std::string name_;
  std::shared_ptr<JavaClass> class_;
};

class AndroidBridge {
 public:
  // The engine's player class and its static field that holds the current activity.
  static constexpr std::string_view kPlayerClass = "engine.android.GamePlayer";
  static constexpr std::string_view kActivityField = "currentActivity";
  static constexpr std::string_view kActivityClass = "engine.android.GameActivity";

  // Registers (or replaces) the Java side of a class.
  static void Register(std::string fullName, std::shared_ptr<JavaClass> javaClass);
  static void Unregister(std::string_view fullName);

  // The current activity: present, absent (the field holds null) or unreachable (the player class
  // cannot be found). Present at start-up.
  enum class Activity : uint8_t { Present, Absent, Unreachable };
  static void SetActivity(Activity state);
  // The Java side of the current activity, which answers the instance calls made on it (runtime
  // permissions, for one); null: an activity that has no methods. Reset drops it.
  static void SetActivityObject(std::shared_ptr<JavaObject> activity);
  // The current activity through the player class, as a caller on the phone reads it: a null
  // handle when absent, a failure when unreachable.
  static Result<AndroidJavaObject> CurrentActivity();

  // From the Java side: calls `operation` on the object named `objectName` in a later frame.
  static void SendMessage(std::string objectName, std::string operation);
  static void SendMessage(std::string objectName, std::string operation, std::string argument);
  // Messages sent and not yet delivered.
  static size_t PendingMessages();

  // Every class but the player class unregistered, the activity present, pending messages dropped.
  static void Reset();
};

}  // namespace engine
