#include "platform/RealName.h"

#include <charconv>
#include <utility>

#include <fmt/format.h>

#include "data/ClientStaticConfig.h"
#include "data/LocalPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/services/HttpClient.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/UIManagers.h"
#include "platform/PanelLayout.h"


bool RealName::ShouldOpen() {
  if (!ClientStaticConfig::Instance().OpenRealName) return false;
  const LocalPrefs& prefs = LocalPrefs::Instance();
  return !prefs.IsRealNameVerified() || !prefs.CanPlayNow();
}

void RealName::OpenIfNeeded() {
  if (!ShouldOpen()) return;
  if (UIManagers* menus = UIManagers::Instance()) menus->AddOverlayMenu<RealName>(MenuId::MenuRealName);
}

void RealName::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("RealName", [](engine::GameObject& object, const nlohmann::json&,
                                                        const engine::UITemplates::Resolve&) {
    object.AddComponent<RealName>().MenuID = MenuId::MenuRealName;
  });
}

void RealName::Setup() {
  UIMenuBase::Setup();
  Build();
}

void RealName::Build() {
  if (built_) return;
  built_ = true;
  using namespace panel_layout;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();
  Text(root, "IDLabel", {0.1f, 0.66f}, {0.9f, 0.7f}, 24.f, "Txt_RealName_IdNumber");
  // An ID number is digits with a check character that may be the letter X.
  IDInputFied = &Field<&RealName::OnIdChanged>(root, "IDInputFied", {0.1f, 0.6f}, {0.9f, 0.66f}, 26.f, "Txt_RealName_WrongId",
                                               engine::InputField::ContentType::Alphanumeric, kIdLength, *this);
  Text(root, "NameLabel", {0.1f, 0.52f}, {0.9f, 0.56f}, 24.f, "Txt_RealName_Name");
  NameInputFied = &Field<&RealName::OnNameChanged>(root, "NameInputFied", {0.1f, 0.46f}, {0.9f, 0.52f}, 26.f,
                                                   "Txt_RealName_NameShort", engine::InputField::ContentType::Standard,
                                                   kMaxNameLength, *this);
  const char* notices[] = {"Txt_RealName_WrongId", "Txt_RealName_NameShort", "Txt_RealName_Failed"};
  for (size_t i = 0; i < ErrorTips.size(); ++i)
    ErrorTips[i] = &Text(root, notices[i], {0.1f, 0.4f - 0.04f * static_cast<float>(i)},
                         {0.9f, 0.44f - 0.04f * static_cast<float>(i)}, 22.f, notices[i]).gameObject();
  Confirm = &Button<&RealName::OnClickVerify>(root, "Confirm", {0.15f, 0.2f}, {0.48f, 0.27f}, panel_layout::kGoOn,
                                              "Txt_RealName_Confirm", *this);
  Button<&RealName::QuitGame>(root, "QuitGame", {0.52f, 0.2f}, {0.85f, 0.27f}, panel_layout::kLeave, "Txt_RealName_Quit", *this);
  engine::RectTransform& over = Panel(root, "OverTime", {0.08f, 0.3f}, {0.92f, 0.7f}, panel_layout::kPanel);
  Text(over.transform(), "Text", {0.05f, 0.3f}, {0.95f, 0.9f}, 26.f, "Txt_RealName_OverTime");
  Button<&RealName::QuitGame>(over.transform(), "QuitGame", {0.3f, 0.06f}, {0.7f, 0.24f}, panel_layout::kLeave, "Txt_RealName_Quit",
                              *this);
  OverTime = &over.gameObject();
}

void RealName::Init() {
  SetConfirm(false);
  panel_layout::Show(OverTime, false);
  for (const auto& tip : ErrorTips) panel_layout::Show(tip, false);
  const LocalPrefs& prefs = LocalPrefs::Instance();
  if (prefs.IsRealNameVerified() && !prefs.CanPlayNow()) panel_layout::Show(OverTime, true);
}

void RealName::OnIdChanged(std::string text) {
  id_ = std::move(text);
  if (IDInputFied) IDInputFied->SetTextWithoutNotify(id_);
  ShowNotice(kVerificationFailed, false);
  if (CharacterCount(id_) == kIdLength) {
    ShowNotice(kWrongIdLength, false);
    SetConfirm(CharacterCount(name_) >= kMinNameLength);
  } else {
    ShowNotice(kWrongIdLength, true);
    SetConfirm(false);
  }
}

void RealName::OnNameChanged(std::string text) {
  name_ = std::move(text);
  if (NameInputFied) NameInputFied->SetTextWithoutNotify(name_);
  ShowNotice(kVerificationFailed, false);
  const size_t length = CharacterCount(name_);
  ShowNotice(kNameTooShort, length < kMinNameLength);
  SetConfirm(length >= kMinNameLength && CharacterCount(id_) == kIdLength);
}

void RealName::OnClickVerify() {
  if (id_.empty() || name_.empty()) return;
  const std::string id = id_;
  engine::Ref<RealName> self(this);
  engine::Http().Get(RequestAddress(ClientStaticConfig::Instance().IDAuthenticateURL, name_, id),
                     [self, id](const engine::HttpResponse& response) {
                       if (!response.ok()) {
                         engine::log::Info("实名认证网络异常");
                         if (self) self->ShowNotice(kVerificationFailed, true);
                         return;
                       }
                       const std::optional<int32_t> answer = ParseAnswer(response.body);
                       if (!answer || *answer < 0) {
                         engine::log::Info("实名认证失败");
                         if (self) self->ShowNotice(kVerificationFailed, true);
                         return;
                       }
                       engine::log::Info("实名认证成功");
                       const LocalPrefs& prefs = LocalPrefs::Instance();
                       prefs.SetRealName(1);
                       prefs.SetIdentityCard(id);
                       if (self) self->Verified();
                     });
}

void RealName::Verified() {
  if (LocalPrefs::Instance().CanPlayNow()) UIResponse_Close();
  else panel_layout::Show(OverTime, true);
}

void RealName::QuitGame() { engine::MainLoop::Quit(); }

bool RealName::confirmEnabled() const { return Confirm && Confirm->interactable(); }
bool RealName::noticeShown(Notice notice) const {
  const auto& tip = ErrorTips[static_cast<size_t>(notice)];
  return tip && tip->activeSelf();
}
bool RealName::overTimeShown() const { return OverTime && OverTime->activeSelf(); }

void RealName::ShowNotice(Notice notice, bool shown) { panel_layout::Show(ErrorTips[static_cast<size_t>(notice)], shown); }
void RealName::SetConfirm(bool enabled) {
  if (Confirm) Confirm->SetInteractable(enabled);
}

size_t RealName::CharacterCount(std::string_view text) {
  size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

std::optional<int32_t> RealName::ParseAnswer(std::string_view body) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string kept;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body.substr(i, kByteOrderMark.size()) == kByteOrderMark) {
      i += kByteOrderMark.size() - 1;
      continue;
    }
    const char c = body[i];
    if (c != '\n' && c != ' ' && c != '\t' && c != '\r') kept += c;
  }
  int32_t value = 0;
  const auto [end, error] = std::from_chars(kept.data(), kept.data() + kept.size(), value);
  if (kept.empty() || error != std::errc() || end != kept.data() + kept.size()) return std::nullopt;
  return value;
}

std::string RealName::RequestAddress(std::string_view service, std::string_view name, std::string_view id) {
  return fmt::format("{}?appname={}&source=0&{}", service, kAppName,
                     engine::HttpClient::EncodeForm({{"name", std::string(name)}, {"id", std::string(id)}}));
}
