/*
 * Puts the run's pending boxes and level upgrades on screen and hands the player's taps to a
 * PropChoice model. The model decides what comes next and reports it through its links, which call
 * Show, pause the run and refresh the player's stats. OpenChoices brings the menu up, while
 * LoadAhead may have loaded its template earlier. The static pending and unshown flags tie the two
 * together, so that one load is not started twice and a menu loaded ahead is first shown through
 * the main-thread queue. The tutorial dialog is loaded ahead with flags of its own.
 */
#include "run/MenuSelectProp.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "data/PropCard.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextWarmUp.h"
#include "engine/ui/UITemplates.h"
#include "framework/AudioManager.h"
#include "framework/MenuTemplateParts.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/TeachDialogType.h"
#include "framework/UIMenuTeachDialog.h"
#include "run/FirstPlayerController.h"
#include "run/GameManager.h"

namespace {

using json = nlohmann::json;

// A template load that has not arrived after this many frames is asked for again.
constexpr uint64_t kLoadPatienceFrames = 600;

void ReadMenu(engine::GameObject& object, const json&, const engine::UITemplates::Resolve&) {
  object.AddComponent<MenuSelectProp>().MenuID = MenuId::MenuSelectProp;
}

// Adds `click` to the object's Button; the menu is held through a Ref, so a tap after it is gone
// does nothing.
void Bind(engine::GameObject& object, MenuSelectProp& menu, const std::string& part, void (MenuSelectProp::*click)()) {
  engine::Button* button = object.GetComponent<engine::Button>();
  if (!button) {
    engine::log::Error("prop choice part {} (\"{}\") needs a Button before it", object.name(), part);
    return;
  }
  engine::Ref<MenuSelectProp> target(&menu);
  // One key per button kind, so that the delegates of different buttons stay apart.
  static const char keys[4] = {};
  // Any handler not named here gets the last key, which belongs to OnClickGetAll, so a fifth
  // handler needs a key of its own.
  const char* key = click == &MenuSelectProp::OnClickGetBox    ? &keys[0]
                    : click == &MenuSelectProp::OnClickSellBox ? &keys[1]
                    : click == &MenuSelectProp::OnClickRefresh ? &keys[2]
                                                               : &keys[3];
  button->onClick() += engine::Event<>::DelegateType::Lambda(
      &object, key, [target, click] { if (target) (target.get()->*click)(); }, &object);
}

void ReadPart(engine::GameObject& object, const json& j, const engine::UITemplates::Resolve&) {
  MenuSelectProp* menu = object.GetComponentInParent<MenuSelectProp>();
  const std::string part = menu_template::StringField(j, "part");
  if (!menu) {
    engine::log::Error("prop choice part {} (\"{}\") lies outside the menu", object.name(), part);
    return;
  }
  // "boxPanel" and "choice" need this panel on the object already; without it they fall through to
  // the error at the end. The "choice" panels are appended in the order they are read, and Show
  // fills them in that order.
  ItemStatsPanel* panel = object.GetComponent<ItemStatsPanel>();
  if (part == "box") menu->BoxItem = &object;
  else if (part == "level") menu->LevelItem = &object;
  else if (part == "boxPanel" && panel) menu->BoxItemPanel = panel;
  else if (part == "choice" && panel) menu->LevelItemPanel.emplace_back(panel);
  else if (part == "takeBox") Bind(object, *menu, part, &MenuSelectProp::OnClickGetBox);
  else if (part == "dropBox") Bind(object, *menu, part, &MenuSelectProp::OnClickSellBox);
  else if (part == "reroll") Bind(object, *menu, part, &MenuSelectProp::OnClickRefresh);
  else if (part == "takeAll") Bind(object, *menu, part, &MenuSelectProp::OnClickGetAll);
  else engine::log::Error("prop choice part {}: unknown part \"{}\", or it lacks its ItemStatsPanel", object.name(), part);
}

}  // namespace

void MenuSelectProp::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  ItemStatsPanel::RegisterTemplateReader();
  engine::UITemplates::RegisterComponent("MenuSelectProp", &ReadMenu);
  engine::UITemplates::RegisterComponent("MenuSelectPropPart", &ReadPart);
}

// Takes the first route that fits: a menu loaded ahead but never shown is queued, an existing one
// is added at once, a load ahead still under way is told to open on arrival, and otherwise the
// menu is loaded here.
void MenuSelectProp::OpenChoices() {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) {
    engine::log::Warn("prop choice: no menus to open the choice on; the levels and boxes wait");
    return;
  }
  if (MenuSelectProp* shown = Instance(); shown && aheadUnshown_) {
    // The first showing of a menu loaded ahead comes through the main-thread queue, when the load
    // of its template would have shown it: loading it ahead changes nothing of when it appears.
    aheadUnshown_ = false;
    // Counts the queued showing as a load under way, so LoadAhead starts nothing meanwhile.
    loadPending_ = true;
    loadAskedAt_ = engine::Time::frameCount();
    engine::MainThreadQueue::Post([] {
      loadPending_ = false;
      // Looked up again when the queue runs, since the menus or this menu may be gone by then.
      UIManagers* queuedMenus = UIManagers::Instance();
      if (MenuSelectProp* menu = Instance(); menu && queuedMenus) queuedMenus->AddOverlayMenu(menu);
    });
    return;
  }
  if (MenuSelectProp* shown = Instance()) {
    loadPending_ = false;
    // Already an overlay: its model keeps the choice on show (Init is not run again).
    menus->AddOverlayMenu(shown);
    return;
  }
  const uint64_t now = engine::Time::frameCount();
  // Leaves the opening to the load ahead while that is recent. Asked at frame 1000, a call at
  // frame 1599 still waits (599 < 600), and one at frame 1600 gives up and loads the menu itself.
  if (aheadPending_ && now - aheadAskedAt_ < kLoadPatienceFrames) {
    openWhenLoaded_ = true;
    return;
  }
  // With aheadPending_ cleared, a load ahead that arrives late returns from its callback without
  // opening anything.
  aheadPending_ = openWhenLoaded_ = false;
  if (loadPending_ && now - loadAskedAt_ < kLoadPatienceFrames) return;
  if (loadPending_) engine::log::Warn("prop choice: the menu asked for {} frames ago has not loaded; asked again", now - loadAskedAt_);
  // Set before the call: if the callback ran inside AddOverlayMenu, setting it afterwards would
  // leave it true with no load under way.
  loadPending_ = true;
  loadAskedAt_ = now;
  menus->AddOverlayMenu<MenuSelectProp>(MenuId::MenuSelectProp, [](MenuSelectProp*) { loadPending_ = false; });
}

// Loads the menu without showing it. The tutorial dialog is handled first and on its own terms,
// even when this menu exists already. Nothing is asked for when the menu is there or either kind
// of load is pending.
void MenuSelectProp::LoadAhead() {
  UIManagers* menus = UIManagers::Instance();
  if (menus) LoadTutorialAhead(*menus);
  if (!menus || Instance() || loadPending_ || aheadPending_) return;
  aheadPending_ = true;
  openWhenLoaded_ = false;
  aheadAskedAt_ = engine::Time::frameCount();
  menus->GetMenu<MenuSelectProp>(MenuId::MenuSelectProp, [](MenuSelectProp* menu) {
    if (!aheadPending_) return;  // a choice gave up waiting and loaded its own
    aheadPending_ = false;
    aheadUnshown_ = true;
    engine::WarmUpTexts(menu->gameObject());
    // Runs last because OpenChoices needs aheadUnshown_ set to take the queued route. The exchange
    // clears the request before the call, so it is served once.
    if (std::exchange(openWhenLoaded_, false)) OpenChoices();
  });
}

// Returns the model of the current run service. It is kept as long as the service stays the same,
// so showing the menu again continues the same choice; another service gets a new model, and
// without a service the old one is dropped.
PropChoice* MenuSelectProp::EnsureChoice() {
  MainService* service = MainService::Instance();
  if (!service) {
    choice_.reset();
    service_ = nullptr;
    return nullptr;
  }
  if (choice_ && service_.get() == service) return choice_.get();
  service_ = service;
  choice_ = std::make_unique<PropChoice>(service->BoxItems, service->UpgradesToProcess);
  engine::Ref<MenuSelectProp> self(this);
  PropChoice::Links& l = choice_->links;
  l.shown = [self](PropChoice::View view) {
    if (self) self->Show(view);
  };
  // The links look up the run controller, service and audio at each call instead of keeping them,
  // so one that is missing or replaced is handled at that moment.
  l.pause = [](bool pause) {
    if (GameManager* manager = GameManager::Instance()) manager->GamePause(pause);
    else engine::log::Warn("prop choice: no run controller to {} the run", pause ? "pause" : "resume");
  };
  l.updatePlayerStats = [] {
    if (MainService* s = MainService::Instance(); s && s->Player) s->Player->UpdatePlayerStats();
  };
  l.playBuySound = [] {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBuyOnShot(1.f);
  };
  l.reportStatMissions = [] {
    if (GameManager::links().reportStatMissions) GameManager::links().reportStatMissions();
  };
  return choice_.get();
}

void MenuSelectProp::Setup() { UIMenuBase::Setup(); }

void MenuSelectProp::Init() {
  UIMenuBase::Init();
  // Being shown ends the wait for a load, whichever way the menu was brought up.
  loadPending_ = false;
  PropChoice* choice = EnsureChoice();
  if (!choice) {
    engine::log::Error("prop choice: no run service; the menu closes");
    UIResponse_Close();
    return;
  }
  if (choice->IsOpen()) {
    Show(choice->view());  // shown again (after the tutorial): the same choice
    return;
  }
  // False closes the menu again. After a success there is no call to Show here, since the model
  // reports its view through the `shown` link.
  if (!choice->Open()) {
    UIResponse_Close();
    return;
  }
  // Comes after the early returns, so a menu that closes at once does not use up the tutorial.
  ShowTutorialOnce();
}

void MenuSelectProp::ShowTutorialOnce() {
  if (SaveManager::TeachProp.Get()) return;
  // Set before the dialog opens, because the tutorial brings this menu back and Init must not
  // start it again.
  SaveManager::TeachProp.Set(true);
  UIManagers* menus = UIManagers::Instance();
  if (!menus) return;
  // The queued route applies only while the dialog registered under this id is still the one
  // loaded ahead; otherwise it is shown directly.
  if (teachAheadUnshown_ && teachAhead_ && menus->GetMenu<UIMenuTeachDialog>(MenuId::MenuDialog) == teachAhead_.get()) {
    // The first showing of the dialog loaded ahead comes through the main-thread queue, when the
    // load of its template would have shown it.
    teachAheadUnshown_ = false;
    engine::MainThreadQueue::Post([] {
      if (UIManagers* m = UIManagers::Instance()) ShowTutorial(*m);
    });
    return;
  }
  ShowTutorial(*menus);
}

void MenuSelectProp::ShowTutorial(UIManagers& menus) {
  // The callback adds this menu as an overlay again; Init then finds the choice open and shows the
  // same view. It captures nothing, so it does not depend on the menu object that started the
  // tutorial.
  menus.ShowTeach(TeachDialogType::Prop, 0, [] {
    if (UIManagers* m = UIManagers::Instance()) m->AddOverlayMenu<MenuSelectProp>(MenuId::MenuSelectProp);
  });
}

// Does nothing once the tutorial has been seen, or while a dialog is loading or waiting for its
// first showing.
void MenuSelectProp::LoadTutorialAhead(UIManagers& menus) {
  if (SaveManager::TeachProp.Get() || teachAheadPending_ || teachAheadUnshown_) return;
  // One already loaded shows at once, as it did.
  if (menus.GetMenu<UIMenuTeachDialog>(MenuId::MenuDialog)) return;
  teachAheadPending_ = true;
  menus.GetMenu<UIMenuTeachDialog>(MenuId::MenuDialog, [](UIMenuTeachDialog* dialog) {
    teachAheadPending_ = false;
    teachAhead_ = dialog;
    // Tells ShowTutorialOnce to send the first showing through the queue.
    teachAheadUnshown_ = true;
    engine::WarmUpTexts(dialog->gameObject());
  });
}

// Called for each view the model reports, and by Init for a choice already open. The box and level
// parts are never on together, and Closed ends the menu.
void MenuSelectProp::Show(PropChoice::View view) {
  if (view == PropChoice::View::Closed) {
    UIResponse_Close();
    return;
  }
  PlayOpenAnimation();
  if (BoxItem) BoxItem->SetActive(view == PropChoice::View::Box);
  if (LevelItem) LevelItem->SetActive(view == PropChoice::View::Level);
  PropChoice* choice = Choice();
  if (!choice) return;
  if (view == PropChoice::View::Box) {
    if (BoxItemPanel) BoxItemPanel->UpdatePanelInfor(choice->CurrentBox(), true);
    return;
  }
  // Panels are hidden first because a choice may offer fewer cards than the last. With four panels
  // and three choices, panels 0 to 2 are shown and the fourth stays hidden; choices beyond the
  // last panel are not shown, only logged.
  for (const engine::Ref<ItemStatsPanel>& panel : LevelItemPanel)
    if (panel) panel->gameObject().SetActive(false);
  const std::vector<ShopItem>& choices = choice->Choices();
  engine::Ref<MenuSelectProp> self(this);
  for (size_t i = 0; i < choices.size() && i < LevelItemPanel.size(); ++i) {
    ItemStatsPanel* panel = LevelItemPanel[i].get();
    if (!panel) continue;
    panel->gameObject().SetActive(true);
    // Panels report the tapped card rather than a position; OnChoiceClicked turns it back into an
    // index.
    panel->SetClickAction([self](const CardBase* card) {
      if (self) self->OnChoiceClicked(card);
    });
    panel->UpdatePanelInfor(choices[i].Card, false);
  }
  if (choices.size() > LevelItemPanel.size())
    engine::log::Warn("prop choice: {} choices, {} panels", choices.size(), LevelItemPanel.size());
}

// Like the other buttons, this changes nothing on the page itself: a new view arrives through the
// `shown` link. Without a model the tap does nothing.
void MenuSelectProp::OnClickGetBox() {
  if (PropChoice* choice = Choice()) choice->TakeBox();
}

void MenuSelectProp::OnClickSellBox() {
  if (PropChoice* choice = Choice()) choice->DropBox();
}

// Compares cards by address against the model's current list, and the first match wins.
void MenuSelectProp::OnChoiceClicked(const CardBase* card) {
  PropChoice* choice = Choice();
  if (!choice) return;
  const std::vector<ShopItem>& choices = choice->Choices();
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].Card == card) {
      choice->Choose(i);
      // Leaves at once, since choosing may change the list the loop is reading.
      return;
    }
  // Reached when the list no longer holds the card the panel was showing; nothing is chosen.
  engine::log::Warn("prop choice: the clicked card is not among the choices");
}

void MenuSelectProp::OnClickRefresh() {
  if (PropChoice* choice = Choice()) choice->RequestReroll();
}

void MenuSelectProp::OnClickGetAll() {
  if (PropChoice* choice = Choice()) choice->RequestTakeAll();
}
