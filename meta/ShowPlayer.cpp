/*
 * Shows the lobby's character preview: a figure, its name and its weapon shapes. Build makes the
 * containers once, Init puts the figure in, and the other methods then change what is seen.
 * Without figure data a coloured shape takes the figure's place, and skins and weapons still show.
 * The last requested animation is remembered even without a figure, so PlayAnimation can skip
 * repeats.
 */
#include "meta/ShowPlayer.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "data/CardEnums.h"
#include "data/WeaponCard.h"
#include "engine/core/Log.h"
#include "engine/motion/Figure.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/ArmatureBuilder.h"
#include "framework/GameUtils.h"
#include "framework/UIFigureGraphic.h"
#include "framework/UIMenuBase.h"
#include "run/UIArea.h"

void ShowPlayer::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::UITemplates::RegisterComponent("ShowPlayer", [](engine::GameObject& o, const nlohmann::json&,
                                                          const engine::UITemplates::Resolve&) {
    o.AddComponent<ShowPlayer>();
  });
}

ShowPlayer* ShowPlayer::CurShowPlayer(UIMenuBase* lobby) {
  return lobby ? lobby->gameObject().GetComponentInChildren<ShowPlayer>(true) : nullptr;
}

void ShowPlayer::Awake() { Build(); }

// Awake, Init and ShowWeapon each call this, so whichever comes first makes the containers and the
// flag stops a second set.
void ShowPlayer::Build() {
  if (built_) return;
  built_ = true;
  engine::Transform& root = transform();
  BonesContainer = &ui::Area(root, "BonesContainer", {0.2f, 0.15f}, {0.8f, 0.95f}).gameObject();
  WeaponContainer = &ui::Area(root, "WeaponContainer", {0.62f, 0.35f}, {0.98f, 0.6f}).gameObject();
  engine::Text& name = ui::Area(root, "CharacterName", {0.f, 0.f}, {1.f, 0.14f}).gameObject().AddComponent<engine::Text>();
  name.SetFontSize(24.f);
  name.SetColor(engine::Color::White());
  name.SetAlignment(engine::TextAnchor::MiddleCenter);
  name.SetRaycastTarget(false);
  CharacterName = &name;
}

void ShowPlayer::Init() {
  Build();
  if (figure_) return;
  engine::GameObject& host = *BonesContainer;
  engine::Figure* f = ArmatureBuilder::BuildArmature(kFigure, host, kFigureScale, true, true, "Player", 0);
  if (!f) {
    // No figure data: a plain body shape stands in, so the skin still shows as a colour.
    engine::log::Warn("character preview: figure {} could not be built; a shape stands in", kFigure);
    host.AddComponent<engine::UIImage>().SetColor({0.55f, 0.62f, 0.78f, 1.f});
    return;
  }
  figure_ = f;
  auto* graphic = host.GetComponent<UIFigureGraphic>();
  if (!graphic) graphic = &host.AddComponent<UIFigureGraphic>();
  graphic->figure = f;
  f->animation().Play("Idle");
  animation_ = "Idle";
}

// Needs Init first: before it there is neither figure nor shape, so only Skin is stored, and Init
// does not apply it.
void ShowPlayer::UpdateSkin(int skin) {
  Skin = skin;
  if (engine::Figure* f = figure_.get()) {
    if (engine::FigureSlot* body = f->GetSlot("Body")) body->SetDisplayIndex(skin);
  } else if (auto* shape = BonesContainer ? BonesContainer->GetComponent<engine::UIImage>() : nullptr) {
    static constexpr engine::Color kSkins[] = {{0.55f, 0.62f, 0.78f, 1.f}, {0.85f, 0.55f, 0.4f, 1.f},
                                               {0.45f, 0.75f, 0.5f, 1.f},  {0.75f, 0.5f, 0.8f, 1.f}};
    // The cast turns a negative skin into a large unsigned number, so the index stays within 0 to
    // 3: 5 gives 1 and -1 gives 3.
    shape->SetColor(kSkins[static_cast<unsigned>(skin) % std::size(kSkins)]);
  }
}

void ShowPlayer::ShowName(std::string_view text) {
  if (CharacterName) CharacterName->SetText(std::string(text));
}

// Keeps the card pointers, not copies of the cards, so the cards must live as long as the preview
// uses them. With an empty list both shapes stay hidden.
void ShowPlayer::ShowWeapon(const std::vector<const WeaponCard*>& weapons) {
  Build();
  WeaponList = weapons;
  if (!MeleeInstance) {
    engine::RectTransform& melee = ui::Area(WeaponContainer->transform(), "MeleeWeapon", {0.f, 0.42f}, {1.f, 0.58f});
    melee.gameObject().AddComponent<engine::UIImage>().SetColor({0.82f, 0.84f, 0.88f, 1.f});
    MeleeInstance = &melee.gameObject();
    engine::RectTransform& ranged = ui::Area(WeaponContainer->transform(), "RangedWeapon", {0.1f, 0.25f}, {0.7f, 0.75f});
    ranged.gameObject().AddComponent<engine::UIImage>().SetColor({0.3f, 0.33f, 0.38f, 1.f});
    RangedInstance = &ranged.gameObject();
  }
  armed_ = nullptr;
  MeleeInstance->SetActive(false);
  RangedInstance->SetActive(false);
  // Runs backwards so that the first non-null card is applied last and is the one left showing.
  for (auto it = weapons.rbegin(); it != weapons.rend(); ++it)
    if (*it) ShowWeaponCard(**it);
}

// Sets Idle directly, so Play is called even when Idle is already the current animation, a case
// PlayAnimation would skip.
void ShowPlayer::ShowWeaponCard(const WeaponCard& card) {
  Arm(card);
  if (engine::Figure* f = figure_.get()) f->animation().Play("Idle");
  animation_ = "Idle";
}

void ShowPlayer::Arm(const WeaponCard& card) {
  const bool ranged = card.AttackType == AttackType::SHOOT;
  if (MeleeInstance) MeleeInstance->SetActive(!ranged);
  if (RangedInstance) RangedInstance->SetActive(ranged);
  armed_ = &card;
}

// An empty name picks one of IdleAnimations; a name or pick equal to the current animation changes
// nothing, the weapon shapes included.
void ShowPlayer::PlayAnimation(std::string name) {
  if (name.empty()) name = GameUtils::RandomElement(std::vector<std::string>(std::begin(IdleAnimations), std::end(IdleAnimations)));
  if (name == animation_) return;
  // These animations are shown with empty hands: both weapon shapes are hidden, while armed_ keeps
  // its card.
  if (name.find("Hand") != std::string::npos || name == "Wait") {
    if (MeleeInstance) MeleeInstance->SetActive(false);
    if (RangedInstance) RangedInstance->SetActive(false);
  } else {
    for (const WeaponCard* card : WeaponList)
      if (card) Arm(*card);
  }
  animation_ = name;
  if (engine::Figure* f = figure_.get()) f->animation().Play(name);
}
