#pragma once
// The meta-game event dispatcher: a listener adds a callback for a MetaEventType, a raiser
// broadcasts the event with one optional argument. Each event kind has one chain of callbacks of
// one callback type, run in the order added; a kind is present exactly while its chain is not empty.
//
// The game's listeners take a dynamically typed argument (MetaEventArg: nothing, an int, a bool or
// a text): EventCallback<MetaEventArg>. Typed chains (EventCallback<int>, ...) are kept apart: a
// broadcast reaches only a chain of its own argument type.
//
// A broadcast runs the chain as it stood when it began: a callback added during it waits for the
// next one, a callback removed during it still runs, and a callback whose target object has been
// destroyed is skipped. Adding or removing with the wrong callback type, or removing from a kind
// with no chain, throws EventCenterError and changes nothing.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "framework/MetaEventType.h"
#include "framework/TypeName.h"

using MetaEventArg = std::variant<std::monostate, int, bool, std::string>;

template <typename T>
using EventCallback = engine::Delegate<const T&>;

class EventCenterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EventCenter {
 public:
  template <typename T>
  static void AddListener(MetaEventType type, EventCallback<T> callback) {
    if (!callback) {
      engine::log::Warn("EventCenter: empty callback for {} ignored", MetaEventTypeName(type));
      return;
    }
    OnListenerAdding<T>(type);
    EventOf<T>(Table().at(type)).Add(std::move(callback));
  }

  // Removes the last occurrence of the callback.
  template <typename T>
  static void RemoveListener(MetaEventType type, const EventCallback<T>& callback) {
    OnListenerRemoving<T>(type);
    EventOf<T>(Table().at(type)).Remove(callback);
    OnListenerRemoved(type);
  }

  // Appends the callback and then a remover that takes the callback out when it runs (the remover
  // itself stays in the chain).
  template <typename T>
  static void AddListenerOnce(MetaEventType type, EventCallback<T> callback) {
    if (!callback) {
      engine::log::Warn("EventCenter: empty callback for {} ignored", MetaEventTypeName(type));
      return;
    }
    OnListenerAdding<T>(type);
    auto& event = EventOf<T>(Table().at(type));
    event.Add(callback);
    static const char removerKey = 0;
    event.Add(EventCallback<T>::Lambda(nullptr, &removerKey, [type, callback](const T&) { RemoveListener<T>(type, callback); }));
  }

  // The game's broadcast: runs a chain of EventCallback<MetaEventArg>.
  static void Broadcast(MetaEventType type, const MetaEventArg& argument = {}) { Run<MetaEventArg>(type, argument); }
  // A typed broadcast (T is named: Broadcast<int>(type, 5)).
  template <typename T>
  static void Broadcast(MetaEventType type, const std::type_identity_t<T>& argument) { Run<T>(type, argument); }

  static bool HasListeners(MetaEventType type) { return Table().count(type) != 0; }

  template <typename T>
  static const std::string& CallbackTypeName() {
    static const std::string name = std::is_same_v<T, MetaEventArg>
                                        ? std::string("EventCallback<object>")
                                        : "EventCallback<" + DemangledName(typeid(T)) + ">";
    return name;
  }

 private:
  struct Chain {
    const std::type_info* type = nullptr;
    std::shared_ptr<void> event;  // engine::Event<const T&> for the chain's T
    size_t (*count)(const void* event) = nullptr;
  };

  static std::map<MetaEventType, Chain>& Table();
  [[noreturn]] static void Fail(const char* pattern, MetaEventType type, const std::string& typeName);

  template <typename T>
  static engine::Event<const T&>& EventOf(const Chain& chain) {
    return *static_cast<engine::Event<const T&>*>(chain.event.get());
  }

  template <typename T>
  static void OnListenerAdding(MetaEventType type) {
    auto& table = Table();
    auto it = table.find(type);
    if (it == table.end()) it = table.emplace(type, Chain{}).first;
    Chain& chain = it->second;
    const bool empty = !chain.event || chain.count(chain.event.get()) == 0;
    if (!empty && *chain.type != typeid(EventCallback<T>)) Fail("尝试为事件{0}添加不同类型的委托{1}", type, CallbackTypeName<T>());
    if (empty) {
      chain.type = &typeid(EventCallback<T>);
      chain.event = std::make_shared<engine::Event<const T&>>();
      chain.count = [](const void* e) { return static_cast<const engine::Event<const T&>*>(e)->Count(); };
    }
  }

  template <typename T>
  static void OnListenerRemoving(MetaEventType type) {
    auto& table = Table();
    const auto it = table.find(type);
    if (it == table.end()) Fail("移除监听错误：{0}没有时间码", type, CallbackTypeName<T>());
    const Chain& chain = it->second;
    if (!chain.event || chain.count(chain.event.get()) == 0) Fail("移除监听错误：事件{0}没有对应的委托", type, CallbackTypeName<T>());
    if (*chain.type != typeid(EventCallback<T>))
      Fail("移除监听错误：尝试为事件{0}移除不同的类型的委托，移除的对象为{1}", type, CallbackTypeName<T>());
  }

  static void OnListenerRemoved(MetaEventType type);

  template <typename T>
  static void Run(MetaEventType type, const T& argument) {
    auto& table = Table();
    const auto it = table.find(type);
    if (it == table.end() || !it->second.event || *it->second.type != typeid(EventCallback<T>)) return;
    // Held here: a callback may remove the last listener, which drops the chain from the table.
    const std::shared_ptr<void> keep = it->second.event;
    static_cast<const engine::Event<const T&>*>(keep.get())->Invoke(argument);
  }
};
