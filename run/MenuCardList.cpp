/*
 * Shows the cards owned in the current run and the details of a tapped one. Setup finds the
 * template's nodes and builds the panel and the first list; Init rebuilds the list when the run
 * has changed since. A tap on a cell leads to ShowDetails.
 */
#include "run/MenuCardList.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateReaders.h"

namespace {

void ReadMenu(engine::GameObject& object, const nlohmann::json&, const engine::UITemplates::Resolve&) {
  object.AddComponent<MenuCardList>().MenuID = MenuId::MenuCardList;
}

}  // namespace

void MenuCardList::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("MenuCardList", &ReadMenu);
}

void MenuCardList::Setup() {
  UIMenuBase::Setup();
  // Panel doubles as the mark of a finished setup: with a node lacking it stays null, and
  // BuildList and ShowDetails do nothing.
  if (Panel) return;
  engine::Transform* props = transform().Find("Wrapper/Props");
  engine::Transform* weapons = transform().Find("Wrapper/Weapons");
  engine::Transform* details = transform().Find("Wrapper/Details");
  if (!props || !weapons || !details) {
    engine::log::Error("owned cards menu: its template lacks Wrapper/Props, Wrapper/Weapons or Wrapper/Details");
    return;
  }
  props_ = props;
  weapons_ = weapons;
  Panel = &ItemStatsPanel::Create(*details);
  BuildList();
}

void MenuCardList::BuildList() {
  if (!props_ || !weapons_ || !Panel) return;
  // The two item parents are destroyed separately from the list's host object.
  if (UICardList* old = List.get()) {
    if (old->PropItemParent) engine::Destroy(&old->PropItemParent->gameObject());
    if (old->WeaponItemParent) engine::Destroy(&old->WeaponItemParent->gameObject());
  }
  if (listHost_) engine::Destroy(listHost_.get());
  listHost_ = &engine::GameObject::Create("CardList", &transform());
  List = &UICardList::Create(listHost_->transform(), *props_, *weapons_);
  // The callback holds a Ref and tests it, so a tap after the menu is gone does nothing.
  engine::Ref<MenuCardList> self(this);
  List->OnItemClick = [self](UIItemBase& cell) {
    if (self) self->ShowDetails(cell);
  };
  // Remembered so that Init can tell whether this list belongs to the present run.
  run_ = GameManager::Instance();
  Panel->gameObject().SetActive(false);  // until a cell is tapped
}

void MenuCardList::Init() {
  UIMenuBase::Init();
  if (run_.get() != GameManager::Instance()) BuildList();
  PlayOpenAnimation();
}

void MenuCardList::ShowDetails(UIItemBase& cell) {
  const CardBase* card = cell.propertyBase();
  // A cell without a card leaves the panel as it was.
  if (!Panel || !card) return;
  Panel->gameObject().SetActive(true);
  Panel->SetData(card);
}
