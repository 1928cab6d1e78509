/*
 * Reads assets on a worker thread, or on the caller's when so set, and hands them to callbacks
 * through the main thread's queue. The cache holds weak references, so handles alive at once can
 * share one copy of the bytes, but the cache itself keeps nothing in memory. Its mutex is held
 * neither during a read nor during a callback.
 */
#include "engine/services/AssetLoader.h"

#include <map>
#include <mutex>
#include <optional>

#include "engine/services/Assets.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/services/WorkerThread.h"

namespace engine {
namespace {

struct Cache {
  std::mutex mutex;
  std::map<std::string, std::weak_ptr<const void>, std::less<>> loaded;
};

Cache& TheCache() {
  static Cache c;
  return c;
}

bool readOnCaller = false;

WorkerThread& Reader() {
  static WorkerThread worker;
  return worker;
}

}  // namespace

void AssetLoader::LoadAsync(std::string_view address, Callback done) {
  {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    auto it = cache.loaded.find(address);
    if (auto alive = it == cache.loaded.end() ? nullptr : it->second.lock()) {
      AssetHandle handle(std::static_pointer_cast<const AssetHandle::Data>(std::move(alive)));
      // Even a hit is answered through the queue, as a read is, instead of calling done from here.
      MainThreadQueue::Post([handle = std::move(handle), done = std::move(done)] { done(handle); });
      return;
    }
  }
  auto read = [address = std::string(address), done = std::move(done)]() mutable {
    std::optional<std::vector<uint8_t>> bytes = Assets::LoadBytes(address);
    MainThreadQueue::Post([address = std::move(address), bytes = std::move(bytes), done = std::move(done)]() mutable {
      if (!bytes) {
        // A failed read gives an empty handle and leaves no cache entry, so the next request reads
        // again.
        done(AssetHandle());
        return;
      }
      std::shared_ptr<const AssetHandle::Data> data;
      {
        Cache& cache = TheCache();
        std::lock_guard lock(cache.mutex);
        // Expired entries go first, because emplace would not replace one left under this address.
        std::erase_if(cache.loaded, [](const auto& entry) { return entry.second.expired(); });
        auto it = cache.loaded.find(address);
        // Two requests made before the first has finished both read the bytes; the later one drops
        // its own if the first's are still held.
        if (it != cache.loaded.end()) {
          data = std::static_pointer_cast<const AssetHandle::Data>(it->second.lock());
        } else {
          auto fresh = std::make_shared<AssetHandle::Data>(AssetHandle::Data{address, std::move(*bytes)});
          cache.loaded.emplace(address, fresh);
          data = std::move(fresh);
        }
      }
      done(AssetHandle(std::move(data)));
    });
  };
  if (readOnCaller) read();
  else Reader().Run(std::move(read));
}

void AssetLoader::SetReadOnCaller(bool onCaller) { readOnCaller = onCaller; }

long AssetLoader::HandleCount(std::string_view address) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  auto it = cache.loaded.find(address);
  return it == cache.loaded.end() ? 0 : it->second.use_count();
}

}  // namespace engine
