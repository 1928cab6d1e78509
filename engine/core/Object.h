#pragma once
// Identity and lifetime of engine objects (scene objects and their components).
// Every object owns a shared life token; `Ref<T>` holds the token beside a raw pointer, so a
// destroyed object reads as empty through every handle, exactly as an empty handle does.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/BlockPool.h"

namespace engine {

namespace detail {
struct Life {
  bool alive = true;      // false once the object is destroyed; memory may outlive it until the frame ends
  bool destroying = false;  // a destruction has been asked for (it takes effect at the end of the frame)
};
// Life tokens come from the block pools too: the passes that ask whether an object lives read them.
inline std::shared_ptr<Life> NewLife() { return std::allocate_shared<Life>(BlockAllocator<Life>()); }
}  // namespace detail

// Objects are allocated from the block pools (see BlockPool.h).
class Object : public PooledAllocation {
 public:
  Object() : life_(detail::NewLife()) {}
  // Copies are new objects with a life of their own.
  Object(const Object&) : life_(detail::NewLife()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { life_->alive = false; }

  bool IsAlive() const { return life_->alive; }
  // True once destroyed, or asked to be destroyed at the end of this frame.
  bool IsDestroyedOrDestroying() const { return !life_->alive || life_->destroying; }
  uint64_t InstanceId() const { return reinterpret_cast<uintptr_t>(life_.get()); }

  const std::shared_ptr<detail::Life>& life() const { return life_; }

 private:
  std::shared_ptr<detail::Life> life_;
};

// A weak handle to an engine object. Empty when never set or when the object was destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), life_(object ? object->life() : nullptr) {}
  Ref(T& object) : Ref(&object) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { ptr_ = nullptr; life_.reset(); }

  // Identity: two handles are equal when they name the same live object; a destroyed object
  // equals an empty handle.
  template <typename U>
  bool operator==(const Ref<U>& other) const { return static_cast<const void*>(get()) == static_cast<const void*>(other.get()); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const detail::Life> life_;
};

template <typename T>
Ref<T> MakeRef(T* object) { return Ref<T>(object); }

}  // namespace engine
