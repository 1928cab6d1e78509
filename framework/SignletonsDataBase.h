#pragma once
// The base of data-asset singletons: the asset "Singletons/<TypeName>" (TypeName without
// namespaces; the file is <asset root>/Singletons/<TypeName>.json) is loaded on first use.
//
// How T is built from the asset's JSON (the customization point for data classes):
//   - T declares   static engine::Result<T> LoadFromAsset(const nlohmann::json& json);
//     and returns Fail when the document is not a T; or
//   - T is a plain record (engine/services/Record.h: a Fields(a) member listing its fields) and is
//     read with engine::FromJsonValue<T>.
//
//   class GameData : public SignletonsDataBase<GameData> {
//    public:
//     static engine::Result<GameData> LoadFromAsset(const nlohmann::json& json);
//   };
//   GameData* data = GameData::Instance();  // null while no readable asset exists
//
// A missing asset, or one that is not a T, leaves the instance empty, with one error line naming
// the file (once per asset root), and the load is tried again on the next call.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/services/AssetLoader.h"
#include "engine/services/Assets.h"
#include "engine/services/JsonReader.h"
#include "engine/services/Record.h"
#include "engine/services/Result.h"
#include "framework/TypeName.h"

template <typename T>
concept LoadsFromAsset = requires(const nlohmann::json& j) {
  { T::LoadFromAsset(j) } -> std::same_as<engine::Result<T>>;
};

template <typename T>
class SignletonsDataBase {
 public:
  // "Singletons/" followed by the type name of T.
  static const std::string& Path() {
    static const std::string path = "Singletons/" + ShortTypeNameOf<T>();
    return path;
  }

  // The loaded asset, loading it when empty; while a preload runs, the current value as it is.
  static T* Instance() {
    if (!m_instance && !isCaching) {
      if (!engine::Assets::Exists(Path() + ".json")) ReportOnce("is missing");
      else if (auto text = engine::Assets::LoadDataAsset(Path())) Store(*text);
    }
    return m_instance.get();
  }
  static void SetInstance(std::shared_ptr<T> value) { m_instance = std::move(value); }
  // Whether the asset is loaded now; unlike Instance, never loads it.
  static bool Loaded() { return m_instance != nullptr; }
  static bool IsCaching() { return isCaching; }

  // Loads the asset in the background, one frame at a time; ends at once when already loaded.
  static engine::Routine Preload() {
    if (m_instance) co_return;
    isCaching = true;
    // Cleared however the routine ends, even when it is stopped.
    struct Guard {
      ~Guard() { isCaching = false; }
    } guard;
    auto result = std::make_shared<std::optional<engine::AssetHandle>>();
    engine::AssetLoader::LoadAsync(Path() + ".json", [result](engine::AssetHandle h) { *result = std::move(h); });
    while (!result->has_value()) co_await engine::NextFrame{};
    if (**result) Store((*result)->text());
  }

 protected:
  static inline std::shared_ptr<T> m_instance;
  static inline bool isCaching = false;

 private:
  static engine::Result<T> Read(const nlohmann::json& json) {
    if constexpr (LoadsFromAsset<T>) {
      return T::LoadFromAsset(json);
    } else {
      static_assert(engine::Record<T>,
                    "a data-asset singleton declares static engine::Result<T> LoadFromAsset(const nlohmann::json&) "
                    "or is a plain record with Fields()");
      return engine::FromJsonValue<T>(json);
    }
  }

  static void ReportOnce(const std::string& fault) {
    if (reportedRoot_ && *reportedRoot_ == engine::Assets::Root()) return;
    reportedRoot_ = engine::Assets::Root();
    engine::log::Error("{}.json {}; the game goes on without it", Path(), fault);
  }

  static inline std::optional<std::string> reportedRoot_;

  static void Store(std::string_view text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
      ReportOnce("is not a JSON document");
      return;
    }
    engine::Result<T> read = Read(json);
    if (!read) {
      ReportOnce("is not a " + ShortTypeNameOf<T>() + ": " + read.error());
      return;
    }
    m_instance = std::make_shared<T>(std::move(read).value());
  }
};
