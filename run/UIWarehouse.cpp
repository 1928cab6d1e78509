/*
 * Builds the in-run shop and level-up panel in code, passes clicks to an NpcShop model and draws
 * whatever that model reports. Button handlers follow one path: refresh the pointer to the pending
 * level-ups, run the model action, show a tip if it was refused, then call Redraw. Redraw compares
 * the model's revision with the last one drawn, so calling it every frame costs almost nothing
 * while nothing changes. Build must have run before any drawing, and the slot and price texts are
 * composed in one shared string buffer, label_.
 */
#include "run/UIWarehouse.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "combat/arena/NPCManager.h"
#include "combat/units/PlayerRunData.h"
#include "data/CardBase.h"
#include "data/ItemService.h"
#include "data/TierItemPool.h"
#include "data/LevelUpCard.h"
#include "data/UITexts.h"
#include "framework/GameUtils.h"
#include "data/WeaponCard.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextWarmUp.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateReaders.h"
#include "run/ItemStatsPanel.h"
#include "run/MainService.h"
#include "run/UIArea.h"
#include "run/UIWeaponList.h"
#include "run/UIBackPack.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr Color kPanel{0.12f, 0.12f, 0.16f, 1.f};
constexpr Color kEmptySlot{0.25f, 0.25f, 0.28f, 1.f};
constexpr Color kBoughtSlot{0.40f, 0.40f, 0.40f, 0.4f};
constexpr Color kLockBand{0.95f, 0.80f, 0.20f, 1.f};
constexpr Color kShort{1.f, 0.25f, 0.25f, 1.f};
constexpr float kTipSeconds = 2.f;

// Passing no key leaves the text without a LocalizedText, which is right for labels that are
// composed at run time, such as prices and slot names.
engine::Text& TextIn(RectTransform& parent, float size, const char* key = nullptr) {
  RectTransform& rt = ui::Area(parent.transform(), "Text", {0.f, 0.f}, {1.f, 1.f});
  auto& text = rt.gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(Color::White());
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  // The text covers its whole parent, so it must not take hits itself; the touch belongs to the
  // button area underneath.
  text.SetRaycastTarget(false);
  if (key) rt.gameObject().AddComponent<engine::LocalizedText>(key);
  return text;
}

engine::UIImage& Fill(RectTransform& rt, Color colour, bool takesHits) {
  auto& image = rt.gameObject().AddComponent<engine::UIImage>();
  image.SetColor(colour);
  image.SetRaycastTarget(takesHits);
  return image;
}

// A button over the anchors' area, with a label (a text key, or none for a text set later).
engine::Button& ButtonIn(RectTransform& parent, const char* name, Vec2 min, Vec2 max, Color colour,
                         const char* key, engine::Text** label = nullptr) {
  RectTransform& rt = ui::Area(parent.transform(), name, min, max);
  // The filled image is what takes the touch for the button, since the label laid over it is set
  // not to.
  Fill(rt, colour, true);
  engine::Text& text = TextIn(rt, 28.f, key);
  if (label) *label = &text;
  return rt.gameObject().AddComponent<engine::Button>();
}

// The handler is a template argument, so each button gets its own delegate type and only the panel
// pointer has to be stored.
template <void (UIWarehouse::*Click)()>
void Bind(engine::Button& button, UIWarehouse* panel) {
  button.onClick().Add(engine::Delegate<>::Bind<Click>(panel));
}

// The format with its "{0}" replaced by the number, written into `out` (its room is kept, so a
// redraw in the fight makes no new string).
void AppendNumber(std::string& out, int value) {
  // Sixteen characters hold any 32-bit int, whose longest form "-2147483648" takes eleven. No
  // terminator is written; the end pointer from to_chars bounds the append.
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  if (ec == std::errc()) out.append(digits, end);
}

// Only the first "{0}" is replaced: "Reroll ({0})" with 10 gives "Reroll (10)". A format without
// the placeholder is copied unchanged and the number is dropped. The format must not view into
// out, which is cleared before the format is read.
void FormatInto(std::string& out, std::string_view format, int value) {
  out.clear();
  const size_t at = format.find("{0}");
  if (at == std::string_view::npos) {
    out.append(format);
    return;
  }
  out.append(format.substr(0, at));
  AppendNumber(out, value);
  out.append(format.substr(at + 3));
}

// A card's name in the current language, or its key when it has none (as GameUtils::Localize).
std::string_view LocalizedName(std::string_view key) {
  const std::string* text = engine::Localization::Main().Find(key);
  return text && !text->empty() ? std::string_view(*text) : key;
}

// The backpack shop's tier colours, so that a weapon looks the same in both shops.
Color TierColour(const CardBase& card) {
  // The clamp keeps the index within the four colours: level 0 takes the first one, level 3 the
  // third, and level 6 the last.
  return UIBackPack::kTierColours[std::clamp(card.Level(), 1, 4) - 1];
}

// An unknown source becomes None. DrawCard then shows the description with no action button except
// the close button.
NpcShop::Context ContextOf(std::string_view source) {
  if (source == "Shop") return NpcShop::Context::Shop;
  if (source == "Upgrade") return NpcShop::Context::Upgrade;
  if (source == "Box") return NpcShop::Context::Box;
  if (source == "Weapon") return NpcShop::Context::Weapon;
  return NpcShop::Context::None;
}

// The template's JSON is not read here: adding the component is enough, because the panel's
// content is created by Build.
void ReadMenu(engine::GameObject& object, const nlohmann::json&, const engine::UITemplates::Resolve&) {
  object.AddComponent<UIWarehouse>().MenuID = MenuId::UIWarehouse;
}

// The weapons' levels a slot label may start with.
constexpr int kLabelLevels = 6;
constexpr std::string_view kWeaponLevelMarks[] = {"Lv1", "Lv2", "Lv3", "Lv4", "Lv5", "Lv6"};

}  // namespace

void UIWarehouse::RegisterTemplateReaders() {
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("UIWarehouse", &ReadMenu);
}

void UIWarehouse::Awake() {
  UIMenuBase::Awake();
  Build();
}

// The pending level-ups are the run service's list; it is looked up again before each action, so
// that a panel outliving its run never reads a list that is gone.
void UIWarehouse::SyncPending() {
  // Without a run service the model gets a null list. Every entry point that may use the pending
  // level-ups calls this first, so a new one should do the same.
  MainService* service = MainService::Instance();
  model_.SetPendingLevelUps(service ? &service->UpgradesToProcess : nullptr);
}

void UIWarehouse::Build() {
  if (built_) return;
  // Set before the work starts because the Redraw at the end of Build returns at once while this
  // is false.
  built_ = true;
  // The slots and panels are placed by anchors, which need a RectTransform. When the panel's own
  // transform is a plain one, a full-size child area becomes the root instead.
  auto* root = dynamic_cast<RectTransform*>(&transform());
  if (!root) {
    root = &ui::Area(transform(), "Panel", {0.f, 0.f}, {1.f, 1.f});
  }
  // The goods: four slots along the bottom, the reroll button above them.
  goods_ = &ui::Area(root->transform(), "Items", {0.03f, 0.03f}, {0.97f, 0.25f});
  Fill(*goods_, kPanel, false);
  for (int i = 0; i < kSlots; ++i) {
    // Each slot is 0.225 wide with a gap of 0.02: slot 0 spans 0.02 to 0.245, slot 1 spans 0.265
    // to 0.49, and slot 3 ends at 0.98.
    const float x0 = 0.02f + 0.245f * static_cast<float>(i);
    RectTransform& rt = ui::Area(goods_->transform(), "Item", {x0, 0.08f}, {x0 + 0.225f, 0.72f});
    Slot& slot = slots_[static_cast<size_t>(i)];
    slot.frame = &Fill(rt, kEmptySlot, true);
    slot.name = &TextIn(rt, 22.f);
    slot.lockBand = &Fill(ui::Area(rt.transform(), "LockTip", {0.f, 0.82f}, {1.f, 1.f}), kLockBand, false);
    slot.button = &rt.gameObject().AddComponent<engine::Button>();
    const int index = i;
    // The click handler holds a Ref and tests it before use, so a click arriving after the panel
    // is destroyed does nothing. The slot number is captured by value, as the loop variable is
    // gone by then.
    engine::Ref<UIWarehouse> self(this);
    slot.button->onClick() += engine::Event<>::DelegateType::Lambda(
        &rt.gameObject(), &slots_[static_cast<size_t>(i)], [self, index] { if (self) self->OnItemClicked(index); },
        &rt.gameObject());
  }
  reroll_ = &ButtonIn(*goods_, "Refresh", {0.02f, 0.76f}, {0.40f, 0.97f}, {0.22f, 0.42f, 0.75f, 1.f}, nullptr,
                      &rerollText_);
  Bind<&UIWarehouse::RefreshItems>(*reroll_, this);

  // The card panel on the right: the description above, the actions below.
  card_ = &ui::Area(root->transform(), "CardInfor", {0.06f, 0.31f}, {0.94f, 0.90f});
  Fill(*card_, kPanel, false);
  stats_ = &ItemStatsPanel::Create(ui::Area(card_->transform(), "Stats", {0.03f, 0.30f}, {0.97f, 0.98f}).transform());
  RectTransform& actions = ui::Area(card_->transform(), "Actions", {0.03f, 0.02f}, {0.97f, 0.28f});
  buy_ = &ButtonIn(actions, "ShopBuy", {0.f, 0.52f}, {0.48f, 1.f}, {0.20f, 0.62f, 0.30f, 1.f}, nullptr, &buyText_);
  lock_ = &ButtonIn(actions, "LockButton", {0.52f, 0.52f}, {1.f, 1.f}, {0.55f, 0.45f, 0.15f, 1.f}, nullptr, &lockText_);
  // Take lies on the same area as Buy, and Recycle on the same area as Lock. DrawCard relies on
  // the card's context to show just one button of each pair, so a new context must keep them
  // exclusive.
  take_ = &ButtonIn(actions, "Take", {0.f, 0.52f}, {0.48f, 1.f}, {0.20f, 0.62f, 0.30f, 1.f}, "Txt_MenuSelectProp_Take");
  recycle_ = &ButtonIn(actions, "Recycle", {0.52f, 0.52f}, {1.f, 1.f}, {0.70f, 0.30f, 0.25f, 1.f}, nullptr, &recycleText_);
  combine_ = &ButtonIn(actions, "WeaponSynth", {0.f, 0.f}, {0.48f, 0.46f}, {0.52f, 0.28f, 0.70f, 1.f}, "Txt_Warehouse_Combine");
  cancel_ = &ButtonIn(actions, "Cancle", {0.52f, 0.f}, {1.f, 0.46f}, {0.35f, 0.35f, 0.40f, 1.f}, "Txt_UI_Close");
  Bind<&UIWarehouse::ShopBuyCard>(*buy_, this);
  Bind<&UIWarehouse::OnClickUpdateLockState>(*lock_, this);
  Bind<&UIWarehouse::OnClickTake>(*take_, this);
  Bind<&UIWarehouse::RecycleCard>(*recycle_, this);
  Bind<&UIWarehouse::CombineWeapon>(*combine_, this);
  Bind<&UIWarehouse::Cancle>(*cancel_, this);

  // The weapon slots: a touch on a weapon shows its card with the owned weapon's actions.
  weaponList_ = &UIWeaponList::Create(root->transform(), {0.06f, 0.905f}, {0.94f, 0.985f});
  // The strip is out of sight (and takes no touch) while the panel shows neither goods nor a card:
  // in the fight the run HUD's pause button, countdown and health bar are there.
  weaponListGroup_ = &weaponList_->gameObject().AddComponent<engine::CanvasGroup>();
  // The list's callback goes through a Ref for the same reason as the slot clicks. An owned weapon
  // has no pickup, hence the null passed with it.
  engine::Ref<UIWarehouse> panel(this);
  weaponList_->onWeapon = [panel](CardBase* weapon) {
    if (UIWarehouse* p = panel.get(); p && weapon) p->ShowCardInfor(weapon, 0, "Weapon", nullptr);
  };
  tip_ = &TextIn(ui::Area(root->transform(), "HandleTip", {0.05f, 0.26f}, {0.95f, 0.30f}), 30.f);
  tip_->SetColor(kShort);
  // -1 stands for "nothing drawn yet", so that the Redraw below paints the empty state and hides
  // the goods and the card.
  drawn_ = -1;
  Redraw();
}

void UIWarehouse::SetData() { SetData(PlayerRunData::LoadedFromSave); }

void UIWarehouse::SetData(bool restoreFromSave) {
  SyncPending();
  // The wave is recorded here, not in SetDataOncePerWave, so that an explicit set-up earlier in
  // the wave also counts and the first opening does not roll the goods again.
  setUpWave_ = PlayerRunData::WaveIndex;
  model_.SetData(restoreFromSave);
  weaponList_->UpdateWeaponList();
  Redraw();
}

void UIWarehouse::SetDataOncePerWave() {
  // setUpWave_ starts at -1, so the first opening sets the goods up. With wave 3 recorded, further
  // openings in wave 3 keep the goods, and the first one in wave 4 replaces them.
  if (setUpWave_ != PlayerRunData::WaveIndex) SetData();
}

void UIWarehouse::ShowCardInfor(CardBase* card, int level, std::string_view source, PickupItem* pickup) {
  SyncPending();
  model_.ShowCardInfor(card, level, ContextOf(source), pickup);
  Redraw();
}

void UIWarehouse::HideCardInfor(CardBase* card) {
  model_.HideCardInfor(card);
  Redraw();
}

void UIWarehouse::ShowItems(NPCType type) {
  SyncPending();
  // The set-up must come before the model opens its mode, so that the slots show this wave's goods
  // and level choices.
  SetDataOncePerWave();
  model_.ShowItems(type);
  weaponList_->UpdateWeaponList();
  Redraw();
}

void UIWarehouse::HideItems() {
  model_.HideItems();
  Redraw();
}

void UIWarehouse::Refused(NpcShop::Refusal refusal) {
  const char* key = NpcShop::TipKey(refusal);
  // An empty key means there is nothing to report. The method then returns without touching the
  // tip, so an earlier one goes on fading.
  if (!*key) return;
  // The tip is written straight to its text rather than through Redraw, because a refused action
  // need not change the model's revision.
  tip_->SetText(UITexts::Translate(key));
  tipLeft_ = kTipSeconds;
  tip_->SetColor(kShort);
}

std::string_view UIWarehouse::TipText() const { return tip_ && tipLeft_ > 0.f ? tip_->text() : std::string_view(); }

void UIWarehouse::OnItemClicked(int slot) {
  SyncPending();
  model_.OnItemClicked(slot);
  Redraw();
}
void UIWarehouse::RefreshItems() {
  SyncPending();
  Refused(model_.RefreshItems());
  Redraw();
}
void UIWarehouse::OnClickUpdateLockState() {
  SyncPending();
  Refused(model_.UpdateLockState());
  Redraw();
}
void UIWarehouse::ShopBuyCard() {
  SyncPending();
  Refused(model_.ShopBuyCard());
  weaponList_->UpdateWeaponList();
  Redraw();
}
void UIWarehouse::RecycleCard() {
  SyncPending();
  Refused(model_.RecycleCard());
  weaponList_->UpdateWeaponList();
  Redraw();
}
void UIWarehouse::CombineWeapon() {
  SyncPending();
  Refused(model_.CombineWeapon());
  weaponList_->UpdateWeaponList();
  Redraw();
}
void UIWarehouse::OnClickTake() {
  SyncPending();
  // Both kinds of card share the Take button, so the context decides which model action runs: Box
  // takes the item from the ground, and any other context selects the level-up card.
  Refused(model_.CardContext() == NpcShop::Context::Box ? model_.OnBoxItemSelect() : model_.SelectUpgradeCard());
  Redraw();
}
void UIWarehouse::Cancle() {
  model_.HideCardInfor();
  Redraw();
}

void UIWarehouse::Update() {
  if (tipLeft_ > 0.f) {
    tipLeft_ -= engine::Time::deltaTime();
    // The cube keeps the tip from lingering: with 1 of its 2 seconds left, t is 0.5 and the alpha
    // 0.125. The time left can drop below zero in the last frame, so t is held at 0 there.
    Color c = kShort;
    const float t = tipLeft_ > 0.f ? tipLeft_ / kTipSeconds : 0.f;
    c.a = t * t * t;
    tip_->SetColor(c);
  }
  // Polling here picks up model changes made through Model(), which do not pass through this
  // class's own methods.
  Redraw();
}

void UIWarehouse::Redraw() {
  if (!built_ || drawn_ == model_.revision()) return;
  drawn_ = model_.revision();
  // A card can be open with no NPC mode, as with an item on the ground, so either one is enough to
  // show the weapon strip.
  const bool open = model_.Mode() != NPCType::None || model_.SelectedCard() != nullptr;
  weaponListGroup_->SetAlpha(open ? 1.f : 0.f);
  weaponListGroup_->SetBlocksRaycasts(open);
  DrawSlots();
  DrawCard();
  ShowGoodsOnNpc();
}

// The shop NPC's displays show the goods as they are now.
void UIWarehouse::ShowGoodsOnNpc() {
  // The manager and the shop NPC may each be absent, in which case there are no displays to
  // update.
  NPCManager* npcs = NPCManager::Instance();
  if (ShopNPC* shop = npcs ? npcs->GetNPC<ShopNPC>(NPCType::ShopNPC) : nullptr) shop->SetItems(model_.Goods());
}

void UIWarehouse::WarmUpLabels() {
  const std::string& language = engine::Localization::Main().CurrentLanguage();
  if (!built_ || (labelsWarmed_ && labelsLanguage_ == language)) return;
  const ItemService* items = ItemService::Instance();
  // Leaving before labelsWarmed_ is set lets a later call try again once the item service exists.
  if (!items) return;
  labelsWarmed_ = true;
  labelsLanguage_ = language;
  std::vector<std::string> levels;
  for (int level = 1; level <= kLabelLevels; ++level) {
    FormatInto(label_, "LV.{0}", level);
    levels.push_back(label_);
  }
  // The views point into the strings of levels, so they are taken only after that vector has
  // stopped growing; a reallocation would leave them dangling.
  std::vector<std::string_view> texts(levels.begin(), levels.end());
  for (const TierItemPool& tier : items->m_TiersData)
    for (const ItemPoolKey key : {ItemPoolKey::WEAPONS, ItemPoolKey::ITEMS, ItemPoolKey::UPGRADES})
      for (const CardBase* card : tier.Pool(key))
        if (card) texts.push_back(LocalizedName(card->ItemName));
  // Sorting comes first because unique removes only neighbouring duplicates.
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  // Room for the longest slot label ("LV.n " and a name), which is composed in play too: in the
  // label being composed and in each slot's text.
  std::string_view longestName;
  for (const std::string_view text : texts)
    if (text.size() > longestName.size()) longestName = text;
  // Starts from the last level mark, "LV.6", and adds the longest name, measured in bytes, which
  // is also what reserve counts.
  std::string longest = levels.back();
  longest += ' ';
  longest += longestName;
  label_.reserve(longest.size());
  texts.push_back(longest);
  // The first slot shapes the words; the others then only make their own lists.
  for (const Slot& slot : slots_)
    if (slot.name) engine::WarmUpText(*slot.name, texts);
  const PriceFormats& formats = CurrentFormats();
  const auto warmPrice = [this](engine::Text* text, std::string_view format) {
    if (!text) return;
    FormatInto(label_, format, 10);
    engine::WarmUpText(*text, label_);
  };
  warmPrice(rerollText_, formats.reroll);
  warmPrice(recycleText_, formats.recycle);
  // The buy text has no placeholder of its own, so " {0}" is added to match the "text, space,
  // price" form that SetBuyPrice composes.
  warmPrice(buyText_, formats.buy + " {0}");
  engine::WarmUpTexts(gameObject());
  // The weapon strip's level marks ("Lv1" and on).
  if (weaponList_) {
    std::vector<engine::Text*> marks;
    weaponList_->gameObject().GetComponentsInChildren<engine::Text>(marks, true);
    for (engine::Text* mark : marks) engine::WarmUpText(*mark, std::span<const std::string_view>(kWeaponLevelMarks));
  }
}

const UIWarehouse::PriceFormats& UIWarehouse::CurrentFormats() {
  const std::string& language = engine::Localization::Main().CurrentLanguage();
  // The read flag makes the first call load the formats whatever the language is called. The
  // reference returned is to a member that is rewritten after a language change, so fetch it again
  // for each use.
  if (!formats_.read || formats_.language != language) {
    formats_.read = true;
    formats_.language = language;
    formats_.reroll = UITexts::GetRerollFormat();
    formats_.recycle = UITexts::GetRecycleFormat();
    formats_.buy = UITexts::Translate("Txt_Warehouse_Buy");
  }
  return formats_;
}

void UIWarehouse::DrawSlots() {
  const NPCType mode = model_.Mode();
  goods_->gameObject().SetActive(mode != NPCType::None);
  if (mode == NPCType::None) return;
  for (int i = 0; i < kSlots; ++i) {
    const size_t at = static_cast<size_t>(i);
    Slot& slot = slots_[at];
    const CardBase* card = nullptr;
    bool bought = false;
    bool locked = false;
    std::string& label = label_;
    // The buffer is shared by all four slots, so without this a slot would start with the text of
    // the one before.
    label.clear();
    if (mode == NPCType::ShopNPC && at < model_.Goods().size()) {
      const ShopItem& good = model_.Goods()[at];
      card = good.Card;
      bought = good.IsBought;
      locked = card && model_.IsLocked(*card);
      // The level prefix appears from level 1 on: a level 2 good reads "LV.2 " and its name, while
      // a level 0 good shows the name alone. Level choices never get the prefix.
      if (card && card->LevelUp() >= 1) {
        FormatInto(label, "LV.{0}", card->LevelUp());
        label += ' ';
      }
    } else if (mode == NPCType::LevelNPC) {
      card = model_.LevelChoices()[at];
    }
    if (card) label += LocalizedName(card->ItemName);
    // The empty case is tested first because TierColour needs a card; a bought good then loses its
    // tier colour to grey.
    slot.frame->SetColor(!card ? kEmptySlot : bought ? kBoughtSlot : TierColour(*card));
    slot.lockBand->gameObject().SetActive(locked);
    slot.name->SetText(label);
    slot.button->SetInteractable(card && !bought);
  }
  const int price = model_.CurrentRerollPrice();
  const PlayerRunData* run = PlayerRunData::Mine();
  FormatInto(label_, CurrentFormats().reroll, price);
  rerollText_->SetText(label_);
  // Having exactly the price is enough: with a price of 10, 10 materials keep the text white and 9
  // turn it red. Without a run it stays white.
  rerollText_->SetColor(run && run->Materials < price ? kShort : Color::White());
}

void UIWarehouse::DrawCard() {
  CardBase* card = model_.SelectedCard();
  const NpcShop::Context context = model_.CardContext();
  card_->gameObject().SetActive(card != nullptr);
  if (!card) return;
  stats_->SetData(card);
  // The context picks the actions: Shop gives buy and lock, Upgrade gives take, Box gives take and
  // recycle, and Weapon gives recycle, plus combine when the model allows it.
  const bool shop = context == NpcShop::Context::Shop;
  buy_->gameObject().SetActive(shop);
  lock_->gameObject().SetActive(shop);
  take_->gameObject().SetActive(context == NpcShop::Context::Upgrade || context == NpcShop::Context::Box);
  const bool owned = context == NpcShop::Context::Box || context == NpcShop::Context::Weapon;
  recycle_->gameObject().SetActive(owned);
  combine_->gameObject().SetActive(context == NpcShop::Context::Weapon && model_.CanCombine(*card));
  if (shop) {
    SetBuyPrice();
    lockText_->SetText(UITexts::Translate(model_.IsLocked(*card) ? "Txt_Warehouse_Unlock" : "Txt_Warehouse_Lock"));
  }
  if (owned) {
    FormatInto(label_, CurrentFormats().recycle, model_.RecycleValue(*card));
    recycleText_->SetText(label_);
  }
}

// The price of the good shown, in materials or in health, red when the run cannot pay it.
void UIWarehouse::SetBuyPrice() {
  const int price = model_.BuyPrice();
  const PlayerRunData* run = PlayerRunData::Mine();
  std::string& text = label_;
  text.assign(CurrentFormats().buy).append(" ");
  AppendNumber(text, price);
  if (model_.PaysInHealth()) text.append(" HP");
  buyText_->SetText(text);
  // The comparison uses GetShopCurrency, not Materials as for the reroll, because this price may
  // be due in health.
  buyText_->SetColor(run && run->GetShopCurrency() < price ? kShort : Color::White());
}
