/*
 * Checks how JSON text becomes a ClientStaticConfig and how its fields are read afterwards. The
 * Collect visitor goes the other way: it turns a record back into JSON through the record's own
 * Fields method, so one comparison with kGolden covers the whole record. Parsed feeds a document
 * through Parse, while Apply and SetInstance change the shared instance, which a test that touches
 * it has to put back. A fault in one field leaves that field at its built-in value and raises the
 * warning counter; a document that is no JSON object is refused as a whole. The counter is
 * cumulative, so tests compare it before and after a step.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "data/ClientStaticConfig.h"
#include "engine/core/Log.h"
#include "engine/services/FileIo.h"

namespace {

using ordered_json = nlohmann::ordered_json;

// Every field of a record as (key, value), in the record's order.
struct Collect {
  // Starts as an object because a default-constructed ordered_json is null, and a record without
  // fields would then compare as null instead of {}.
  ordered_json fields = ordered_json::object();

  // Called back by the record's Fields for a member, with its JSON key. Two members under the same
  // key would leave just the later one here, so the comparison with kGolden would miss a key.
  template <typename T>
  void Field(const char* name, T& value) {
    fields[name] = ToJson(value);
  }

  // Chosen at compile time by the member's type. Enums become their plain number, as the documents
  // write them, and gift lists recurse through Of. The discarded branches are not instantiated, so
  // GiftConfig needs no conversion of its own to JSON.
  template <typename T>
  static ordered_json ToJson(const T& value) {
    if constexpr (std::is_enum_v<T>) {
      return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, std::vector<GiftConfig>>) {
      ordered_json list = ordered_json::array();
      // The gift is copied on purpose: the list is const, and Of needs a record it can pass on by
      // non-const reference.
      for (GiftConfig gift : value) list.push_back(Of(gift));
      return list;
    } else {
      return value;
    }
  }

  // Each record gets its own Collect, so the keys of a gift nested in Gifts end up in their own
  // object and never among those of the outer configuration.
  template <typename R>
  static ordered_json Of(R& record) {
    Collect c;
    record.Fields(c);
    return c.fields;
  }
};

// Takes the configuration by value so that const objects and temporaries can be passed although Of
// wants a modifiable one.
ordered_json FieldsOf(ClientStaticConfig config) { return Collect::Of(config); }

// Every key of the document with its built-in value, in declaration order.
const char* const kGolden = R"({
  "VersionEnable": false, "GameServerAdress": "", "ResourceAdress": "", "GameUrl": "",
  "EnableADBanner": true, "EnableADFullScreen": true, "EnableADReward": true,
  "EnableADInterstitial": true, "EnableADSplash": true, "EnableADNative": true,
  "EnableGameLoginAD": 0, "EnableADCount": 0, "EnableADEndReport": 0, "EnableInGameAD": 0,
  "EnableInRoomAD": 0, "EnableShopAD": 0, "EnableReturnGameLoginAD": 0, "EnableReturnButtonAD": 0,
  "EnableSuitAD": 0, "EnablePetEventAD": 0, "EnablePettryAD": 0, "EnableDmmInGameAd": 0,
  "EnableDmmDieAd": 0, "EnableDieTaskDoneAD": 0, "EnableDieDiscussAD": 0,
  "AD_Main_In": 0, "AD_Main_Endin": 0, "AD_Match_In": 0, "AD_Mapintroduce_In": 0, "AD_Battle_In": 0,
  "AD_settle_In": 0, "AD_Defeat_In": 0, "AD_Victory_In": 0, "EnableLoopAD": 2,
  "EnableSettingButtonAD": 0, "EnablePauseButtonAD": 0, "EnableEquipmentButtonAD": 0,
  "EnableCharacterButtonAD": 0, "EnablePlayButtonAD": 0, "EnableShopButtonAD": 0,
  "EnablePassButtonAD": 0, "EnableSevendaysButtonAD": 0, "EnableDailyButtonAD": 0,
  "Enable60sAutoAD": 0, "TestAD": 0, "EnableFreeAD": false,
  "OrderADBanner": [], "OrderADFullScreen": [], "OrderADReward": [], "OrderADInterstitial": [],
  "OrderADSplash": [], "OrderADNative": [], "ServerCallBack": [], "OrderPay": [],
  "EnableTaskDoneAD": 0, "EnableDieAD": 0, "ChatType": 0, "EnableDayFreeVoice": false,
  "FreeVoiceNumber": 0, "IOSCheck": false, "GameAINumber": 0,
  "MetaBannerADInterVal": 60, "MetaInterADInterval": 60, "MetaFullScreenADInterval": 60,
  "MetaNativeADInterval": 60, "AD_GameLogin": 0, "AD_Death": 0, "AD_End": 0,
  "AD_ReturnToGameLogin": 0, "AutoFire": false, "AutoFireDefault": false, "LoopTime": 120,
  "ModeProbability": "100,100,100,100,100,100,0",
  "EnableStartWaveAD": 0, "EnableEndWaveAD": 0, "EnableStartShopAD": 0, "EnableEndGameAD": 0,
  "EnableBackToGameloginAD": 0, "RebirthCount": 3, "RebirthNeedADCount": 1,
  "ShopBuyAssetCount": 3, "ShopBuyAssetNeedADCount": 3, "ShopAssetParameter": 100,
  "CharacterADNumber": 99, "PauseADNumber": 99, "TestModeSwitch": false, "MIPaySwitch": false,
  "PassDataSwitch": false, "OpenMode": [1, 1, 1], "MixModePrice": 3, "PropLockPrice": 3,
  "OpenMixMode": true, "OpenMixModeDiff": -1, "OpenLevelUp": true,
  "LevelUpCost": [500, 500, 500, 500, 500, 500, 500, 500, 500, 500],
  "WeaponLevelUpCost": [50, 100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600,
                        100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600, 51200,
                        200, 400, 800, 1600, 3200, 6400, 12800, 25600, 51200, 102400,
                        500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000],
  "RecyclePrice": [50, 100, 2000, 10000], "AddDiamond": 100, "AddGolds": 1000,
  "EnableTeaching": false, "EnableLockRole": false, "OpenRealName": false,
  "ChildrenProtectionDay": [], "IDAuthenticateURL": "https://identity.arena-game.invalid/IDVerify",
  "XMAdHorizontal": false, "OpenSDKLogin": false, "Gifts": []
})";

// A refused document is recorded as a failure and the test goes on with the defaults. EXPECT is
// used because ASSERT returns without a value and so cannot stand in a function that returns one.
ClientStaticConfig Parsed(const std::string& json) {
  engine::Result<ClientStaticConfig> parsed = ClientStaticConfig::Parse(json);
  EXPECT_TRUE(parsed.ok()) << parsed.error();
  return parsed.ok() ? parsed.value() : ClientStaticConfig{};
}

// A value of the same type that differs from `value` (and passes the document's checks).
ordered_json Changed(const std::string& key, const ordered_json& value) {
  // The order of the branches matters: the two keys with special values are tested before the
  // general string and list cases that would otherwise catch them. Numbers move by 7, so 0 becomes
  // 7 and OpenMixModeDiff goes from -1 to 6.
  if (value.is_boolean()) return !value.get<bool>();
  if (value.is_number()) return value.get<int>() + 7;
  if (key == "IDAuthenticateURL") return "https://verify.example.org/IDVerify";
  if (value.is_string()) return value.get<std::string>() + "-x";
  // Gifts is an empty list in kGolden, so the general case below would give it the text "CSJ",
  // which is no gift entry and would be dropped, leaving the field unchanged. The entry lists its
  // keys in the record's order because the later comparison depends on order.
  if (key == "Gifts") {
    return ordered_json::parse(R"([{"Id": 5, "TypeId": 3, "IconIndex": 1, "Name": "Spring", "Context": "Txt_Gift",
                                  "Rate": 40, "Items": [1, 300], "LimitTime": 24}])");
  }
  ordered_json list = ordered_json::array();
  // An empty built-in list gives no hint of its element type; such lists are filled with a string.
  // Number lists keep their length, since a shortened one can be refused: [1, 1, 1] becomes [2, 2,
  // 2].
  if (value.empty()) list.push_back("CSJ");
  for (const auto& entry : value) list.push_back(entry.get<int>() + 1);
  return list;
}

TEST(ClientStaticConfigTest, EveryKeyHasItsBuiltInValue) {
  const ordered_json golden = ordered_json::parse(kGolden);
  // ordered_json compares objects member by member in sequence. A field that is added, renamed,
  // moved or given another default therefore fails here until kGolden is changed in the same way.
  EXPECT_EQ(FieldsOf(ClientStaticConfig{}), golden);
  // An empty document, and one with only keys of other readers, give exactly the defaults.
  EXPECT_EQ(FieldsOf(Parsed("{}")), golden);
  EXPECT_EQ(FieldsOf(Parsed(R"({"CSJRewardADMgr": {"SetAPPKEY": "k", "SetPOSID": "p"}, "Unknown": 1})")), golden);
}

TEST(ClientStaticConfigTest, EveryKeySetsItsOwnField) {
  const ordered_json golden = ordered_json::parse(kGolden);
  // Driven by kGolden, so a new key is covered as soon as it is listed there, provided that
  // Changed can produce a valid value for it.
  for (const auto& [key, value] : golden.items()) {
    SCOPED_TRACE(key);
    const ordered_json changed = Changed(key, value);
    ordered_json expected = golden;
    // Assigning to an existing key keeps its place, so the order still matches. All other keys
    // stay at their defaults, which also catches a key that writes into a neighbour's field:
    // RebirthCount at 10 must leave RebirthNeedADCount at 1.
    expected[key] = changed;
    EXPECT_EQ(FieldsOf(Parsed(ordered_json{{key, changed}}.dump())), expected);
  }
}

TEST(ClientStaticConfigTest, ADocumentThatDoesNotParseKeepsTheCurrentConfiguration) {
  ClientStaticConfig current;
  // 5 differs from the built-in 3, so a failed Apply that reset the instance to the defaults would
  // show.
  current.RebirthCount = 5;
  ClientStaticConfig::SetInstance(current);
  // Covers empty and cut-off text, three valid JSON values that are not objects, a trailing comma
  // and bytes that are not UTF-8. The text with the comma carries RebirthCount 3, so applying it
  // in part would replace the 5.
  for (const char* text : {"", "{", "[1, 2]", "null", "\"config\"", "{\"RebirthCount\": 3,}", "\xff\xfe"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ClientStaticConfig::Parse(text).ok());
    EXPECT_FALSE(ClientStaticConfig::Apply(text));
    EXPECT_EQ(ClientStaticConfig::Instance().RebirthCount, 5);
  }
  EXPECT_TRUE(ClientStaticConfig::Apply(R"({"RebirthCount": 1})"));
  EXPECT_EQ(ClientStaticConfig::Instance().RebirthCount, 1);
  // The instance is shared by the whole process; without this, later tests would start with
  // RebirthCount 1.
  ClientStaticConfig::SetInstance(ClientStaticConfig{});
}

TEST(ClientStaticConfigTest, AFaultyFieldKeepsItsBuiltInValueAndTheRestApplies) {
  // `kept` is JSON text, parsed before the comparison, so a string value needs its own quotes
  // inside the literal.
  struct Case {
    const char* json;
    const char* key;
    const char* kept;
  };
  // Values are not converted: 2.5 is not cut to 2, "99" is no number and 0 is no boolean. A list
  // stands or falls as a whole, so the single 3 in OrderPay discards "GooglePay" too. Lists
  // shorter than their built-in length are refused, such as 9 entries for LevelUpCost.
  const Case cases[] = {
      {R"({"OrderADReward": null, "RebirthCount": 4})", "OrderADReward", "[]"},
      {R"({"OpenMode": null, "RebirthCount": 4})", "OpenMode", "[1, 1, 1]"},
      {R"({"ChildrenProtectionDay": null, "RebirthCount": 4})", "ChildrenProtectionDay", "[]"},
      {R"({"OpenMode": [1, 0], "RebirthCount": 4})", "OpenMode", "[1, 1, 1]"},
      {R"({"LevelUpCost": [1, 2, 3, 4, 5, 6, 7, 8, 9], "RebirthCount": 4})", "LevelUpCost",
       "[500, 500, 500, 500, 500, 500, 500, 500, 500, 500]"},
      {R"({"RecyclePrice": [1, 2, 3], "RebirthCount": 4})", "RecyclePrice", "[50, 100, 2000, 10000]"},
      {R"({"RecyclePrice": "50,100", "RebirthCount": 4})", "RecyclePrice", "[50, 100, 2000, 10000]"},
      {R"({"PauseADNumber": "99", "RebirthCount": 4})", "PauseADNumber", "99"},
      {R"({"EnableADReward": 0, "RebirthCount": 4})", "EnableADReward", "true"},
      {R"({"MixModePrice": 2.5, "RebirthCount": 4})", "MixModePrice", "3"},
      {R"({"OrderPay": ["GooglePay", 3], "RebirthCount": 4})", "OrderPay", "[]"},
      {R"({"IDAuthenticateURL": "http://id.example.org/IDVerify", "RebirthCount": 4})", "IDAuthenticateURL",
       "\"https://identity.arena-game.invalid/IDVerify\""},
      {R"({"IDAuthenticateURL": "file:///etc/passwd", "RebirthCount": 4})", "IDAuthenticateURL",
       "\"https://identity.arena-game.invalid/IDVerify\""},
      {R"({"IDAuthenticateURL": "https://", "RebirthCount": 4})", "IDAuthenticateURL",
       "\"https://identity.arena-game.invalid/IDVerify\""},
      {R"({"IDAuthenticateURL": null, "RebirthCount": 4})", "IDAuthenticateURL",
       "\"https://identity.arena-game.invalid/IDVerify\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const uint64_t warnings = engine::log::counters().warn.load();
    const ordered_json fields = FieldsOf(Parsed(c.json));
    // The const object is indexed by key, which requires the key to exist, so `key` must be the
    // exact name of a field.
    EXPECT_EQ(fields[c.key], ordered_json::parse(c.kept));
    // The built-in value is 3, so 4 proves that the fields beside the faulty one were still read.
    EXPECT_EQ(fields["RebirthCount"], 4);
    EXPECT_GT(engine::log::counters().warn.load(), warnings);
  }
  // Longer arrays and an https address in capitals are taken as they are.
  const ClientStaticConfig long_ = Parsed(R"({"OpenMode": [1, 0, 1, 1], "IDAuthenticateURL": "HTTPS://id.example.org/IDVerify"})");
  EXPECT_EQ(long_.OpenMode, (std::vector<int32_t>{1, 0, 1, 1}));
  EXPECT_EQ(long_.IDAuthenticateURL, "HTTPS://id.example.org/IDVerify");
}

TEST(ClientStaticConfigTest, GiftEntriesAreCheckedOneByOne) {
  // Entries 1 and 6 survive, in their order. The others fail on their own: types 9 and -1 are
  // unknown, [2, 50, 3] does not split into pairs, a plain string is no entry and Name must be
  // text.
  const ClientStaticConfig config = Parsed(R"({"Gifts": [
      {"Id": 1, "TypeId": 3, "Name": "Gold", "Rate": 50, "Items": [1, 500, 2, 20], "LimitTime": 24},
      {"Id": 2, "TypeId": 9, "Name": "Unknown type", "Items": []},
      {"Id": 3, "TypeId": 4, "Name": "Odd pairs", "Items": [2, 50, 3]},
      "not a gift",
      {"Id": 5, "TypeId": 2, "Name": 12},
      {"Id": 6, "TypeId": 4, "Name": "Multiplier", "Items": [2, 60, 3, 40], "LimitTime": -1},
      {"Id": 7, "TypeId": -1}
  ]})");
  // An ASSERT, because the lines below index into the list and would read past its end if entries
  // were missing.
  ASSERT_EQ(config.Gifts.size(), 2u);
  EXPECT_EQ(config.Gifts[0].Id, 1);
  EXPECT_EQ(config.Gifts[0].TypeId, GiftType::Goods);
  EXPECT_EQ(config.Gifts[0].Items, (std::vector<int32_t>{1, 500, 2, 20}));
  EXPECT_EQ(config.Gifts[1].Id, 6);
  EXPECT_EQ(config.Gifts[1].LimitTime, -1);
  // A Gifts value that is no array gives an empty list, while the document as a whole is still
  // accepted.
  EXPECT_TRUE(Parsed(R"({"Gifts": null})").Gifts.empty());
  EXPECT_TRUE(Parsed(R"({"Gifts": {"Id": 1}})").Gifts.empty());
}

// A file that cannot be read becomes empty text, which Parse refuses, so a missing fixture shows
// up as a failure in Parsed.
std::string ConfigFixture(const char* name) {
  return engine::ReadWholeFile(std::string(GAME_SOURCE_DIR) + "/tests/data/fixtures/saves/" + name).value_or("");
}

TEST(ClientStaticConfigTest, DocumentFixtures) {
  const ClientStaticConfig full = Parsed(ConfigFixture("config_full.json"));
  EXPECT_FALSE(full.EnableADBanner);
  EXPECT_EQ(full.OrderADReward, (std::vector<std::string>{"CSJ", "GDT", "KS"}));
  EXPECT_EQ(full.RebirthCount, 2);
  // 600 and the 1600 below differ from the built-in 500 and 2000, so both must come from the
  // document.
  EXPECT_EQ(full.LevelUpCostAt(3), 600);
  EXPECT_EQ(full.RecyclePriceAt(3), 1600);
  EXPECT_EQ(full.WeaponLevelUpCostAt(2, 3), 800);  // not in the document
  EXPECT_EQ(full.IDAuthenticateURL, "https://id.example.org/IDVerify");
  ASSERT_EQ(full.Gifts.size(), 3u);
  EXPECT_EQ(full.Gifts[1].TypeId, GiftType::NotLevel);
  EXPECT_EQ(full.Gifts[2].Name, "Hero");

  const ClientStaticConfig faulty = Parsed(ConfigFixture("config_faulty.json"));
  const ClientStaticConfig defaults;
  EXPECT_EQ(faulty.RebirthCount, 3);
  EXPECT_TRUE(faulty.OrderADReward.empty());
  EXPECT_EQ(faulty.OpenMode, defaults.OpenMode);
  EXPECT_EQ(faulty.WeaponLevelUpCost, defaults.WeaponLevelUpCost);
  EXPECT_EQ(faulty.IDAuthenticateURL, defaults.IDAuthenticateURL);
  ASSERT_EQ(faulty.Gifts.size(), 1u);
  EXPECT_EQ(faulty.Gifts[0].Id, 3);
  // The built-in value is 99, so 12 shows that a valid field is still taken from a document with
  // faults elsewhere.
  EXPECT_EQ(faulty.PauseADNumber, 12);
}

TEST(ClientStaticConfigTest, TableLookupsFollowTheirReadersIndexRules) {
  // The three tables count differently. Weapon costs take a tier from 1 and a level from 0, so
  // tier 4, level 9 is entry 39, the last of 40. Recycle prices count from 1, so 3 reads the third
  // entry, 2000. Level-up costs count from 0.
  const ClientStaticConfig defaults;
  EXPECT_EQ(defaults.WeaponLevelUpCostAt(2, 3), 800);  // entry 3 + 20 - 10 = 13
  EXPECT_EQ(defaults.WeaponLevelUpCostAt(1, 0), 50);
  EXPECT_EQ(defaults.WeaponLevelUpCostAt(4, 9), 256000);
  EXPECT_EQ(defaults.RecyclePriceAt(3), 2000);
  EXPECT_EQ(defaults.LevelUpCostAt(9), 500);
  // By the same formula these give entries -5, 40, 40 and -1, all outside the table, and the
  // lookup answers 0 instead of reading there.
  for (auto [tier, level] : {std::pair{0, 5}, {5, 0}, {4, 10}, {1, -1}}) {
    EXPECT_EQ(defaults.WeaponLevelUpCostAt(tier, level), 0) << tier << "/" << level;
  }
  EXPECT_EQ(defaults.RecyclePriceAt(0), 0);
  EXPECT_EQ(defaults.RecyclePriceAt(5), 0);
  EXPECT_EQ(defaults.LevelUpCostAt(10), 0);

  const ClientStaticConfig modes = Parsed(R"({"OpenMode": [1, 0, 1]})");
  EXPECT_TRUE(modes.IsModeOpen(0));
  EXPECT_FALSE(modes.IsModeOpen(1));
  EXPECT_TRUE(modes.IsModeOpen(2));
  // A mode without an entry in the list counts as closed.
  EXPECT_FALSE(modes.IsModeOpen(3));
}

TEST(ClientStaticConfigTest, NegativeRunCountsReadAsZeroWithOneWarningEach) {
  const ClientStaticConfig given = Parsed(R"({"RebirthCount": 2, "RebirthNeedADCount": 0, "ShopBuyAssetCount": 7})");
  EXPECT_EQ(given.RebirthCountOrZero(), 2);
  EXPECT_EQ(given.RebirthNeedADCountOrZero(), 0);
  EXPECT_EQ(given.ShopBuyAssetCountOrZero(), 7);

  const ClientStaticConfig negative = Parsed(R"({"RebirthCount": -2, "RebirthNeedADCount": -1, "ShopBuyAssetCount": -2147483648})");
  // Read after parsing, so that only warnings from the getters are counted.
  const uint64_t warnings = engine::log::counters().warn.load();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(negative.RebirthCountOrZero(), 0);
    EXPECT_EQ(negative.RebirthNeedADCountOrZero(), 0);
    EXPECT_EQ(negative.ShopBuyAssetCountOrZero(), 0);
  }
  // Nine reads give three warnings: each of the three fields warns on its first read and stays
  // quiet in the later rounds.
  EXPECT_EQ(engine::log::counters().warn.load() - warnings, 3u);
}

}  // namespace
