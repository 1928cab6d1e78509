/*
 * Builds the panel, mirrors the typed texts in phone_ and content_, and sends both in one query.
 * OnClickSend checks the texts, Send makes the request, and Sent handles the outcome by clearing
 * and closing the panel or by showing the failure notice. The two change handlers keep the stored
 * texts, the visible fields and the notices in step.
 */
#include "platform/UIFeedBack.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"
#include "engine/ui/InputField.h"
#include "platform/PanelLayout.h"
#include "platform/PlatformSettings.h"


UIFeedBack::UIFeedBack() : baseAddress(PlatformSettings::FeedbackAddress()) {}

UIFeedBack& UIFeedBack::Create(engine::Transform& panel) {
  UIFeedBack& feedback = panel.gameObject().AddComponent<UIFeedBack>();
  // Built here rather than in Start, so the parts exist as soon as Create returns.
  feedback.Build();
  return feedback;
}

void UIFeedBack::Build() {
  using namespace panel_layout;
  engine::Transform& root = transform();
  Text(root, "PhoneLabel", {0.05f, 0.86f}, {0.95f, 0.93f}, 24.f, "Txt_FeedBack_Phone");
  phoneInput = &Field<&UIFeedBack::OnPhoneChanged>(root, "phoneInput", {0.05f, 0.76f}, {0.95f, 0.86f}, 26.f, "Txt_FeedBack_NoPhone",
                                                   engine::InputField::ContentType::Standard, kPhoneLength, *this);
  Text(root, "ContentLabel", {0.05f, 0.68f}, {0.95f, 0.75f}, 24.f, "Txt_FeedBack_Content");
  contentInput = &Field<&UIFeedBack::OnContentChanged>(root, "contentInput", {0.05f, 0.42f}, {0.95f, 0.68f}, 26.f,
                                                       "Txt_FeedBack_NoContent", engine::InputField::ContentType::Standard,
                                                       kContentLength, *this);
  // A suggestion runs over several lines from the top.
  contentInput->textComponent()->SetAlignment(engine::TextAnchor::UpperLeft);
  // The cast guards against a placeholder that is missing or is not a Text; its alignment is then
  // left alone.
  if (auto* placeholder = dynamic_cast<engine::Text*>(contentInput->placeholder()))
    placeholder->SetAlignment(engine::TextAnchor::UpperLeft);
  // Tips1 and Tips2 share one rectangle. They do not overlap on screen, because OnClickSend shows
  // one at a time and an edit hides both.
  Tips1 = &Text(root, "Tips1", {0.05f, 0.35f}, {0.95f, 0.41f}, 22.f, "Txt_FeedBack_NoPhone").gameObject();
  Tips2 = &Text(root, "Tips2", {0.05f, 0.35f}, {0.95f, 0.41f}, 22.f, "Txt_FeedBack_NoContent").gameObject();
  SendFailedTips = &Text(root, "SendFailed", {0.05f, 0.28f}, {0.95f, 0.35f}, 22.f, "Txt_FeedBack_SendFailed").gameObject();
  Button<&UIFeedBack::OnClickSend>(root, "BtnSend", {0.08f, 0.06f}, {0.46f, 0.22f}, panel_layout::kGoOn, "Txt_FeedBack_Send", *this);
  Button<&UIFeedBack::OnClickClose>(root, "BtnClose", {0.54f, 0.06f}, {0.92f, 0.22f}, panel_layout::kLeave, "Txt_UI_Close", *this);
  HideNotices();
}

void UIFeedBack::Start() { HideNotices(); }

void UIFeedBack::HideNotices() {
  panel_layout::Show(Tips1, false);
  panel_layout::Show(Tips2, false);
  panel_layout::Show(SendFailedTips, false);
}

void UIFeedBack::OnPhoneChanged(std::string text) {
  phone_ = std::move(text);
  // Written back without notifying, since a change event from here would call this handler again.
  // The write matters when Sent passes an empty text: it clears the visible field along with
  // phone_.
  if (phoneInput) phoneInput->SetTextWithoutNotify(phone_);
  HideNotices();
}

void UIFeedBack::OnContentChanged(std::string text) {
  content_ = std::move(text);
  if (contentInput) contentInput->SetTextWithoutNotify(content_);
  HideNotices();
}

void UIFeedBack::OnClickSend() {
  // The phone is checked first, so with both texts empty only Tips1 appears.
  if (phone_.empty()) return panel_layout::Show(Tips1, true);
  if (content_.empty()) return panel_layout::Show(Tips2, true);
  HideNotices();
  Send(kAppName, kSource, fmt::format("PhoneNumber:{} Suggestion:{}", phone_, content_));
}

void UIFeedBack::Send(std::string_view appname, int source, std::string_view info) {
  // Only info is escaped. The application name goes in as given and must already be fit for a
  // query.
  const std::string address = fmt::format("{}appname={}&source={}&info={}", baseAddress, appname, source, EncodeInfo(info));
  // The answer may come after the panel is destroyed; the Ref is tested before use, where a plain
  // pointer would dangle.
  engine::Ref<UIFeedBack> self(this);
  engine::Http().Get(address, [self](const engine::HttpResponse& response) {
    if (response.ok()) engine::log::Info("feedback: the service answered: {}", response.body);
    else engine::log::Warn("feedback: not sent (status {}); the panel keeps it", response.status);
    if (self) self->Sent(response.ok());
  });
}

void UIFeedBack::Sent(bool answered) {
  if (!answered) {
    panel_layout::Show(SendFailedTips, true);
    return;
  }
  // Going through the handlers empties the stored texts and the fields together, so the panel
  // opens blank next time.
  OnPhoneChanged({});
  OnContentChanged({});
  OnClickClose();
}

// Closing by hand keeps the typed texts; only Sent clears them.
void UIFeedBack::OnClickClose() { gameObject().SetActive(false); }

// Example: "a b%20" is encoded as "x=a%20b%2520". Dropping the two characters "x=" and turning %20
// into '+' gives "a+b%2520", so a typed "%20" is not mistaken for a space.
std::string UIFeedBack::EncodeInfo(std::string_view text) {
  // The form encoding escapes a space as %20 and a '%' as %25, so every %20 it gives is a space.
  const std::string form = engine::HttpClient::EncodeForm({{"x", std::string(text)}}).substr(2);
  std::string out;
  out.reserve(form.size());
  for (size_t i = 0; i < form.size(); ++i) {
    if (form.compare(i, 3, "%20") == 0) {
      out += '+';
      // Together with the loop's own step this passes all three characters of the escape.
      i += 2;
    } else {
      out += form[i];
    }
  }
  return out;
}
