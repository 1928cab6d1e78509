#pragma once
// The shipped database and its item service, read from the build's assets through the game's own
// loaders, for the tests that check the content itself.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "data/ItemService.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"

struct ShippedAssets {
  std::shared_ptr<GameData> db;
  std::shared_ptr<ItemService> items;

  // Sets a memory store and the assets root (Unload puts both back); a load that fails is a test
  // failure and leaves the pointers empty.
  void Load() {
    engine::SetStore(engine::MakeMemoryStore());
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
    auto loaded = GameData::LoadFromPath("Singletons/GameData");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    db = std::make_shared<GameData>(std::move(loaded).value());
    const auto text = engine::Assets::LoadDataAsset("Singletons/ItemService");
    ASSERT_TRUE(text) << "no Singletons/ItemService.json";
    auto service = ItemService::Load(nlohmann::json::parse(*text), "Singletons/ItemService.json", db.get());
    ASSERT_TRUE(service.ok()) << service.error();
    items = std::make_shared<ItemService>(std::move(service).value());
  }
  void Unload() {
    items.reset();
    db.reset();
    engine::Assets::SetRoot("");
    engine::SetStore(nullptr);
  }
};
