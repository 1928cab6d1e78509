#pragma once
// One row of the tower upgrade panel: its level pips, its text (label, value and the next value,
// or the value with "(MAX)") and its cost, and the buy action it calls with the row's cost when it
// is clicked below its maximum level. In run mode, pips at or above the saved level are green.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/services/NumberText.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/PropertyRowData.h"

class UIPropertyItem : public engine::Component {
 public:
  using BuyAction = std::function<void(int cost)>;

  engine::Text* Label = nullptr;
  engine::GameObject* CostPanel = nullptr;
  engine::Text* CostText = nullptr;
  engine::UIImage* CostIcon = nullptr;
  std::shared_ptr<const engine::Sprite> GoldIcon, OtherIcon;
  engine::Transform* PipParent = nullptr;
  std::vector<engine::UIImage*> Pips;  // each pip's inner image; made as needed

  PropertyRowData Data;
  std::optional<PropertyRowData> SaveParam;
  BuyAction Action;
  // The panel's mode (run mode: the run's currency and green pips); unset reads profile mode.
  static inline std::function<bool()> isGameRun;

  // A row of the built-in look under `parent`.
  static UIPropertyItem& Create(engine::Transform* parent) {
    auto& rect = engine::RectTransform::Create("PropertyItem", parent);
    rect.SetSizeDelta({600.f, 80.f});
    UIPropertyItem& item = rect.gameObject().AddComponent<UIPropertyItem>();
    rect.gameObject().AddComponent<engine::Button>().onClick() +=
        engine::Delegate<>::Bind<&UIPropertyItem::OnClickItem>(&item);
    auto& label = engine::RectTransform::Create("Label", &rect.transform());
    label.SetSizeDelta({400.f, 40.f});
    item.Label = &label.gameObject().AddComponent<engine::Text>();
    item.Label->SetSupportRichText(true);
    auto& pips = engine::RectTransform::Create("Pips", &rect.transform());
    pips.SetAnchoredPosition({0.f, -25.f});
    item.PipParent = &pips.transform();
    auto& cost = engine::RectTransform::Create("Cost", &rect.transform());
    cost.SetAnchoredPosition({240.f, 0.f});
    item.CostPanel = &cost.gameObject();
    item.CostIcon = &cost.gameObject().AddComponent<engine::UIImage>();
    auto& costText = engine::RectTransform::Create("Text", &cost.transform());
    item.CostText = &costText.gameObject().AddComponent<engine::Text>();
    return item;
  }

  // Keeps the action when one is given.
  void SetProperty(const PropertyRowData& data, BuyAction action = {}) {
    if (action) Action = std::move(action);
    Data = data;
    const bool run = isGameRun && isGameRun();
    ShowPips(run);
    const bool atMax = Data.Level >= Data.MaxLevel;
    if (CostPanel) CostPanel->SetActive(!atMax);
    if (!atMax) {
      if (CostText) CostText->SetText(std::to_string(Data.Cost));
      if (CostIcon) CostIcon->SetSprite(run ? OtherIcon : GoldIcon);
    }
    if (Label) Label->SetText(Text());
  }
  void SetSaveParam(const PropertyRowData& data) { SaveParam = data; }

  void OnClickItem() {
    if (Data.Level < Data.MaxLevel && Action) Action(Data.Cost);
  }

  std::string Text() const {
    const std::string value = engine::FormatNumber(Data.Value) + Data.Unit;
    if (Data.Level >= Data.MaxLevel)
      return Data.Label + "<color=#FF0000>" + value + "</color><color=#00FF00> (MAX)</color>";
    return Data.Label + value + "-><color=#00FF00>" + engine::FormatNumber(Data.NextValue) + Data.Unit + "</color>";
  }

 private:
  void ShowPips(bool run) {
    const int count = std::max(0, Data.MaxLevel);
    while (static_cast<int>(Pips.size()) < count && PipParent) {
      auto& pip = engine::RectTransform::Create("Pip", PipParent);
      pip.SetSizeDelta({20.f, 20.f});
      pip.SetAnchoredPosition({static_cast<float>(Pips.size()) * 24.f, 0.f});
      pip.gameObject().AddComponent<engine::UIImage>().SetColor({0.2f, 0.2f, 0.2f, 1.f});
      auto& inner = engine::RectTransform::Create("Inner", &pip.transform());
      inner.SetSizeDelta({14.f, 14.f});
      Pips.push_back(&inner.gameObject().AddComponent<engine::UIImage>());
    }
    for (size_t i = 0; i < Pips.size(); ++i) {
      const int pip = static_cast<int>(i);
      engine::GameObject& frame = Pips[i]->transform().parent()->gameObject();
      frame.SetActive(pip < count);
      Pips[i]->gameObject().SetActive(pip < Data.Level);
      const bool green = run && SaveParam && pip >= SaveParam->Level;
      Pips[i]->SetColor(green ? engine::Color::Green() : engine::Color::White());
    }
  }
};
