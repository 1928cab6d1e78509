/*
 * Runs the portal between two waves, from its go button through the fade to black and back. Show
 * activates it, a player's body in the area brings up the button, and a click starts the chain
 * GoNextLevel, FadeToBlack, FadeToClear, Finish. The chain calls out through links() at its start,
 * under black and at its end. exiting_ is set for the whole chain, so a second click does nothing
 * and the button stays hidden. Without a black image the fades are skipped, and a link that is not
 * set is logged and passed over.
 */
#include "run/EnterNextLevel.h"

#include <vector>

#include "combat/arena/RunLayers.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Figure.h"
#include "engine/motion/Tween.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/ArmatureBuilder.h"
#include "run/PlayerController.h"

namespace {

using AreaDelegate = engine::Delegate<engine::TriggerArea2D*>;

bool IsPlayerBody(engine::TriggerArea2D* area) {
  return area && area->gameObject().GetComponentInParent<PlayerController>() != nullptr;
}

// Moves the image's alpha to `alpha` in game time; the tween belongs to the image.
engine::Tween FadeAlpha(engine::UIImage& image, float alpha, float seconds) {
  engine::UIImage* target = &image;
  return engine::Tweens::To([target] { return target->color().a; },
                            [target](float a) {
                              // The colour is read anew on each step, so only the alpha changes
                              // and the RGB stays.
                              engine::Color c = target->color();
                              c.a = a;
                              target->SetColor(c);
                            },
                            alpha, seconds, target);
}

}  // namespace

void EnterNextLevel::Awake() { gameObject().SetActive(false); }

void EnterNextLevel::Start() {
  if (BoneContainer) {
    if (engine::Figure* figure = ArmatureBuilder::BuildArmature("Portal", *BoneContainer, kFigureScale, false, false,
                                                                "Material", 0))
      figure->animation().Play("Sprite");
  }
  if (!Area) Area = GetComponent<engine::TriggerArea2D>();
  // connected_ keeps the handlers from being added twice and tells OnDestroy whether there are any
  // to take off.
  if (Area && !connected_) {
    Area->onTriggerEnter += AreaDelegate::Bind<&EnterNextLevel::OnBodyEntered>(this);
    Area->onTriggerExit += AreaDelegate::Bind<&EnterNextLevel::OnBodyLeft>(this);
    connected_ = true;
  }
  if (GoButton) GoButton->onClick() += engine::Event<>::DelegateType::Bind<&EnterNextLevel::GoNextLevel>(this);
}

void EnterNextLevel::OnDestroy() {
  // The image and the area can be destroyed before the portal, so both are asked whether they
  // still live.
  if (BlackBG && BlackBG->IsAlive()) engine::Tweens::Kill(BlackBG);
  if (connected_ && Area && Area->IsAlive()) {
    Area->onTriggerEnter -= AreaDelegate::Bind<&EnterNextLevel::OnBodyEntered>(this);
    Area->onTriggerExit -= AreaDelegate::Bind<&EnterNextLevel::OnBodyLeft>(this);
  }
  connected_ = false;
}

void EnterNextLevel::Show() {
  SetGoButtonShown(false);
  bodiesInside_ = 0;
  if (BoneContainer) BoneContainer->SetActive(true);
  gameObject().SetActive(true);
}

void EnterNextLevel::SetGoButtonShown(bool shown) {
  if (GoButton) GoButton->gameObject().SetActive(shown);
}

void EnterNextLevel::OnBodyEntered(engine::TriggerArea2D* other) {
  if (!IsPlayerBody(other)) return;
  // Bodies are counted, not flagged: with two player bodies inside, the first to leave brings the
  // count to 1 and the button stays.
  ++bodiesInside_;
  if (!exiting_) SetGoButtonShown(true);
}

void EnterNextLevel::OnBodyLeft(engine::TriggerArea2D* other) {
  // A body destroyed inside the area leaves without a name.
  if (other && !IsPlayerBody(other)) return;
  if (bodiesInside_ > 0) --bodiesInside_;
  if (bodiesInside_ == 0) SetGoButtonShown(false);
}

void EnterNextLevel::GoNextLevel() {
  if (exiting_) return;
  exiting_ = true;
  // Still transparent here, the image takes the pointer from now on, so that clicks do not reach
  // what lies below it during the exit.
  if (BlackBG) BlackBG->SetRaycastTarget(true);
  SetGoButtonShown(false);
  // The callback may run later; the Ref lets it do nothing if the portal is gone by then.
  engine::Ref<EnterNextLevel> self(this);
  std::function<void()> onDone = [self] {
    if (self) self->FadeToBlack();
  };
  if (links().goNextLevel) {
    links().goNextLevel(std::move(onDone));
  } else {
    engine::log::Warn("portal: the run manager takes no level exit; fading at once");
    onDone();
  }
}

void EnterNextLevel::FadeToBlack() {
  if (!BlackBG) return FadeToClear();
  engine::Ref<EnterNextLevel> self(this);
  FadeAlpha(*BlackBG, 1.f, kFadeSeconds).OnComplete([self] {
    if (self) self->FadeToClear();
  });
}

void EnterNextLevel::FadeToClear() {
  // No older fade of the image may run on, or two tweens would set its alpha against each other.
  if (BlackBG) engine::Tweens::Kill(BlackBG);
  // The portal's figure goes and the level is reset while the image is black, so the player sees
  // neither change.
  if (BoneContainer) BoneContainer->SetActive(false);
  if (links().readEnterNextLevel) links().readEnterNextLevel();
  else engine::log::Warn("portal: the run manager takes no level reset");
  if (!BlackBG) return Finish();
  engine::Ref<EnterNextLevel> self(this);
  FadeAlpha(*BlackBG, 0.f, kFadeSeconds).SetDelay(kClearDelaySeconds).OnComplete([self] {
    if (self) self->Finish();
  });
}

void EnterNextLevel::Finish() {
  if (BlackBG) BlackBG->SetRaycastTarget(false);
  // The portal's state is cleared before completeWork is called, so the next wave finds a portal
  // that can be shown again.
  exiting_ = false;
  bodiesInside_ = 0;
  gameObject().SetActive(false);
  if (links().completeWork) links().completeWork();
  else engine::log::Warn("portal: the run manager takes no next wave");
}

EnterNextLevel& EnterNextLevel::Build(engine::GameObject& portal) {
  if (portal.layer() == 0) portal.SetLayer(RunLayers::IndexOf("NPC"));
  engine::TriggerArea2D* area = portal.GetComponent<engine::TriggerArea2D>();
  if (!area) {
    area = &portal.AddComponent<engine::TriggerArea2D>();
    area->SetCircle(kAreaRadius);
  }
  engine::GameObject& bones = engine::GameObject::Create("BoneContainer", &portal.transform());

  engine::RectTransform& canvasRect = engine::RectTransform::Create("PortalCanvas", &portal.transform());
  engine::Canvas& canvas = canvasRect.gameObject().AddComponent<engine::Canvas>();
  canvas.SetSortingOrder(kCanvasOrder);
  canvas.PlaceOnScreen();

  engine::RectTransform& black = engine::RectTransform::Create("BlackBG", &canvasRect.transform());
  black.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  black.SetSizeDelta({0.f, 0.f});
  engine::UIImage& blackImage = black.gameObject().AddComponent<engine::UIImage>();
  // The fades change the alpha alone, so the RGB set here is what the screen fades to.
  blackImage.SetColor(engine::Color::Clear());
  blackImage.SetRaycastTarget(false);

  engine::RectTransform& go = engine::RectTransform::Create("GoButton", &canvasRect.transform());
  go.SetAnchors({0.5f, 0.2f}, {0.5f, 0.2f});
  go.SetSizeDelta({280.f, 90.f});
  go.gameObject().AddComponent<engine::UIImage>().SetColor({0.25f, 0.64f, 0.3f, 1.f});
  engine::Button& button = go.gameObject().AddComponent<engine::Button>();
  engine::RectTransform& label = engine::RectTransform::Create("Label", &go.transform());
  label.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  label.SetSizeDelta({0.f, 0.f});
  engine::Text& text = label.gameObject().AddComponent<engine::Text>();
  text.SetFontSize(30.f);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  label.gameObject().AddComponent<engine::LocalizedText>("Txt_Portal_Go");
  go.gameObject().SetActive(false);

  EnterNextLevel& self = portal.AddComponent<EnterNextLevel>();
  // Awake reads none of these fields, so they can be set after AddComponent; Start and the
  // handlers need them.
  self.BoneContainer = &bones;
  self.GoButton = &button;
  self.BlackBG = &blackImage;
  self.Area = area;
  return self;
}
