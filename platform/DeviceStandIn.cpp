/*
 * Plays the phone's Java objects by answering from a script and noting the calls in a record.
 * Install makes one device, shared by the activity, the identifier class and the toast class, and
 * hands these to the bridge, so code that goes through the bridge reaches them like real ones.
 * They own the device, while Installed() holds only a weak reference to it. Calls are matched by
 * name and, for some methods, by argument count and type.
 */
#include "platform/DeviceStandIn.h"

#include "engine/services/JavaArgs.h"

#include <utility>

namespace {

// The bridge's objects own the stand-in: it goes when the bridge lets them go.
std::weak_ptr<DeviceStandIn>& Installed() {
  // A function-local static is built at first use, so it does not depend on the order in which
  // other statics are set up.
  static std::weak_ptr<DeviceStandIn> installed;
  return installed;
}


// Handles the two permission calls; any other method, or a call with unexpected arguments, goes to
// the base class.
class Activity : public engine::JavaObject {
 public:
  explicit Activity(std::shared_ptr<DeviceStandIn> device)
      : JavaObject(std::string(engine::AndroidBridge::kActivityClass)), device_(std::move(device)) {}
  engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override {
    if (method == "checkSelfPermission" && args.size() == 1)
      if (const auto* name = std::get_if<std::string>(&args[0])) {
        // Noted before the answer is looked up, repeats included, so the list shows each check in
        // call order.
        device_->record.checked.push_back(*name);
        const auto it = device_->script.permissions.find(*name);
        // A scripted -1 is what BpAndroidTools::CheckPermission reads as denied; a name missing
        // from the script gives 0. The cast yields the int32_t that callers ask for.
        return engine::JavaResult::Ok(static_cast<int32_t>(it == device_->script.permissions.end() ? 0 : it->second));
      }
    if (method == "requestPermissions" && args.size() == 2)
      if (const auto* array = std::get_if<std::shared_ptr<engine::JavaObject>>(&args[0]); array && *array) {
        std::vector<std::string> names;
        const engine::AndroidJavaObject list(*array);
        // The array is read through its Java methods, not by its C++ type. A failed length counts
        // as 0, and an empty request is then recorded.
        const int32_t length = list.Call<int32_t>("length").ok() ? list.Call<int32_t>("length").value() : 0;
        for (int32_t i = 0; i < length; ++i)
          if (auto name = list.Call<std::string>("get", i); name.ok()) names.push_back(std::move(name).value());
        device_->record.requests.push_back(std::move(names));
        // The request leaves the script unchanged, so a later check of the same name gives the
        // same answer as before.
        return engine::JavaVoid();
      }
    return JavaObject::Invoke(method, args);
  }

 private:
  std::shared_ptr<DeviceStandIn> device_;
};

// Static calls of the identifier bridge, answered from the shared device; an unknown method fails
// by name.
class OaidBridge : public engine::JavaClass {
 public:
  explicit OaidBridge(std::shared_ptr<DeviceStandIn> device) : device_(std::move(device)) {}
  engine::JavaResult InvokeStatic(std::string_view method, engine::JavaArgs args) override {
    if (method == "bind" && args.size() == 2) {
      // BpAndroidTools::Init passes the activity first and the receiver's name second. Only the
      // name is kept; if it is not a string the call still succeeds and the record stays as it
      // was.
      if (const auto* receiver = std::get_if<std::string>(&args[1])) device_->record.boundReceiver = *receiver;
      return engine::JavaVoid();
    }
    if (method == "getAndroidSDKInt") return engine::JavaResult::Ok(static_cast<int32_t>(device_->script.sdkInt));
    if (method == "getDeviceId") {
      // The failure flag wins over a scripted id. Either this or an empty id makes
      // BpAndroidTools::getDeviceId fall back to the device's unique identifier.
      if (device_->script.deviceIdFails) return engine::JavaResult::Fail("java.lang.SecurityException: no id");
      return engine::JavaResult::Ok(device_->script.deviceId);
    }
    if (method == "enableDebug") {
      ++device_->record.debugCalls;
      return engine::JavaVoid();
    }
    return engine::NoSuchMethod("com.qvx.oaidsdk.OaidSDKBridge", method);
  }

 private:
  std::shared_ptr<DeviceStandIn> device_;
};

// makeText only builds an object and show records it, so a toast made but not shown leaves no
// trace. The activity and length arguments are not looked at.
class Toast : public engine::JavaClass {
 public:
  explicit Toast(std::shared_ptr<DeviceStandIn> device) : device_(std::move(device)) {}
  engine::JavaResult GetStatic(std::string_view field) override {
    if (field == "LENGTH_SHORT") return engine::JavaResult::Ok(int32_t{0});
    return JavaClass::GetStatic(field);
  }
  engine::JavaResult InvokeStatic(std::string_view method, engine::JavaArgs args) override {
    if (method == "makeText" && args.size() == 3)
      if (const auto* text = std::get_if<std::string>(&args[1]))
        return engine::JavaResult::Ok(std::shared_ptr<engine::JavaObject>(std::make_shared<Shown>(device_, *text)));
    return engine::NoSuchMethod("android.widget.Toast", method);
  }

 private:
  // Can be declared after its use in InvokeStatic, because member function bodies are compiled as
  // if the class were already complete.
  class Shown : public engine::JavaObject {
   public:
    Shown(std::shared_ptr<DeviceStandIn> device, std::string text)
        : JavaObject("android.widget.Toast"), device_(std::move(device)), text_(std::move(text)) {}
    engine::JavaResult Invoke(std::string_view method, engine::JavaArgs args) override {
      if (method != "show") return JavaObject::Invoke(method, args);
      device_->record.toasts.push_back(text_);
      return engine::JavaVoid();
    }

   private:
    std::shared_ptr<DeviceStandIn> device_;
    std::string text_;
  };
  std::shared_ptr<DeviceStandIn> device_;
};

}  // namespace

// The returned reference is valid only while one of the three objects is alive; a later Install
// that replaces them can end it.
DeviceStandIn& DeviceStandIn::Install(Script script) {
  auto device = std::make_shared<DeviceStandIn>();
  device->script = std::move(script);
  auto activity = std::make_shared<Activity>(device);
  auto oaid = std::make_shared<OaidBridge>(device);
  auto toast = std::make_shared<Toast>(device);
  engine::AndroidBridge::SetActivityObject(activity);
  engine::AndroidBridge::Register("com.qvx.oaidsdk.OaidSDKBridge", oaid);
  engine::AndroidBridge::Register("android.widget.Toast", toast);
  Installed() = device;
  return *device;
}

// The locked pointer lives only for this statement, so the caller gets a plain pointer that does
// not keep the device alive. It is null before the first Install and after the device is gone.
DeviceStandIn* DeviceStandIn::Current() { return Installed().lock().get(); }

DeviceStandIn& DeviceStandIn::Install() { return Install(Script{}); }
