/*
 * Builds the arena's NPCs and runs them through a cycle of waiting far away, dropping into place,
 * reacting to the local player and leaving again. Show starts the drop, and its end calls
 * OnAppeared, which opens the trigger and brings out the goods and the mark. From then on the
 * trigger's enter and exit events switch the panel and the item displays. Tweens on the NPC, on
 * ItemsParent and on each picture carry the motion, so Hide has to stop all three kinds.
 */
#include "combat/arena/NPCBase.h"

#include <string>

#include "combat/arena/ArenaFigures.h"
#include "combat/arena/LocalPlayerArea.h"
#include "combat/arena/StructureAnimator.h"
#include "data/CardBase.h"
#include "data/ShopItem.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Figure.h"
#include "engine/motion/Tween.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "combat/arena/ArenaHost.h"

namespace {
constexpr std::string_view kNpcStart = "Npc_Start";

// T is the concrete NPC class, so the component gets that class's overrides. TriggerArea is not
// set here; StartUp finds it on the object.
template <typename T>
void NPCBuild(engine::GameObject& o, ::NPCType type, float radius) {
  o.AddComponent<engine::TriggerArea2D>().SetCircle(radius);
  engine::GameObject& bones = engine::GameObject::Create("Bones", &o.transform());
  engine::GameObject& tip = engine::GameObject::Create("Tip", &o.transform());
  tip.transform().SetLocalPosition({0.f, 160.f});
  engine::GameObject& items = engine::GameObject::Create("Items", &o.transform());
  items.transform().SetLocalPosition({0.f, 220.f});
  T& npc = o.AddComponent<T>();
  npc.NPCType = type;
  npc.BoneContainer = &bones;
  npc.BoneContainerTip = &tip;
  npc.ItemsParent = &items.transform();
  for (size_t i = 0; i < npc.ItemVFXes.size(); ++i) {
    engine::GameObject& d = engine::GameObject::Create("Item" + std::to_string(i), &items.transform());
    // The picture is a child of its display, so the looping path moves it around the display
    // without moving the display itself.
    engine::GameObject& picture = engine::GameObject::Create("Picture", &d.transform());
    NPCBase::ItemVFX& vfx = npc.ItemVFXes[i];
    vfx.Renderer = &picture.AddComponent<engine::SpriteRenderer>();
    vfx.Renderer->SetPlaceholderSize({40.f, 40.f});
    vfx.VFX = &picture.AddComponent<StructureAnimator>();
    vfx.m_VFXCacheTrans = &picture.transform();
  }
}
}  // namespace

// Both templates are made on the first call and live until the program ends, so the returned
// reference can be kept. Every type but LevelNPC gets the shop.
const engine::Prefab& NPCBase::DefaultTemplate(::NPCType type) {
  static const engine::Prefab shop("ShopNPC", [](engine::GameObject& o) { BuildDefault(o, ::NPCType::ShopNPC); });
  static const engine::Prefab level("LevelNPC", [](engine::GameObject& o) { BuildDefault(o, ::NPCType::LevelNPC); });
  return type == ::NPCType::LevelNPC ? level : shop;
}

void NPCBase::BuildDefault(engine::GameObject& object, ::NPCType type, float radius) {
  if (type == ::NPCType::LevelNPC) NPCBuild<LevelNPC>(object, type, radius);
  else NPCBuild<ShopNPC>(object, ::NPCType::ShopNPC, radius);
}

void NPCBase::StartUp() {
  Entity::StartUp();
  if (!TriggerArea) TriggerArea = GetComponent<engine::TriggerArea2D>();
  // Scale zero keeps the goods invisible until OnAppeared scales them up.
  if (ItemsParent) ItemsParent->SetLocalScale({0.f, 0.f});
  transform().SetPosition(kAway);
  if (TriggerArea) {
    using AreaDelegate = engine::Delegate<engine::TriggerArea2D*>;
    TriggerArea->onTriggerEnter += AreaDelegate::Bind<&NPCBase::OnPlayerEnter>(this);
    TriggerArea->onTriggerExit += AreaDelegate::Bind<&NPCBase::OnPlayerExit>(this);
  }
}

void NPCBase::Start() { BuildLook(); }

void NPCBase::BuildLook() {
  if (BoneContainer && !Armature) Armature = ArenaFigures::Build("Character_001", *BoneContainer, 25.f, true, "Player", 0);
  // SkinID is read only here, so a later change shows after the next BuildLook.
  if (Armature)
    if (engine::FigureSlot* body = Armature->GetSlot("Body")) body->SetDisplayIndex(SkinID);
  if (BoneContainerTip)
    if (engine::Figure* mark = ArenaFigures::Build("GanTanHao", *BoneContainerTip, 100.f, false, "Player", -1))
      mark->animation().Play("Sprite", -1);
  SetTipPointState(false);
}

void NPCBase::SetTipPointState(bool show) {
  if (BoneContainerTip && BoneContainerTip->activeSelf() != show) BoneContainerTip->SetActive(show);
}

// Besides returning the length, this starts the start animation, so it is called at the moment the
// drop begins. Without a figure or that animation the drop takes kDefaultAppear.
float NPCBase::GetAppearDuration() {
  if (!Armature || !Armature->animation().HasAnimation(kNpcStart)) return kDefaultAppear;
  Armature->animation().Play(kNpcStart, 1);
  return Armature->animation().Duration(kNpcStart);
}

// The callback runs as soon as the drop has started, not when the NPC has landed; work for the
// landing belongs in OnAppeared.
void NPCBase::Show(const Callback& callback) {
  transform().SetPosition(Pos + engine::Vec2{0.f, 120.f});
  const float d = GetAppearDuration();
  // The trigger stays off during the drop, so a player standing at the spot does not open the
  // panel before the NPC has landed.
  if (TriggerArea) TriggerArea->SetEnabled(false);
  // The tween can outlive the NPC; the Ref then tests false and the landing is skipped.
  engine::Ref<NPCBase> self(this);
  engine::Tweens::Move(transform(), Pos, d).OnComplete([self] {
    if (self) self->OnAppeared();
  });
  if (callback) callback();
}

void NPCBase::OnAppeared() {
  if (Armature) Armature->animation().Play("Idle", -1);
  if (TriggerArea) TriggerArea->SetEnabled(true);
  ShowItemsDisplay(1.f);
  SetTipPointState(true);
}

void NPCBase::Hide(const Callback& callback) {
  // The drop is stopped before the NPC is moved, or a running tween would pull it back from kAway.
  engine::Tweens::Kill(&transform());
  transform().SetPosition(kAway);
  if (ItemsParent) ItemsParent->SetLocalScale({0.f, 0.f});
  for (ItemVFX& vfx : ItemVFXes) {
    if (vfx.m_VFXCacheTrans) engine::Tweens::Kill(vfx.m_VFXCacheTrans);
    // Clearing the flag lets the next ShowCard start the path again, since its tween has just been
    // stopped.
    vfx.m_IsPlaying = false;
  }
  if (ItemsParent) engine::Tweens::Kill(ItemsParent);
  if (callback) callback();
}

// Contacts of other units are ignored, while a null area is handled like the local player's. The
// goods shrink away while the panel is open.
void NPCBase::OnPlayerEnter(engine::TriggerArea2D* other) {
  if (other && !IsLocalPlayerArea(other)) return;
  ArenaHost::Current().ShowNpcPanel(NPCType);
  ShowItemsDisplay(0.f);
}

void NPCBase::OnPlayerExit(engine::TriggerArea2D* other) {
  if (other && !IsLocalPlayerArea(other)) return;
  ArenaHost::Current().HideNpcPanel();
  ShowItemsDisplay(1.f);
}

void NPCBase::ShowItemsDisplay(float scale) {
  if (!ItemsParent) return;
  // A new request replaces the running one: entering and leaving quickly must not leave two tweens
  // pulling the scale to 0 and to 1.
  engine::Tweens::Kill(ItemsParent);
  if (ItemsParent->localScale().x == scale) return;
  engine::Tweens::Scale(*ItemsParent, scale, 0.3f);
  if (scale <= 0.f) return;
  // An endless half turn every 3 s, each loop going on from where the last one ended.
  ItemsParent->SetLocalRotation(0.f);
  spinTurns_ = 0.f;
  engine::Transform* items = ItemsParent;
  // v runs from 0 to 180 in each loop and spinTurns_ counts the finished loops. In the second
  // loop, v = 90 gives 180 + 90 = 270 degrees.
  engine::Tweens::To([] { return 0.f; },
                     [this, items](float v) { items->SetLocalRotation(spinTurns_ * 180.f + v); }, 180.f, 3.f, items)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1)
      .OnStepComplete([this] { spinTurns_ += 1.f; });
}

// A null card clears the icon and sets the value to 0. The icon and value change on each call, but
// the path is started only once until Hide resets it.
void NPCBase::ItemVFX::ShowCard(const CardBase* card) {
  if (Renderer) Renderer->SetSprite(card ? engine::SpriteLibrary::Get(card->IconPath) : nullptr);
  if (VFX) VFX->SetInteger("Value", card ? card->Level() : 0);
  if (m_IsPlaying) return;
  if (!m_VFXCacheTrans && Renderer) m_VFXCacheTrans = &Renderer->transform();
  if (!m_VFXCacheTrans) return;
  // This is also the last point of m_Path, so each loop ends where it began and the picture does
  // not jump.
  m_VFXCacheTrans->SetLocalPosition({-40.f, 0.f});
  engine::Tweens::LocalPath(*m_VFXCacheTrans, m_Path, 2.f).SetEase(engine::Ease::Linear).SetLoops(-1);
  m_IsPlaying = true;
}

void ShopNPC::OnPlayerExit(engine::TriggerArea2D* other) {
  // The test is repeated because the base method's early return would not keep the mark from being
  // hidden for some other unit.
  if (other && !IsLocalPlayerArea(other)) return;
  NPCBase::OnPlayerExit(other);
  SetTipPointState(false);
}

void ShopNPC::SetItems(std::span<const ShopItem> goods) {
  // The shorter list sets the end: goods past the fourth are not shown, and displays without a
  // good keep their content.
  for (size_t i = 0; i < ItemVFXes.size() && i < goods.size(); ++i) ItemVFXes[i].ShowCard(goods[i].Card);
}

void LevelNPC::SetItems(std::span<CardBase* const> cards) {
  for (size_t i = 0; i < ItemVFXes.size() && i < cards.size(); ++i) ItemVFXes[i].ShowCard(cards[i]);
}
