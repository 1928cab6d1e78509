#pragma once
// A Java interface that the game implements: the game hands the proxy to a Java call as a
// listener, and the Java side calls its methods by name, on the UI thread. On the phone the
// engine makes a Java object of the interface that forwards each call here; on a desktop build the
// class that plays the Java side calls Invoke itself.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/services/AndroidBridge.h"

namespace engine {

class AndroidJavaProxy : public JavaObject {
 public:
  // The full name of the Java interface ("com.example.OnDoneListener").
  explicit AndroidJavaProxy(std::string javaInterface) : JavaObject(std::move(javaInterface)) {}
  const std::string& javaInterface() const { return className(); }
};

// Runs `action` on the Android UI thread. This engine has one thread for both: the action runs on
// the main thread at the start of a later frame, never inside the call.
void RunOnUiThread(std::function<void()> action);

}  // namespace engine
