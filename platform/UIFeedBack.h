#pragma once
// The feedback panel: the player leaves a phone number and a suggestion, which go to the makers'
// feedback service as one GET. It is a component of a scene panel, shown by activating its object
// and hidden by deactivating it. Feedback that could not be sent is kept: the inputs stay, the
// panel stays open and says so; only the service's answer clears and closes it. The request's
// address (it carries the phone number) is never logged.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class InputField;
class Transform;
}  // namespace engine

class UIFeedBack : public engine::Component {
 public:
  static constexpr const char* kAppName = "qmvr";
  static constexpr int kSource = 0;
  // What the fields take: a phone number is any text.
  static constexpr size_t kPhoneLength = 20, kContentLength = 140;

  // The panel's parts (built by Create).
  engine::Ref<engine::GameObject> Tips1, Tips2, SendFailedTips;
  engine::Ref<engine::InputField> phoneInput, contentInput;
  // The service's address, ending in "/FeedBack?" (PlatformSettings).
  std::string baseAddress;

  // Adds the panel's parts and the component to `panel`.
  static UIFeedBack& Create(engine::Transform& panel);

  UIFeedBack();
  void Start() override;

  // The inputs' value changes (the fields call them as the player types): each hides the notices.
  void OnPhoneChanged(std::string text);
  void OnContentChanged(std::string text);
  void OnClickSend();
  void OnClickClose();
  void Send(std::string_view appname, int source, std::string_view info);

  const std::string& phone() const { return phone_; }
  const std::string& content() const { return content_; }

  // `text` as a query value: UTF-8 bytes, a space as '+', everything but letters, digits and
  // "-._~" as '%' and two hexadecimal digits.
  static std::string EncodeInfo(std::string_view text);

 private:
  void Build();
  void HideNotices();
  void Sent(bool answered);

  std::string phone_, content_;
};
