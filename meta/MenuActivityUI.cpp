/*
 * Lays out the activity page in code and answers its clicks. Build runs once and creates the
 * buttons, the labels and one shared tip box, which the other methods reach through the stored
 * references. A buffer or reward click ends in ShowTips, which attaches the tip box to the clicked
 * image. Init restarts the countdown and hides the tips, and Update advances the countdown. The
 * start click is handed to the lobby page.
 */
#include "meta/MenuActivityUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameUtils.h"
#include "framework/UIManagers.h"
#include "framework/UISFX.h"
#include "meta/UIChoicePage.h"
#include "run/UIArea.h"

namespace {

using engine::Color;

constexpr engine::Vec2 kTipSize{300.f, 110.f};

using ui::Label;

engine::Button& ButtonAt(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, Color colour) {
  engine::RectTransform& rt = ui::Area(parent, name, min, max);
  rt.gameObject().AddComponent<engine::UIImage>().SetColor(colour);
  return rt.gameObject().AddComponent<engine::Button>();
}

// Subscribes the action to the button's click. The page is captured as a Ref and tested on each
// click, so the action does not run on a page that no longer exists; capturing the page by plain
// reference would lose that check.
template <typename F>
void OnClick(engine::Button& button, MenuActivityUI& page, F action) {
  engine::Ref<MenuActivityUI> weak(&page);
  button.onClick() += engine::Event<>::DelegateType::Lambda(&page, &button, [weak, action] {
    if (weak) action(*weak.get());
  }, &page);
}

void ClickSound() {
  if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(ButtonSfxType::Click);
}

}  // namespace

void MenuActivityUI::Setup() {
  UIMenuBase::Setup();
  Build();
}

void MenuActivityUI::Build() {
  if (built_) return;
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();
  // A press anywhere on the page closes the tips.
  engine::Button& backdrop = ButtonAt(root, "TouchArea", {0.f, 0.1f}, {1.f, 0.78f}, {0.f, 0.f, 0.f, 0.f});
  OnClick(backdrop, *this, [](MenuActivityUI& p) { p.HideTips(); });
  engine::RectTransform& map = ui::Area(root, "ImgMapIcon", {0.1f, 0.55f}, {0.9f, 0.77f});
  map.gameObject().AddComponent<engine::UIImage>().SetColor({0.18f, 0.32f, 0.25f, 1.f});
  TxtActivityName = &Label(map.transform(), "TxtActivityName", {0.f, 0.6f}, {1.f, 1.f}, 34.f);
  countdown.text = &Label(map.transform(), "TxtCountDown", {0.f, 0.3f}, {1.f, 0.6f}, 30.f);
  TxtScore = &Label(map.transform(), "TxtScore", {0.f, 0.f}, {1.f, 0.3f}, 24.f);
  TxtScore->SetText("");
  Label(root, "BuffersTitle", {0.1f, 0.49f}, {0.9f, 0.53f}, 24.f).SetText(GameUtils::Localize("Txt_Activity_Buffers"));
  Label(root, "RewardsTitle", {0.1f, 0.35f}, {0.9f, 0.39f}, 24.f).SetText(GameUtils::Localize("Txt_Activity_Rewards"));
  for (int i = 0; i < 3; ++i) {
    // The three columns start at x 0.15, 0.40 and 0.65 and are 0.2 wide, which leaves gaps of 0.05
    // and ends the last one at 0.85, so the row is centred.
    const float x = 0.15f + 0.25f * static_cast<float>(i);
    engine::Button& buffer = ButtonAt(root, "ImgBuffer", {x, 0.41f}, {x + 0.2f, 0.48f}, {0.55f, 0.35f, 0.85f, 1.f});
    ImgBuffers.emplace_back(buffer.gameObject().GetComponent<engine::UIImage>());
    OnClick(buffer, *this, [i](MenuActivityUI& p) { p.OnClickBuffer(i); });
    engine::Button& reward = ButtonAt(root, "ImgReward", {x, 0.27f}, {x + 0.2f, 0.34f}, {0.96f, 0.75f, 0.25f, 1.f});
    ImgRewards.emplace_back(reward.gameObject().GetComponent<engine::UIImage>());
    OnClick(reward, *this, [i](MenuActivityUI& p) { p.OnClickReward(i); });
  }
  engine::Button& start = ButtonAt(root, "BtnStart", {0.25f, 0.13f}, {0.75f, 0.22f}, {0.15f, 0.68f, 0.38f, 1.f});
  Label(start.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 30.f).SetText(GameUtils::Localize("Txt_Activity_Start"));
  OnClick(start, *this, [](MenuActivityUI& p) { p.OnClickStart(); });

  engine::RectTransform& tips = engine::RectTransform::Create("TipsTrans", &root);
  tips.SetSizeDelta(kTipSize);
  tips.gameObject().AddComponent<engine::UIImage>().SetColor({0.06f, 0.08f, 0.12f, 0.95f});
  TipsTrans = &tips.gameObject();
  TipsText = &Label(tips.transform(), "Text", {0.03f, 0.f}, {0.97f, 1.f}, 22.f);
  engine::RectTransform& rewards = ui::Area(tips.transform(), "Reward", {0.f, 0.f}, {1.f, 1.f});
  TipsReward = &rewards.gameObject();
  for (int i = 0; i < kTipRewards; ++i) {
    // The cells split the box evenly: with three, cell 1 spans from one third to two thirds. The
    // float cast matters, since an integer division would give 0 for each i here.
    const float x = static_cast<float>(i) / kTipRewards;
    const std::string name = "reward" + std::to_string(i);
    engine::RectTransform& cell = ui::Area(rewards.transform(), name.c_str(), {x, 0.f}, {x + 1.f / kTipRewards, 1.f});
    ui::Area(cell.transform(), "icon", {0.25f, 0.45f}, {0.75f, 0.9f}).gameObject().AddComponent<engine::UIImage>().SetColor(
        {0.96f, 0.75f, 0.25f, 1.f});
    TipRewards.emplace_back(&cell.gameObject());
    TipRewardNums.emplace_back(&Label(cell.transform(), "num", {0.f, 0.f}, {1.f, 0.42f}, 20.f));
  }
  TipsTrans->SetActive(false);
}

void MenuActivityUI::Init() {
  UIMenuBase::Init();
  Build();
  countdown.Start();
  HideTips();
}

// Unscaled time keeps the countdown at real speed when the game's time scale is changed or zero.
void MenuActivityUI::Update() { countdown.CountdownTick(engine::Time::unscaledDeltaTime()); }

void MenuActivityUI::SetActivityConfig(const ActivityConfig& config) {
  Config = config;
  Build();
  if (TxtActivityName) TxtActivityName->SetText(GameUtils::Localize(config.Name));
}

// One tip box serves all six images. With rewards null the text is shown and the reward cells are
// hidden; otherwise the text is hidden and the amounts are shown.
void MenuActivityUI::ShowTips(engine::GameObject& target, const std::string& text, const std::vector<int>* rewards) {
  Build();
  // Above the target, 20 units clear of it.
  TipsTrans->transform().SetParent(&target.transform(), false);
  const engine::RectTransform* area = engine::RectTransform::Find(target.transform());
  // Half the target's height, the gap and half the box: for a target 100 high that is 50 + 20 + 55
  // = 125. Without a rect the height counts as 0, giving 75.
  const float lift = (area ? area->rect().height : 0.f) / 2.f + 20.f + kTipSize.y / 2.f;
  TipsTrans->transform().SetLocalPosition({0.f, lift});
  TipsTrans->SetActive(true);
  TipsText->SetText(text);
  TipsText->gameObject().SetActive(rewards == nullptr);
  TipsReward->SetActive(rewards != nullptr);
  if (!rewards) return;
  // The list alternates kind and amount, so six numbers make 3 pairs and the amounts sit at
  // indices 1, 3 and 5. Cells past the last pair are hidden, pairs past the last cell are not
  // shown, and an odd trailing number is dropped by the division.
  const size_t pairs = rewards->size() / 2;
  for (size_t i = 0; i < TipRewards.size(); ++i) {
    TipRewards[i]->SetActive(i < pairs);
    if (i < pairs) TipRewardNums[i]->SetText(std::to_string((*rewards)[2 * i + 1]));
  }
}

void MenuActivityUI::HideTips() {
  if (TipsTrans) TipsTrans->SetActive(false);
}

void MenuActivityUI::OnClickBuffer(int index) {
  if (index < 0 || static_cast<size_t>(index) >= ImgBuffers.size() || !ImgBuffers[static_cast<size_t>(index)]) return;
  ShowTips(ImgBuffers[static_cast<size_t>(index)]->gameObject(), GameUtils::Localize("Txt_Activity_BufferTip"), nullptr);
}

void MenuActivityUI::OnClickReward(int index) {
  if (index < 0 || static_cast<size_t>(index) >= ImgRewards.size() || !ImgRewards[static_cast<size_t>(index)]) return;
  ShowTips(ImgRewards[static_cast<size_t>(index)]->gameObject(), "", &kShownRewards);
}

bool MenuActivityUI::OnClickStart() {
  ClickSound();
  UIManagers* menus = UIManagers::Instance();
  UIChoicePage* lobby = menus ? menus->GetMenu<UIChoicePage>(MenuId::MenuChoicePage) : nullptr;
  if (!lobby) {
    engine::log::Error("activity page: no lobby page to start the challenge from; nothing is spent");
    return false;
  }
  // The lobby's start checks its gates and takes the run's stamina only when the run starts.
  return lobby->GameStart();
}
