/*
 * Builds the first three scenes in code: each builder creates its canvases and objects, adds the
 * components and links them by reference, while small helpers lay out rectangles, texts and
 * buttons. Register only hands the builders to the scene manager. The configuration and menu
 * builders run their optional extension hook after the shared parts and add FirstScene or InitGame
 * last.
 */
#include "framework/StartupScenes.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITransitionEffect.h"
#include "framework/FirstScene.h"
#include "framework/FrameRate.h"
#include "framework/GameSounds.h"
#include "framework/InitGame.h"
#include "framework/Loading.h"
#include "framework/PrivacyScene.h"
#include "framework/SceneMgr.h"
#include "framework/UIManagers.h"
#include "framework/UISFX.h"
#include "framework/UpdateManager.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

RectTransform& Canvas(const char* name, int order) {
  RectTransform& rt = RectTransform::Create(name);
  engine::Canvas& canvas = rt.gameObject().AddComponent<engine::Canvas>();
  canvas.SetSortingOrder(order);
  canvas.PlaceOnScreen();
  return rt;
}

// A child that covers the part of its parent between its anchors (fractions of the parent).
RectTransform& Area(engine::Transform& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax) {
  RectTransform& rt = RectTransform::Create(name, &parent);
  rt.SetAnchors(anchorMin, anchorMax);
  // With no extra size the rectangle is exactly the anchor span: {0.08, 0.1} to {0.46, 0.18}
  // covers 38% of the parent's width and 8% of its height, whatever size the parent has.
  rt.SetSizeDelta({0.f, 0.f});
  rt.SetAnchoredPosition({0.f, 0.f});
  return rt;
}

// The wording is not set here: LocalizedText receives the term. Raycasts are off so that a label
// lying over a button leaves the click to the button's image.
engine::Text& Label(engine::Transform& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, const char* term,
                    float size, engine::TextAnchor align) {
  RectTransform& rt = Area(parent, name, anchorMin, anchorMax);
  engine::Text& text = rt.gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetAlignment(align);
  text.SetColor(Color::White());
  text.SetRaycastTarget(false);
  rt.gameObject().AddComponent<engine::LocalizedText>(term);
  return text;
}

// The image is both the visible back and the button's target graphic. The label fills it as a
// child, so a search through the button's children finds the text again.
engine::Button& TextButton(engine::Transform& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                           const char* term, Color colour) {
  RectTransform& rt = Area(parent, name, anchorMin, anchorMax);
  engine::UIImage& back = rt.gameObject().AddComponent<engine::UIImage>();
  back.SetColor(colour);
  engine::Button& button = rt.gameObject().AddComponent<engine::Button>();
  button.SetTargetGraphic(&back);
  Label(rt.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, term, 28.f, engine::TextAnchor::MiddleCenter);
  return button;
}

}  // namespace

void StartupScenes::AddLoadingPage() {
  RectTransform& root = Canvas("Loading", StartupScenes::kLoadingCanvasOrder);
  RectTransform& page = Area(root.transform(), "LoadingImage", {0.f, 0.f}, {1.f, 1.f});
  engine::UIImage& image = page.gameObject().AddComponent<engine::UIImage>();
  image.SetColor(Color{0.05f, 0.06f, 0.09f, 1.f});
  // This canvas sorts above the others built here (1000 against 100 and 0), so a full-screen image
  // that took raycasts would keep clicks from the menus below it.
  image.SetRaycastTarget(false);
  engine::UITransitionEffect& effect = page.gameObject().AddComponent<engine::UITransitionEffect>();
  effect.SetMode(engine::UITransitionEffect::Mode::Fade);
  effect.SetEffectFactor(0.f);
  Loading& loading = root.gameObject().AddComponent<Loading>();
  loading.LoadingImage = &image;
  loading.Effect = &effect;
}

// The run scene has a name and an index in the class but no builder here, so it is not registered
// by this call.
void StartupScenes::Register() {
  engine::SceneManager::Register(kConsentScene, kConsentIndex, &BuildConsentScene);
  engine::SceneManager::Register(kConfigScene, kConfigIndex, &BuildConfigScene);
  engine::SceneManager::Register(kMenuScene, kMenuIndex, &BuildMenuScene);
}

void StartupScenes::AddUpdateManager() { engine::GameObject::Create("UpdateManager").AddComponent<UpdateManager>(); }

void StartupScenes::AddInterfaceSounds() {
  engine::GameObject& object = engine::GameObject::Create("UISFX");
  // The audio source is on the object before UISFX joins it.
  object.AddComponent<engine::AudioSource>();
  GameSounds::Setup(object.AddComponent<UISFX>());
}

void StartupScenes::AddFrameRate() {
  RectTransform& root = Canvas("FrameRate", kFrameRateCanvasOrder);
  RectTransform& area = RectTransform::Create("Text", &root.transform());
  // Anchor and pivot are both the top left corner, so the position is measured from there: the box
  // spans 8 to 208 units across and 88 to 120 units down.
  area.SetAnchors({0.f, 1.f}, {0.f, 1.f});
  area.SetPivot({0.f, 1.f});
  area.SetSizeDelta({200.f, 32.f});
  // Below the lobby's currency bar (the top 7% of the screen), clear of its counters.
  area.SetAnchoredPosition({8.f, -88.f});
  engine::Text& text = area.gameObject().AddComponent<engine::Text>();
  text.SetFontSize(20.f);
  text.SetRaycastTarget(false);
  FrameRate& rate = root.gameObject().AddComponent<FrameRate>();
  rate.TextUI = &text;
  rate.textGradient.keys = {{0.f, Color::Red()}, {0.5f, Color::Yellow()}, {1.f, Color::Green()}};
}

void StartupScenes::BuildConsentScene(engine::Scene&) {
  RectTransform& root = Canvas("PrivacyCanvas", kMenuCanvasOrder);
  RectTransform& page = Area(root.transform(), "Page", {0.f, 0.f}, {1.f, 1.f});
  page.gameObject().AddComponent<engine::UIImage>().SetColor(Color{0.10f, 0.12f, 0.16f, 1.f});

  Label(page.transform(), "Title", {0.08f, 0.82f}, {0.92f, 0.92f}, "Txt_Privacy_Title", 40.f,
        engine::TextAnchor::MiddleCenter);
  Label(page.transform(), "Content", {0.08f, 0.36f}, {0.92f, 0.80f}, "Txt_Privacy_Content", 26.f,
        engine::TextAnchor::UpperLeft);
  // The fully transparent back makes this button look like a plain text link.
  engine::Button& link = TextButton(page.transform(), "Agreement", {0.2f, 0.26f}, {0.8f, 0.32f},
                                    "Txt_Privacy_Agreement", Color{0.f, 0.f, 0.f, 0.f});
  // Label colours its text white, so the link colour has to be set afterwards.
  link.gameObject().GetComponentInChildren<engine::Text>()->SetColor(Color{0.45f, 0.75f, 1.f, 1.f});
  engine::Button& disagree = TextButton(page.transform(), "Disagree", {0.08f, 0.1f}, {0.46f, 0.18f},
                                        "Txt_Privacy_Disagree", Color{0.35f, 0.36f, 0.40f, 1.f});
  engine::Button& agree = TextButton(page.transform(), "Agree", {0.54f, 0.1f}, {0.92f, 0.18f},
                                     "Txt_Privacy_Agree", Color{0.16f, 0.55f, 0.30f, 1.f});

  PrivacyScene& script = root.gameObject().AddComponent<PrivacyScene>();
  script.Page = &page.gameObject();
  link.onClick() += engine::Event<>::DelegateType::Bind<&PrivacyScene::AgreementURL>(&script);
  disagree.onClick() += engine::Event<>::DelegateType::Bind<&PrivacyScene::DisagreePrivacy>(&script);
  agree.onClick() += engine::Event<>::DelegateType::Bind<&PrivacyScene::AgreePrivacy>(&script);
}

// The switcher, the loading page and the menu manager are created before the hook runs, so an
// extension can rely on their objects. FirstScene comes last, when the extension's objects are in
// place.
void StartupScenes::BuildConfigScene(engine::Scene& scene) {
  AddUpdateManager();
  engine::GameObject::Create("SceneMgr").AddComponent<SceneMgr>();
  AddLoadingPage();
  Canvas("UIManagers", kMenuCanvasOrder).gameObject().AddComponent<UIManagers>();
  if (extendConfigScene) extendConfigScene(scene);
  engine::GameObject::Create("FirstScene").AddComponent<FirstScene>();
}

void StartupScenes::BuildMenuScene(engine::Scene& scene) {
  AddUpdateManager();
  AddInterfaceSounds();
  AddFrameRate();
  // Runs before InitGame is created, so what the extension adds is already in the scene by then.
  if (extendMenuScene) extendMenuScene(scene);
  engine::GameObject::Create("InitGame").AddComponent<InitGame>();
}
