#include "engine/services/JsonReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/services/TestSupport.h"

namespace engine {
namespace {

enum class GiftType { None, Weapon, Role, Goods, NotLevel };

struct Gift {
  int Id = 0;
  GiftType TypeId = GiftType::None;
  std::string Name;
  std::vector<int> Items;
  template <typename A>
  void Fields(A& a) {
    a.Field("Id", Id);
    a.Field("TypeId", TypeId);
    a.Field("Name", Name);
    a.Field("Items", Items);
  }
  bool operator==(const Gift&) const = default;
};

struct Limits {
  int Max = 10;
  template <typename A>
  void Fields(A& a) {
    a.Field("Max", Max);
  }
  bool operator==(const Limits&) const = default;
};

struct Config {
  bool EnableADBanner = true;
  int RebirthCount = 3;
  int64_t BigNumber = 0;
  float Scale = 1.f;
  std::string ModeProbability = "100,100,0";
  std::optional<std::string> IDAuthenticateURL = "https://id.example/IDVerify";
  std::vector<std::string> OrderADReward;
  std::vector<int> OpenMode = {1, 1, 1};
  std::vector<Gift> Gifts;
  Limits Limit;
  template <typename A>
  void Fields(A& a) {
    a.Field("EnableADBanner", EnableADBanner);
    a.Field("RebirthCount", RebirthCount);
    a.Field("BigNumber", BigNumber);
    a.Field("Scale", Scale);
    a.Field("ModeProbability", ModeProbability);
    a.Field("IDAuthenticateURL", IDAuthenticateURL);
    a.Field("OrderADReward", OrderADReward);
    a.Field("OpenMode", OpenMode);
    a.Field("Gifts", Gifts);
    a.Field("Limit", Limit);
  }
  bool operator==(const Config&) const = default;
};

TEST(JsonReader, EmptyObjectGivesTheDefaults) {
  const Result<Config> r = FromJsonText<Config>("{}");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), Config{});
}

TEST(JsonReader, KnownKeysSetFieldsAndUnknownOnesAreIgnored) {
  const Result<Config> r = FromJsonText<Config>(R"({
    "EnableADBanner": false, "RebirthCount": 5, "BigNumber": 9007199254740993, "Scale": 2,
    "OrderADReward": ["CSJ", "GDT"], "OpenMode": [1, 0, 1],
    "Gifts": [{"Id": 4, "TypeId": 3, "Name": "Pack", "Items": [1, 500, 2, 10], "Extra": {"x": 1}}],
    "Limit": {"Max": 2}, "AdUnitIds": {"CSJ": "123"}, "NotAField": null })");
  ASSERT_TRUE(r.ok()) << r.error();
  const Config& c = r.value();
  EXPECT_FALSE(c.EnableADBanner);
  EXPECT_EQ(c.RebirthCount, 5);
  EXPECT_EQ(c.BigNumber, 9007199254740993LL);
  EXPECT_EQ(c.Scale, 2.f);  // an integer is a fine float
  EXPECT_EQ(c.ModeProbability, "100,100,0");
  EXPECT_EQ(c.OrderADReward, (std::vector<std::string>{"CSJ", "GDT"}));
  EXPECT_EQ(c.OpenMode, (std::vector<int>{1, 0, 1}));
  ASSERT_EQ(c.Gifts.size(), 1u);
  EXPECT_EQ(c.Gifts[0], (Gift{4, GiftType::Goods, "Pack", {1, 500, 2, 10}}));
  EXPECT_EQ(c.Limit.Max, 2);
}

TEST(JsonReader, NullEmptiesTextsListsAndOptionals) {
  const Result<Config> r =
      FromJsonText<Config>(R"({"ModeProbability": null, "IDAuthenticateURL": null, "OpenMode": null, "Limit": null})");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->ModeProbability, "");
  EXPECT_FALSE(r->IDAuthenticateURL.has_value());
  EXPECT_TRUE(r->OpenMode.empty());
  EXPECT_EQ(r->Limit, Limits{});
}

TEST(JsonReader, WrongTypeIsAnErrorNamingTheField) {
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {R"({"RebirthCount": "3"})", "RebirthCount"},
      {R"({"RebirthCount": 2.5})", "RebirthCount"},
      {R"({"RebirthCount": 3000000000})", "RebirthCount"},
      {R"({"RebirthCount": null})", "RebirthCount"},
      {R"({"EnableADBanner": 1})", "EnableADBanner"},
      {R"({"Scale": "1.5"})", "Scale"},
      {R"({"ModeProbability": 100})", "ModeProbability"},
      {R"({"OpenMode": {"0": 1}})", "OpenMode"},
      {R"({"OpenMode": [1, "x"]})", "OpenMode[1]"},
      {R"({"Limit": [2]})", "Limit"},
      {R"({"Gifts": [{"Id": 1}, {"Id": 2, "Items": [1, true]}]})", "Gifts[1].Items[1]"},
  };
  for (const auto& c : cases) {
    const Result<Config> r = FromJsonText<Config>(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.error().find(std::string("field ") + c.field + ":"), std::string::npos) << r.error();
  }
}

TEST(JsonReader, MalformedDocumentIsAnErrorNotAnException) {
  for (const char* text : {"", "{", "{\"RebirthCount\": 3,}", "not json", "[1, 2]", "42", "{\"a\": 1} trailing"}) {
    Result<Config> r = Result<Config>::Fail("unset");
    EXPECT_NO_THROW(r = FromJsonText<Config>(text)) << text;
    EXPECT_FALSE(r.ok()) << text;
    EXPECT_FALSE(r.error().empty()) << text;
  }
}

TEST(JsonReader, DataAssetIsReadByItsPathWithoutExtension) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "Singletons");
  std::ofstream(dir / "Singletons/Config.json") << R"({"RebirthCount": 4})";
  Assets::SetRoot(dir.path());
  const Result<Config> found = LoadJsonAsset<Config>("Singletons/Config");
  const Result<Config> missing = LoadJsonAsset<Config>("Singletons/Absent");
  const Result<Config> escaping = LoadJsonAsset<Config>("../Singletons/Config");
  Assets::SetRoot("");
  ASSERT_TRUE(found.ok()) << found.error();
  EXPECT_EQ(found->RebirthCount, 4);
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(escaping.ok());
}

}  // namespace
}  // namespace engine
