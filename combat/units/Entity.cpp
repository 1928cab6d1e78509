/*
 * Base life cycle of an entity: Die only sets the flag, the object stays active until
 * DeathAniamtionFinished, and Init undoes both.
 */
#include "combat/units/Entity.h"

#include "engine/core/GameObject.h"

void Entity::Awake() { StartUp(); }

void Entity::StartUp() {
  InitSuccess = true;
  CachedTransform();
}

void Entity::Die(Unit*, engine::Vec2, bool) { IsDead = true; }

void Entity::Init() {
  IsDead = false;
  gameObject().SetActive(true);
}

void Entity::DeathAniamtionFinished() { gameObject().SetActive(false); }
