#pragma once
// Assets loaded in the background by address (a path under the asset root, extension included).
// The completion runs on the main thread (through MainThreadQueue). Each handle holds a reference
// to the loaded bytes; the asset is freed when its last handle is released, and a later load of
// the same address while a handle is alive shares the bytes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetHandle {
 public:
  AssetHandle() = default;

  bool valid() const { return data_ != nullptr; }
  explicit operator bool() const { return valid(); }
  // Only when valid().
  const std::string& address() const { return data_->address; }
  const std::vector<uint8_t>& bytes() const { return data_->bytes; }
  std::string_view text() const {
    return {reinterpret_cast<const char*>(data_->bytes.data()), data_->bytes.size()};
  }
  // Drops this handle's reference; the handle becomes empty.
  void Release() { data_.reset(); }
  bool operator==(const AssetHandle& other) const { return data_ == other.data_; }

 private:
  friend class AssetLoader;
  struct Data {
    std::string address;
    std::vector<uint8_t> bytes;
  };
  explicit AssetHandle(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
  std::shared_ptr<const Data> data_;
};

class AssetLoader {
 public:
  using Callback = std::function<void(AssetHandle)>;

  // Starts loading `address`; `done` gets the handle, or an empty one (with a warning logged)
  // when the asset is missing or the address is refused. Never calls `done` before returning.
  static void LoadAsync(std::string_view address, Callback done);
  // Reads on the calling thread instead of the reader thread; the completion still comes in the
  // next frame. A headless run that must replay frame for frame (a seeded simulation) turns this
  // on, so that no load takes a wall-time-dependent number of frames.
  static void SetReadOnCaller(bool onCaller);
  // Live handles to `address` (0 once all are released).
  static long HandleCount(std::string_view address);
};

}  // namespace engine
