#pragma once
// Reading the arguments of a call that crosses the bridge, and the answer of a void method.
#include <memory>
#include <variant>

#include "engine/services/AndroidBridge.h"

namespace engine {

// The argument at `index` when it holds a T; null otherwise.
template <typename T>
const T* JavaArg(JavaArgs args, size_t index) {
  return index < args.size() ? std::get_if<T>(&args[index]) : nullptr;
}
// The object at `index`; a null handle for Java's null or another kind of value.
inline AndroidJavaObject JavaObjectArg(JavaArgs args, size_t index) {
  const auto* object = JavaArg<std::shared_ptr<JavaObject>>(args, index);
  return AndroidJavaObject(object ? *object : nullptr);
}
inline JavaResult JavaVoid() { return JavaResult::Ok(std::monostate{}); }

}  // namespace engine
