#pragma once
// The real-name dialog (overlay MenuRealName): the player gives a name and an 18-character
// resident ID number, which the makers' identity service checks. A match is stored (the ID only
// through LocalPrefs::SetIdentityCard, which keeps the birth date alone) and the play-time rule
// for minors applies at once: outside the permitted hour the dialog shows OverTime and stays.
//
// The lobby menu and the start page open it when the configuration asks for real names and the
// player is not verified, or may not play now. Neither the request's address (it carries the
// name and the number) nor the number is ever logged. Lengths count characters, not bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "framework/UIMenuBase.h"

namespace engine {
class Button;
class GameObject;
class InputField;
}  // namespace engine

class RealName : public UIMenuBase {
 public:
  static constexpr size_t kIdLength = 18;
  static constexpr size_t kMinNameLength = 2;
  static constexpr size_t kMaxNameLength = 20;  // what the name field takes
  static constexpr const char* kAppName = "Quarnel";
  enum Notice { kWrongIdLength = 0, kNameTooShort = 1, kVerificationFailed = 2 };

  // The scene's parts (built by Setup).
  engine::Ref<engine::InputField> IDInputFied, NameInputFied;
  std::array<engine::Ref<engine::GameObject>, 3> ErrorTips;
  engine::Ref<engine::Button> Confirm;
  engine::Ref<engine::GameObject> OverTime;

  // Whether an opener shows the dialog: real names are asked for, and the player is not verified
  // or may not play now.
  static bool ShouldOpen();
  // Adds the dialog as an overlay when ShouldOpen.
  static void OpenIfNeeded();
  // The menu template's component type "RealName".
  static void RegisterTemplateReaders();

  void Setup() override;
  void Init() override;

  // The inputs' value changes (the fields call them as the player types).
  void OnIdChanged(std::string text);
  void OnNameChanged(std::string text);
  void OnClickVerify();
  void QuitGame();

  bool confirmEnabled() const;
  bool noticeShown(Notice notice) const;
  bool overTimeShown() const;
  const std::string& idText() const { return id_; }
  const std::string& nameText() const { return name_; }

  // Characters of UTF-8 text.
  static size_t CharacterCount(std::string_view text);
  // The service's answer without line breaks, spaces, tabs and byte-order marks, as a number.
  static std::optional<int32_t> ParseAnswer(std::string_view body);
  static std::string RequestAddress(std::string_view service, std::string_view name, std::string_view id);

 private:
  void Build();
  void ShowNotice(Notice notice, bool shown);
  void SetConfirm(bool enabled);
  void Verified();

  std::string id_, name_;
  bool built_ = false;
};
