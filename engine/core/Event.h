#pragma once
// Multicast callbacks. A `Delegate` names a target and a function; two delegates are equal when
// both name the same target and function, so a listener can remove exactly what it added. A
// delegate bound to an engine object holds it weakly: once the object is destroyed (or asked to
// be), it is skipped, never called, even in the middle of a broadcast.
// `Event::Invoke` walks the list as it stood when the broadcast began; listeners added or removed
// during it take effect for the next one. Invoking allocates nothing.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <typename... Args>
class Delegate {
 public:
  using Thunk = void (*)(void* target, const void* fn, Args... args);

  Delegate() = default;

  // A member function of an object: Delegate<int>::Bind<&Foo::OnValue>(foo).
  template <auto Method, typename C>
  static Delegate Bind(C* object) {
    Delegate d;
    d.target_ = object;
    d.key_ = &KeyOf<Method>::tag;
    d.thunk_ = [](void* t, const void*, Args... a) { (static_cast<C*>(t)->*Method)(std::forward<Args>(a)...); };
    if constexpr (std::is_base_of_v<Object, C>) d.life_ = object->life();
    return d;
  }
  // A plain function.
  static Delegate Function(void (*fn)(Args...)) {
    Delegate d;
    d.key_ = reinterpret_cast<const void*>(fn);
    d.thunk_ = [](void*, const void* f, Args... a) { reinterpret_cast<void (*)(Args...)>(const_cast<void*>(f))(std::forward<Args>(a)...); };
    return d;
  }
  // A callable with an identity chosen by the caller (`owner`, `key`): equal delegates have equal
  // owner and key. When `owner` is an engine object it is held weakly.
  template <typename F>
  static Delegate Lambda(const void* owner, const void* key, F&& fn, const Object* weakOwner = nullptr) {
    using Fn = std::decay_t<F>;
    Delegate d;
    auto stored = std::make_shared<Fn>(std::forward<F>(fn));
    d.target_ = const_cast<void*>(owner);
    d.key_ = key;
    d.storage_ = stored;
    d.fn_ = stored.get();
    d.thunk_ = [](void*, const void* f, Args... a) { (*static_cast<Fn*>(const_cast<void*>(f)))(std::forward<Args>(a)...); };
    if (weakOwner) d.life_ = weakOwner->life();
    return d;
  }

  explicit operator bool() const { return thunk_ != nullptr; }
  bool operator==(const Delegate& o) const { return target_ == o.target_ && key_ == o.key_; }

  // Whether the target can still be called.
  bool Live() const { return thunk_ && (!life_ || (life_->alive && !life_->destroying)); }
  void operator()(Args... args) const {
    if (Live()) thunk_(target_, fn_ ? fn_ : key_, std::forward<Args>(args)...);
  }

 private:
  template <auto Method>
  struct KeyOf { static inline const char tag = 0; };

  void* target_ = nullptr;
  const void* key_ = nullptr;
  const void* fn_ = nullptr;
  Thunk thunk_ = nullptr;
  std::shared_ptr<void> storage_;
  std::shared_ptr<const detail::Life> life_;
};

template <typename... Args>
class Event {
 public:
  using DelegateType = Delegate<Args...>;

  void Add(DelegateType d) {
    if (!d) return;
    auto next = NewList(*list_);
    next->push_back(std::move(d));
    list_ = std::move(next);
  }
  // Removes the last entry equal to `d`; nothing when there is none.
  void Remove(const DelegateType& d) {
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i] == d) {
        auto next = NewList(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        return;
      }
    }
  }
  bool Contains(const DelegateType& d) const {
    for (const auto& e : *list_) if (e == d) return true;
    return false;
  }
  void Clear() { list_ = Empty(); }
  size_t Count() const { return list_->size(); }
  bool Empty_() const { return list_->empty(); }

  Event& operator+=(DelegateType d) { Add(std::move(d)); return *this; }
  Event& operator-=(const DelegateType& d) { Remove(d); return *this; }

  template <typename... CallArgs>
  void Invoke(CallArgs&&... args) const {
    const std::shared_ptr<const List> snapshot = list_;  // keeps the list alive through the broadcast
    for (const auto& d : *snapshot) d(args...);
  }
  template <typename... CallArgs>
  void operator()(CallArgs&&... args) const { Invoke(std::forward<CallArgs>(args)...); }

 private:
  // Lists and their entries come from the block pools: a broadcast reads them beside its listeners.
  using List = std::vector<DelegateType, BlockAllocator<DelegateType>>;
  static std::shared_ptr<List> NewList(const List& from) { return std::allocate_shared<List>(BlockAllocator<List>(), from); }
  static std::shared_ptr<const List> Empty() {
    static const std::shared_ptr<const List> empty = std::make_shared<const List>();
    return empty;
  }
  std::shared_ptr<const List> list_ = Empty();
};

}  // namespace engine
