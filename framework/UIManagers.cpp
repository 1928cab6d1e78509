/*
 * Loads menus on request, keeps one registered instance per identifier and moves them on and off a
 * stack and an overlay list. A request goes from Registered or LoadMenu through PrepareInstance to
 * PushMenu or AddOverlayMenu, which activate the menu before its Init, and only then runs the
 * caller's completion. The toast requests share busy_, which is set before the load and has to be
 * cleared on success and on failure alike. The gold offer and the tutorial pages are chains of
 * callbacks built on these requests.
 */
#include "framework/UIManagers.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/GameUtils.h"
#include "framework/UIMenuAdTips.h"
#include "framework/UIMenuToast.h"
#include "framework/UIMenuTeachDialog.h"

namespace {

template <typename List>
bool Holds(const List& list, const UIMenuBase* menu) {
  // A reference to a destroyed menu reads as null, so without the null check a null argument would
  // match such an entry.
  return menu && std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == menu; });
}

int StoredBuyGoldsLevel() {
  const auto& get = UIManagers::links().getBuyGoldsLevel;
  return get ? get() : 0;
}

}  // namespace

UIManagers::Links& UIManagers::links() {
  static Links l;
  return l;
}

bool UIManagers::ShowAd(int kind, Action completed, Action failed, Action shown) {
  const auto& show = links().showAd;
  return show && show(kind, std::move(completed), std::move(failed), std::move(shown));
}

void UIManagers::Awake() {
  // Returning here keeps the duplicate from replacing instance_ and from registering anything
  // while its object waits to be destroyed.
  if (instance_ && instance_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  UIMenuToast::RegisterTemplateReaders();
  UIMenuAdTips::RegisterTemplateReaders();
}

void UIManagers::Start() {
  if (!subscribed_) {
    EventCenter::AddListener<MetaEventArg>(MetaEventType::BannerChange,
                                           EventCallback<MetaEventArg>::Bind<&UIManagers::OnBannerChangeEvent>(this));
    subscribed_ = true;
  }
  if (initialMenu != MenuId::None)
    if (UIMenuBase* menu = Registered(initialMenu)) PushMenu(menu, true);
}

void UIManagers::OnDestroy() {
  // A manager that never reached Start, such as a duplicate, has no listener to remove.
  if (!subscribed_) return;
  subscribed_ = false;
  try {
    EventCenter::RemoveListener<MetaEventArg>(MetaEventType::BannerChange,
                                              EventCallback<MetaEventArg>::Bind<&UIManagers::OnBannerChangeEvent>(this));
  } catch (const EventCenterError& e) {
    engine::log::Warn("menu manager: {}", e.what());
  }
}

// Frame 0 doubles as the mark for no press, hence the first test.
bool UIManagers::tookEscapeThisFrame() const { return escapeFrame_ != 0 && escapeFrame_ == engine::Time::frameCount(); }

void UIManagers::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape))
    if (UIMenuBase* current = GetCurrentMenu(); current && current->dismissible) {
      // The frame is noted before the close, so code run by the closing menu already sees the
      // press as taken.
      escapeFrame_ = engine::Time::frameCount();
      current->UIResponse_Close();
    }
  autoAdTimer_ += engine::Time::deltaTime();
  if (autoAdTimer_ <= kAutoAdSeconds) return;
  // The timer restarts whether or not an ad appears, so a refused ad is asked for again only after
  // another full interval.
  autoAdTimer_ = 0.f;
  const auto& kind = links().autoAdKind;
  ShowAd(kind ? kind() : 0, nullptr, nullptr, nullptr);
}

// --- loading ---

UIMenuBase* UIManagers::Registered(MenuId id) const {
  const auto it = loaded_.find(id);
  return it == loaded_.end() ? nullptr : it->second.get();
}

// Starts the load and returns the file's handle at once; the callback later instantiates the menu,
// hands it the handle and runs the completion. The handle is not valid when the template is built
// in code.
AddressableHandle UIManagers::LoadMenu(MenuId id, std::function<void(UIMenuBase*)> done) {
  const std::string address = std::string(MenuIdName(id)) + ".prefab";
  // A template read from a file is loaded through the addressable loader, so that the menu can
  // release it; one built in code has no file and no handle.
  const std::string file = engine::UITemplates::AssetPathOf(address);
  const AddressableHandle handle =
      !file.empty() && engine::Assets::Exists(file) ? GameUtils::LoadAddressable(file) : AddressableHandle();
  // The callback may run after the manager is gone; the reference then reads as null, where a
  // plain this would dangle.
  engine::Ref<UIManagers> self(this);
  engine::UITemplates::LoadAsync(address, [self, id, address, handle, done = std::move(done)](const engine::Prefab* prefab) {
    if (!self) return;
    if (!prefab) {
      engine::log::Warn("menu template {} could not be loaded", address);
      if (handle.valid()) GameUtils::ReleaseHandle(handle);
      // A toast request may have set busy_ before this load. Its completion will not run now, so
      // without this reset every later toast would be dropped.
      self->busy_ = false;
      return;
    }
    UIMenuBase* menu = self->InstantiateMenu(id, *prefab);
    if (!menu) {
      engine::log::Error("menu template {} holds no menu", address);
      if (handle.valid()) GameUtils::ReleaseHandle(handle);
      self->busy_ = false;
      return;
    }
    // From here on the menu holds the handle, which it receives before the completion can show it.
    menu->Load(handle);
    done(menu);
  });
  return handle;
}

UIMenuBase* UIManagers::InstantiateMenu(MenuId id, const engine::Prefab& prefab) {
  return PrepareInstance(id, engine::Instantiate(prefab, &transform()));
}

// Registers the instance under the identifier its menu component carries, even if another was
// asked for. Only the first instance of an identifier is registered, set up and hidden; a further
// one is returned without Setup, which CreateToast therefore calls on its copy.
UIMenuBase* UIManagers::PrepareInstance(MenuId id, engine::GameObject& object) {
  UIMenuBase* menu = object.GetComponentInChildren<UIMenuBase>(true);
  if (!menu) {
    engine::Destroy(&object);
    return nullptr;
  }
  if (menu->MenuID != id)
    engine::log::Warn("menu template {} carries the menu {}", MenuIdName(id), MenuIdName(menu->MenuID));
  Stretch(object);
  if (!Registered(menu->MenuID)) {
    loaded_[menu->MenuID] = menu;
    if (menu->dismissible) AddDismissArea(*menu);
    menu->Setup();
    object.SetActive(false);
  }
  return menu;
}

void UIManagers::Stretch(engine::GameObject& object) const {
  engine::Transform& t = object.transform();
  t.SetLocalRotation(0.f);
  t.SetLocalScale({1.f, 1.f});
  t.SetZ(0.f);
  engine::RectTransform& rect = engine::RectTransform::Of(object);
  // A menu created while a banner shows takes the inset here, since it was not in loaded_ when the
  // banner event came.
  if (banner_) rect.Stretch(BannerBottom, BannerTop);
  else rect.Stretch();
}

void UIManagers::AddDismissArea(UIMenuBase& menu) {
  // Behind everything else of the menu, so the wrapper keeps its own taps.
  auto& area = engine::RectTransform::Create("Dismiss", &menu.transform());
  area.Stretch();
  area.transform().SetAsFirstSibling();
  area.gameObject().AddComponent<engine::UIImage>().SetColor({0.f, 0.f, 0.f, 0.5f});
  area.gameObject().AddComponent<engine::Button>().onClick() +=
      engine::Event<>::DelegateType::Bind<&UIMenuBase::UIResponse_Close>(&menu);
}

// The menu component may sit deeper in its template, so this climbs to the direct child of the
// manager. A menu that does not hang under a parent is its own root.
engine::GameObject& UIManagers::InstanceRoot(const UIMenuBase& menu) const {
  engine::Transform* t = &menu.transform();
  while (t->parent() && t->parent() != &transform()) t = t->parent();
  return t->parent() ? t->gameObject() : menu.gameObject();
}

void UIManagers::Show(UIMenuBase& menu, bool shown) const {
  InstanceRoot(menu).SetActive(shown);
  // The menu's own object can be inactive inside an active root, so both are switched on; hiding
  // needs the root alone.
  if (shown) menu.gameObject().SetActive(true);
}

void UIManagers::LogWrongClass(const UIMenuBase* menu) {
  // As with a failed load, the completion is skipped, so a toast request waiting on it must be
  // released here.
  busy_ = false;
  engine::log::Error("menu {} is not of the class asked for", MenuIdName(menu->MenuID));
}

// --- the stack and the overlays ---

void UIManagers::PushMenu(UIMenuBase* menu, bool hidePrevious) {
  if (!menu) return;
  if (!stack_.empty())
    if (UIMenuBase* top = stack_.back().get()) {
      top->Suspend();
      if (hidePrevious) Show(*top, false);
    }
  Show(*menu, true);
  stack_.emplace_back(menu);
  // Init comes last, so it finds the menu active and GetTopMenu already returning it.
  menu->Init();
}

void UIManagers::PopMenu(bool resumeNext) {
  if (stack_.empty()) {
    engine::log::Info("No menus in the stack to pop!");
    return;
  }
  UIMenuBase* top = stack_.back().get();
  // A destroyed menu leaves a null entry. Dropping it uses up this call, and the menu below is not
  // resumed.
  if (!top) {
    stack_.pop_back();
    return;
  }
  // Cleanup runs while the menu is still active and on the stack; below, the next menu is made
  // visible before its Resume.
  top->Cleanup();
  Show(*top, false);
  stack_.pop_back();
  if (resumeNext && !stack_.empty())
    if (UIMenuBase* next = stack_.back().get()) {
      Show(*next, true);
      next->Resume();
    }
}

void UIManagers::PopAllMenus() {
  while (!stack_.empty()) PopMenu(false);
}

void UIManagers::RemoveMenu(UIMenuBase* menu, bool resume) {
  if (!menu) return;
  // The search starts at the top, so a menu that was pushed twice loses its uppermost entry.
  const auto it = std::find_if(stack_.rbegin(), stack_.rend(), [&](const auto& r) { return r.get() == menu; });
  if (it == stack_.rend()) return;
  if (it == stack_.rbegin()) {
    PopMenu(resume);
    return;
  }
  menu->Cleanup();
  Show(*menu, false);
  // A reverse iterator's base() lies one element further on, which next() offsets. With A, B, C
  // and B found, next(it) refers to A and its base() to B, the entry to erase.
  stack_.erase(std::next(it).base());
}

void UIManagers::AddOverlayMenu(UIMenuBase* menu) {
  // A menu that is an overlay already keeps its place and gets no second Init.
  if (!menu || Holds(overlays_, menu)) return;
  // The former last overlay is suspended but stays visible, unlike a menu hidden by a push.
  if (!overlays_.empty())
    if (UIMenuBase* last = overlays_.back().get()) last->Suspend();
  Show(*menu, true);
  overlays_.emplace_back(menu);
  menu->Init();
}

void UIManagers::RemoveOverlayMenu(UIMenuBase* menu, bool resume) {
  if (!menu || !Holds(overlays_, menu)) return;
  menu->Cleanup();
  Show(*menu, false);
  std::erase_if(overlays_, [&](const auto& r) { return r.get() == menu; });
  // The current menu is looked up after the erase: the last remaining overlay, or the top of the
  // stack when none is left.
  if (resume)
    if (UIMenuBase* current = GetCurrentMenu()) current->Resume();
}

void UIManagers::RemoveAllOverlayMenu(bool resume) {
  // With resume set, each overlay uncovered is resumed first and then removed by the next pass.
  while (!overlays_.empty()) {
    UIMenuBase* last = overlays_.back().get();
    if (!last) overlays_.pop_back();
    else RemoveOverlayMenu(last, resume);
  }
}

UIMenuBase* UIManagers::GetCurrentMenu() const {
  if (!overlays_.empty())
    if (UIMenuBase* last = overlays_.back().get()) return last;
  if (!stack_.empty()) return stack_.back().get();
  return nullptr;
}

UIMenuBase* UIManagers::GetTopMenu() const { return stack_.empty() ? nullptr : stack_.back().get(); }

bool UIManagers::IsOverlayMenu(const UIMenuBase* menu) const { return Holds(overlays_, menu); }
bool UIManagers::IsMenu(const UIMenuBase* menu) const { return Holds(stack_, menu); }

void UIManagers::DestroyAllUI() {
  // Each menu unloads while its object still exists, and loaded_ is cleared only after the loop
  // that walks it.
  for (auto& [id, menu] : loaded_) {
    if (!menu) continue;
    menu->UnLoad();
    engine::Destroy(&InstanceRoot(*menu));
  }
  loaded_.clear();
}

// --- banner ---

void UIManagers::OnBannerChangeEvent(const MetaEventArg& argument) {
  if (const bool* shown = std::get_if<bool>(&argument)) OnBannerChange(*shown);
  else engine::log::Warn("BannerChange without a bool; menus left where they are");
}

void UIManagers::OnBannerChange(bool shown) {
  // Stored before the loop because Stretch reads it, and kept for menus created later.
  banner_ = shown;
  for (auto& [id, menu] : loaded_)
    if (menu) Stretch(InstanceRoot(*menu));
}

// --- toasts ---

void UIManagers::ShowToast(ToastKind kind, std::string text, float seconds, Action ok, Action cancel, Action close) {
  if (busy_) return;
  // Stays set until the completion has run. For a menu already loaded that is before this call
  // returns; otherwise it is in a later frame, and requests in between are dropped.
  busy_ = true;
  AddOverlayMenu<UIMenuToast>(MenuId::MenuToast, [this, kind, text = std::move(text), seconds, ok = std::move(ok),
                                                  cancel = std::move(cancel), close = std::move(close)](UIMenuToast* toast) {
    toast->ShowToast(kind, false, text, seconds, ok, cancel, close);
    busy_ = false;
  });
}

void UIManagers::CreateToast(ToastKind kind, std::string text, float seconds, Action ok, Action cancel, Action close) {
  if (busy_) return;
  busy_ = true;
  GetMenu<UIMenuToast>(MenuId::MenuToast, [this, kind, text = std::move(text), seconds, ok = std::move(ok),
                                           cancel = std::move(cancel), close = std::move(close)](UIMenuToast* toast) {
    // The copy is made from the registered instance and put under the manager, where Stretch
    // applies the same layout.
    engine::GameObject& copyObject = engine::Instantiate(InstanceRoot(*toast), &transform());
    auto* copy = dynamic_cast<UIMenuToast*>(PrepareInstance(MenuId::MenuToast, copyObject));
    // Cleared before the check, so a failed copy does not block later requests.
    busy_ = false;
    if (!copy) {
      engine::log::Error("toast copy holds no toast menu");
      return;
    }
    // PrepareInstance leaves these steps out for an identifier that is already registered.
    copy->Setup();
    copyObject.SetActive(true);
    copy->gameObject().SetActive(true);
    copy->Init();
    copy->ShowToast(kind, true, text, seconds, ok, cancel, close);
  });
}

void UIManagers::ShowAdToast(AdTipsKind kind, std::vector<std::string> texts, Action ok, Action cancel) {
  if (busy_) return;
  busy_ = true;
  AddOverlayMenu<UIMenuAdTips>(MenuId::MenuAdTips, [this, kind, texts = std::move(texts), ok = std::move(ok),
                                                    cancel = std::move(cancel)](UIMenuAdTips* tips) {
    tips->ShowToast(kind, false, texts, ok, cancel);
    busy_ = false;
  });
}

// --- the gold offer ---

int UIManagers::GetCurBuyGold(int level) {
  if (level == 0) level = StoredBuyGoldsLevel();
  // Tested after the stored level was read, so a negative stored value is caught as well as a
  // negative argument.
  if (level < 0) {
    engine::log::Warn("gold offer level {} is below 0; level 0 is used", level);
    level = 0;
  }
  const int tableSize = static_cast<int>(BuyGoldTable.size());
  if (level < tableSize) return BuyGoldTable[static_cast<size_t>(level)];
  // Level 30 with 28 entries: the last entry, 635 at level 27, plus 3 * 49 gives 782.
  return BuyGoldTable.back() + (level - (tableSize - 1)) * kBuyGoldStepPastTable;
}

void UIManagers::ShowGoldNotEnough(int priceNeeded, Action ok, Action cancel) {
  int offer = GetCurBuyGold(0);
  bool raiseLevel = false;
  // Integer division rounds down: for an offer of 30, 30 * 33 / 100 is 9, so a price of 9 already
  // moves the offer to the next level, 32.
  if (priceNeeded >= offer * 33 / 100) {
    raiseLevel = true;
    offer = GetCurBuyGold(StoredBuyGoldsLevel() + 1);
  }
  Action watch = [raiseLevel, offer, ok = std::move(ok)] {
    // Runs on OK and only starts the ad; gold and level change in the completed callback, so an ad
    // that fails gives nothing.
    ShowAd(kRewardedAd, [raiseLevel, offer, ok] { GoldOfferAccepted(raiseLevel, offer, ok); }, nullptr, nullptr);
  };
  Action declined = [cancel = std::move(cancel)] {
    if (cancel) cancel();
  };
  std::string amount = "x";
  amount += std::to_string(offer);
  ShowAdToast(AdTipsKind::Gold, {std::move(amount)}, std::move(watch), std::move(declined));
}

// Static, because the manager may be gone when the ad completes: level, gold and ok are handled
// before Instance is consulted. The amount is the one captured when the offer was shown, so the
// player gets what the panel promised even though the level has just risen.
void UIManagers::GoldOfferAccepted(bool raiseLevel, int offer, const Action& ok) {
  Links& l = links();
  if (raiseLevel) {
    if (l.setBuyGoldsLevel) l.setBuyGoldsLevel(StoredBuyGoldsLevel() + 1);
    else engine::log::Error("gold offer: no link to the stored level; it stays");
  }
  if (l.updateGolds) l.updateGolds(offer);
  else engine::log::Error("gold offer: no link to the currencies; {} gold not added", offer);
  if (ok) ok();
  UIManagers* self = Instance();
  if (!self) return;
  // The routine is started only on an active manager; the gold has been handled by then in either
  // case.
  if (self->isActiveAndEnabled()) self->StartRoutine(self->ShowGoldObtainedToast(offer));
  // Closes the tips without running their cancel action, since the offer was accepted.
  if (UIMenuAdTips* tips = self->GetMenu<UIMenuAdTips>(MenuId::MenuAdTips)) tips->SetCloseUI();
}

engine::Routine UIManagers::ShowGoldObtainedToast(int offer) {
  // The frame's wait lets the tips panel begin closing before the toast is created.
  co_await engine::NextFrame{};
  CreateToast(ToastKind::Tips4, GameUtils::Localize(kGoldObtainedText, offer), 3.f);
}

// --- the tutorial dialog ---

void UIManagers::ShowTeach(TeachDialogType kind, int icon, Action finished) {
  // Replaces the whole state, so the page count restarts at 0 and the finished action of a chain
  // still showing is dropped without being run.
  teach_ = {kind, 0, icon, std::move(finished)};
  OpenTeachPage();
}

// The pages' closures hold no more than the manager, so that a page opened in the fight makes no
// heap call; the chain's state is the manager's.
void UIManagers::OpenTeachPage() {
  AddOverlayMenu<UIMenuTeachDialog>(MenuId::MenuDialog, [this](UIMenuTeachDialog* dialog) {
    // The double modulo keeps the icon at 0 or 1 for negative values too: -1 gives -1, then 1,
    // then 1.
    dialog->ShowUI(teach_.kind, teach_.page, ((teach_.icon % 2) + 2) % 2, [] {
      if (UIManagers* menus = Instance()) menus->TeachPageClosed();
    });
  });
}

void UIManagers::TeachPageClosed() {
  const UIMenuTeachDialog* dialog = GetMenu<UIMenuTeachDialog>(MenuId::MenuDialog);
  const int pages = dialog ? dialog->GetPageCount(teach_.kind) : 0;
  // With 3 pages, closing pages 0 and 1 opens the next one and closing page 2 ends the chain. A
  // dialog that is gone counts as 0 pages and ends it as well.
  if (teach_.page < pages - 1) {
    ++teach_.page;
    ++teach_.icon;
    OpenTeachPage();
  } else if (teach_.finished) {
    // Taken out before the call, so it runs once and may itself start a new chain through
    // ShowTeach without that chain's state being cleared afterwards.
    const Action finished = std::exchange(teach_.finished, nullptr);
    finished();
  }
}
