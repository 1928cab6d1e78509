#pragma once
// The handle of one addressable load started by GameUtils::LoadAddressable: returned at once,
// done when the load completes (with the asset, or empty when it was missing). Copies share one
// load; two handles are equal when they name the same load.
#include <memory>
#include <string>

#include "engine/services/AssetLoader.h"

class AddressableHandle {
 public:
  AddressableHandle() = default;

  bool valid() const { return state_ != nullptr; }
  bool isDone() const { return state_ && state_->done; }
  // The loaded asset (empty until done, when missing, or once released).
  const engine::AssetHandle& asset() const { return state_ ? state_->asset : Empty(); }
  const std::string& address() const { return state_ ? state_->address : EmptyText(); }

  bool operator==(const AddressableHandle& other) const { return state_ == other.state_; }

 private:
  friend class GameUtils;
  struct State {
    std::string address;
    engine::AssetHandle asset;
    bool done = false;
    bool released = false;
  };
  explicit AddressableHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
  static const engine::AssetHandle& Empty() {
    static const engine::AssetHandle empty;
    return empty;
  }
  static const std::string& EmptyText() {
    static const std::string empty;
    return empty;
  }

  std::shared_ptr<State> state_;
};
