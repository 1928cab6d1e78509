/*
 * Holds the values of a hit and links the hit area with its collider in both directions: the
 * collider's attachment names the hit area, and a weak reference here caches the collider. Of
 * follows the first link for hurt areas, while the enable and disable calls go through the second.
 */
#include "combat/units/HitBox.h"

#include <algorithm>

#include "combat/units/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerArea2D.h"

void HitBox::SetDamage(int damage, float acc, float critChance, float critDamage, std::optional<BurningData> burning,
                       bool healing) {
  Damage = damage;
  accuracy = acc;
  Crit_chance = critChance;
  Crit_damage = critDamage;
  Burning_data = std::move(burning);
  is_healing = healing;
}

void HitBox::SetKnockBack(engine::Vec2 direction, float amount) {
  Knockback_direction = direction;
  Knockback_amount = amount;
}

void HitBox::Awake() {
  engine::TriggerArea2D* area = collider();
  // The first hit area to wake on a collider keeps the attachment; a later one leaves it alone.
  if (area && !area->hasAttachment()) area->SetAttachment(this);
}

void HitBox::OnDestroy() {
  // Only the hit area named on the collider clears the name, so destroying another one on the same
  // object leaves the link intact.
  if (engine::TriggerArea2D* area = collider(); area && area->attachment<HitBox>() == this)
    area->SetAttachment<HitBox>(nullptr);
}

HitBox* HitBox::Of(engine::TriggerArea2D& area) {
  // The attachment is cleared when its hit area goes, so a named one is alive.
  if (HitBox* hit = area.attachment<HitBox>()) return hit;
  return area.gameObject().GetComponent<HitBox>();
}

engine::TriggerArea2D* HitBox::collider() {
  if (engine::TriggerArea2D* c = collider_.get()) return c;
  collider_ = GetComponent<engine::TriggerArea2D>();
  return collider_.get();
}

void HitBox::EnableCollider() {
  if (engine::TriggerArea2D* c = collider()) c->SetEnabled(true);
}
void HitBox::DisableCollider() {
  if (engine::TriggerArea2D* c = collider()) c->SetEnabled(false);
}
bool HitBox::ColliderIsDisabled() {
  engine::TriggerArea2D* c = collider();
  // Without a collider nothing can be hit, so that counts as disabled.
  return !c || !c->enabled();
}

void HitBox::HitSomething(Unit* unit) {
  if (OnHitSomeThins) OnHitSomeThins(unit);
}
void HitBox::CriticallyHitSomething(Unit* unit) {
  if (OnCriticallyHitThins) OnCriticallyHitThins(unit);
}
void HitBox::KilledSomething(Unit* unit) {
  if (OnKilledThins) OnKilledThins(unit);
}

bool HitBox::Ignores(const Unit* unit) {
  std::erase_if(IgnoredObjects, [](const engine::Ref<Unit>& r) { return !r; });
  return unit && std::any_of(IgnoredObjects.begin(), IgnoredObjects.end(),
                             [unit](const engine::Ref<Unit>& r) { return r.get() == unit; });
}

void HitBox::Ignore(Unit* unit) {
  // Duplicates are not filtered; a repeated entry does not change what Ignores returns.
  if (unit) IgnoredObjects.emplace_back(unit);
}
