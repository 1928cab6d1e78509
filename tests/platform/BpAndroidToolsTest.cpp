// The device tools: the permissions asked at start, the device id and its fallback, and the toast.
#include <map>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/services/DeviceIdentifier.h"
#include "platform/AndroidToast.h"
#include "platform/BpAndroidTools.h"
#include "platform/DeviceStandIn.h"

namespace {

using Names = std::vector<std::string>;

class BpAndroidToolsTest : public PlatformTest {
 protected:
  // The component is added while the object is off and the list is set before it goes on, so
  // whatever runs on activation already sees `permissions`.
  BpAndroidTools& AddTools(Names permissions) {
    engine::GameObject& object = engine::GameObject::Create("BpAndroidTools");
    object.SetActive(false);
    BpAndroidTools& tools = object.AddComponent<BpAndroidTools>();
    tools.permissions = std::move(permissions);
    object.SetActive(true);
    return tools;
  }
};

TEST_F(BpAndroidToolsTest, PermissionsAreAskedOnlyOnNewerAndroidWhenOneIsMissing) {
  const Names three = {"android.permission.CAMERA", "android.permission.RECORD_AUDIO", "android.permission.READ_PHONE_STATE"};
  struct Case {
    const char* what;
    int sdk;
    Names permissions;
    std::map<std::string, int> answers;
    std::vector<Names> requests;
  };
  // A permission missing from `answers` counts as granted, which is why "all granted" has an empty
  // map. Of the answers used here only -1 means denied; 7 does not. One denied permission asks for
  // the whole list of three, not just for the missing one.
  const std::vector<Case> cases = {
      {"an empty list", 30, {}, {}, {}},
      {"Android 22", 22, three, {{three[1], -1}}, {}},
      {"one of three denied", 23, three, {{three[1], -1}}, {three}},
      {"all granted", 30, three, {}, {}},
      {"an unknown answer counts as granted", 30, three, {{three[0], 7}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is torn down and set up by hand so that each case starts fresh; the test
    // framework's own SetUp before the body and TearDown after it still pair up with these calls.
    TearDown();
    SetUp();
    DeviceStandIn::Script script;
    script.sdkInt = c.sdk;
    script.permissions = c.answers;
    DeviceStandIn& device = DeviceStandIn::Install(script);
    BpAndroidTools& tools = AddTools(c.permissions);
    Frames(1);
    EXPECT_TRUE(tools.bound());
    EXPECT_EQ(device.record.boundReceiver, "BpAndroidTools");
    EXPECT_EQ(device.record.requests, c.requests);
    if (c.sdk <= 22) {
      EXPECT_TRUE(device.record.checked.empty()) << "no check on Android 22";
    }
  }
}

TEST_F(BpAndroidToolsTest, WithoutAnActivityNothingIsBoundOrAsked) {
  DeviceStandIn& device = DeviceStandIn::Install();
  // The activity is taken away before the tools object is made, so its start already finds none.
  engine::AndroidBridge::SetActivity(engine::AndroidBridge::Activity::Absent);
  BpAndroidTools& tools = AddTools({"android.permission.CAMERA"});
  Frames(1);
  EXPECT_FALSE(tools.bound());
  EXPECT_EQ(tools.getAndroidSDKInt(), 0);
  EXPECT_TRUE(device.record.requests.empty());
}

TEST_F(BpAndroidToolsTest, TheDeviceIdFallsBackToTheDevicesOwn) {
  DeviceStandIn::Script script;
  script.deviceId = "oaid-123";
  DeviceStandIn& device = DeviceStandIn::Install(script);
  BpAndroidTools& tools = AddTools({});
  EXPECT_EQ(tools.getDeviceId(), "oaid-123");
  // The script changes after the first read, so the next call has to ask the device again: a kept
  // "oaid-123" has 8 characters and would fail the check for 32.
  device.script.deviceId.clear();
  const std::string own = tools.getDeviceId();
  EXPECT_EQ(own.size(), 32u);
  EXPECT_EQ(own, engine::DeviceUniqueIdentifier()) << "the same for the installation";
  // A call that throws is logged and ends in the same fallback id as an empty answer.
  device.script.deviceIdFails = true;
  EXPECT_EQ(tools.getDeviceId(), own);
  EXPECT_TRUE(Logged("BpAndroidTools[HasCachedAll] error: java.lang.SecurityException: no id"));
  tools.EnableDebug();
  EXPECT_EQ(device.record.debugCalls, 1);
}

TEST_F(BpAndroidToolsTest, ASecondToolsObjectRemovesItself) {
  DeviceStandIn::Install();
  BpAndroidTools& first = AddTools({});
  // A Ref turns false once its object is destroyed, where a plain reference would dangle after the
  // frame that removes it.
  engine::Ref<engine::GameObject> second = &AddTools({}).gameObject();
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(BpAndroidTools::Instance(), &first);
}

TEST_F(BpAndroidToolsTest, AToastIsShownOnTheUiThreadInALaterFrame) {
  DeviceStandIn& device = DeviceStandIn::Install();
  AndroidToast::Show("你好");
  EXPECT_TRUE(device.record.toasts.empty());
  Frames(2);
  EXPECT_EQ(device.record.toasts, Names{"你好"});
}

}  // namespace
