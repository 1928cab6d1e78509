/*
 * Checks that records survive the trip to XML text and back, in memory and through files. Each
 * record lists its members once in a Fields template, and that one list serves both ToXml and
 * FromXml. Most tests build a Profile, write it, read it back and compare with the defaulted
 * operator==, so a member missing from Fields shows up only if the test gives it a value other
 * than its default. Failures come back as a Result with an error text, not as a half-filled
 * record.
 */
#include "engine/services/XmlArchive.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <limits>
#include <locale>
#include <random>

#include "tests/engine/services/TestSupport.h"

namespace engine {
namespace {

struct StatPair {
  // Names the element that wraps each entry when the record stands in a list, as in <StatPair>.
  static constexpr const char* kXmlName = "StatPair";
  std::string Item1;
  int Item2 = 0;
  template <typename A>
  void Fields(A& a) {
    a.Field("Item1", Item1);
    a.Field("Item2", Item2);
  }
  bool operator==(const StatPair&) const = default;
};

struct Piece {
  static constexpr const char* kXmlName = "Piece";
  std::vector<StatPair> ExtraEffects;
  int Id = 0;
  bool IsEquip = false;
  template <typename A>
  void Fields(A& a) {
    a.Field("ExtraEffects", ExtraEffects);
    a.Field("Id", Id);
    a.Field("IsEquip", IsEquip);
  }
  bool operator==(const Piece&) const = default;
};

// Has no kXmlName because it is used only as a member: its element takes the field's name,
// Options.
struct Settings {
  int Volume = 80;
  float Gamma = 2.2f;
  template <typename A>
  void Fields(A& a) {
    a.Field("Volume", Volume);
    a.Field("Gamma", Gamma);
  }
  bool operator==(const Settings&) const = default;
};

struct Profile {
  static constexpr const char* kXmlName = "Profile";
  // Four zeros rather than an empty list, so a test can tell a list missing from the document from
  // one that is present and empty.
  std::vector<int> WeaponLocks = std::vector<int>(4, 0);
  std::vector<std::string> Names;
  std::vector<float> Speeds;
  std::vector<bool> Flags;
  std::vector<Piece> Pieces;
  Settings Options;
  int PassLevel = 1;
  int64_t ExpireTime = 0;
  float GameGold = 0.f;
  double Exact = 0.0;
  bool ShowFrameRate = true;
  std::string Nick;
  std::optional<std::string> LanguageCode;
  template <typename A>
  void Fields(A& a) {
    a.Field("WeaponLocks", WeaponLocks);
    a.Field("Names", Names);
    a.Field("Speeds", Speeds);
    a.Field("Flags", Flags);
    a.Field("Pieces", Pieces);
    a.Field("Options", Options);
    a.Field("PassLevel", PassLevel);
    a.Field("ExpireTime", ExpireTime);
    a.Field("GameGold", GameGold);
    a.Field("Exact", Exact);
    a.Field("ShowFrameRate", ShowFrameRate);
    a.Field("Nick", Nick);
    // An optional without a value writes no element, which keeps "not set" apart from an empty
    // text.
    a.Field("LanguageCode", LanguageCode);
  }
  bool operator==(const Profile&) const = default;
};

// Gives each member a value other than its default, so one that is dropped in writing or reading
// makes the comparison fail.
Profile FullProfile() {
  Profile p;
  p.WeaponLocks = {1, 0, 0, 1};
  // Covers an empty text, one of spaces only, markup characters, non-ASCII text and line breaks
  // including a carriage return, which XML parsers normally fold into a newline unless it is
  // escaped.
  p.Names = {"Axe", "", "  ", "a<b&c>\"d'", "简体中文", "two\nlines\r\nhere"};
  // The extremes need full float precision to come back unchanged. Negative zero must stay last,
  // since the round trip test looks at its sign through back().
  p.Speeds = {0.1f, 1.f / 3.f, -2.5e-7f, 16777216.f, std::numeric_limits<float>::max(),
              std::numeric_limits<float>::denorm_min(), -0.f};
  p.Flags = {true, false, true};
  p.Pieces = {Piece{{{"stat_max_hp", 3}, {"stat_luck", -2}}, 7, true}, Piece{{}, 8, false}};
  p.Options = {55, 1.8f};
  p.PassLevel = 12;
  // Beyond 32 bits, so a reader that went through int would lose it.
  p.ExpireTime = 1'700'000'000'123LL;
  p.GameGold = 1234.5678f;
  // The sum is 0.30000000000000004 as a double, so it needs 17 significant digits to come back
  // exactly.
  p.Exact = 0.1 + 0.2;
  p.ShowFrameRate = false;
  p.Nick = "Player 1";
  p.LanguageCode = "zh-CN";
  return p;
}

TEST(XmlArchive, RoundTripKeepsEveryMemberExactly) {
  const Profile p = FullProfile();
  const std::string xml = ToXml(p);
  const Result<Profile> back = FromXml<Profile>(xml);
  ASSERT_TRUE(back.ok()) << back.error() << "\n" << xml;
  EXPECT_EQ(back.value(), p) << xml;
  // The comparison above cannot see this, because -0.f == 0.f holds.
  EXPECT_TRUE(std::signbit(back->Speeds.back()));
  // Written as the game's save form expects.
  EXPECT_NE(xml.find("<WeaponLocks>"), std::string::npos);
  EXPECT_NE(xml.find("<int>1</int>"), std::string::npos);
  EXPECT_NE(xml.find("<string>Axe</string>"), std::string::npos);
  EXPECT_NE(xml.find("<boolean>true</boolean>"), std::string::npos);
  EXPECT_NE(xml.find("<StatPair>"), std::string::npos);
  EXPECT_NE(xml.find("<ShowFrameRate>false</ShowFrameRate>"), std::string::npos);
  // The float nearest to 1234.5678 is about 1234.56775, which comes out as 1234.5677 in eight
  // digits.
  EXPECT_NE(xml.find("<GameGold>1234.5677</GameGold>"), std::string::npos) << xml;
  // Elements follow the order of the calls in Fields.
  EXPECT_LT(xml.find("<WeaponLocks>"), xml.find("<PassLevel>"));
}

// The writer into a kept string writes what the document writes, byte for byte, whatever the
// record holds; and a string with room from an earlier record takes the next one in that room.
TEST(XmlArchive, TheKeptTextWriterWritesWhatTheDocumentWrites) {
  Profile odd = FullProfile();
  // Explicit lengths keep the embedded NULs, where a plain literal would end at the first one. The
  // first length of 12 also takes in the literal's terminating NUL.
  odd.Names = {std::string("\x01\x1f\ttab\r\nend", 12), std::string("\0after a NUL", 12), "&amp; <tag/> ]]>"};
  odd.Nick = std::string("cut\0here", 8);
  odd.Pieces = {Piece{{{"", 0}}, -1, false}};
  Profile emptied;
  emptied.WeaponLocks.clear();
  emptied.Nick.clear();
  emptied.LanguageCode = "";
  const struct {
    const char* what;
    Profile profile;
  } cases[] = {
      {"every kind of member", FullProfile()},
      {"a new record", Profile{}},
      {"control characters, NULs and markup in texts", odd},
      {"empty lists, texts and optional", emptied},
  };
  // Shared by all cases on purpose: the short second record follows a long one, so leftover text
  // would break the comparison.
  std::string kept;
  for (const auto& c : cases) {
    XmlTextWriter::Document(c.profile, kept);
    EXPECT_EQ(kept, ToXml(c.profile)) << c.what;
  }

  XmlTextWriter::Document(FullProfile(), kept);
  // An unchanged address and capacity afterwards show that the string was not reallocated.
  const char* room = kept.data();
  const size_t capacity = kept.capacity();
  XmlTextWriter::Document(Profile{}, kept);
  EXPECT_EQ(kept, ToXml(Profile{}));
  EXPECT_EQ(kept.data(), room) << "a shorter record is written in the room of the longer one";
  EXPECT_EQ(kept.capacity(), capacity);
}

TEST(XmlArchive, FloatsRoundTripOverManyValues) {
  // The fixed seed makes each run test the same values.
  std::mt19937 rng(7);
  Profile p;
  for (int i = 0; i < 2000; ++i) {
    uint32_t bits = rng();
    float f;
    // Copying raw bits reaches the whole range of exponents, tiny and huge alike, which drawing
    // from a numeric interval would hardly do.
    std::memcpy(&f, &bits, sizeof f);
    // NaN must stay out because it is unequal to itself and would fail the list comparison;
    // infinities are left out too.
    if (std::isfinite(f)) p.Speeds.push_back(f);
  }
  const Result<Profile> back = FromXml<Profile>(ToXml(p));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->Speeds, p.Speeds);
}

// A numeric punctuation with ',' as the decimal mark and '.' grouping, as in German.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character's value is the group size, so streams would print 1234567 as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

TEST(XmlArchive, CommaDecimalLocaleChangesNothing) {
  const Profile p = FullProfile();
  const std::string plain = ToXml(p);

  // The locale object takes ownership of the facet. It has no name, so it cannot be relied on to
  // change the C locale as well, which is set separately below.
  const std::locale savedGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // Copied into a string because a later setlocale call may overwrite the returned buffer.
  const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
  // Fails where the German locale is not installed; the C++ global locale still covers the comma
  // case then.
  const bool haveGerman = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);

  const std::string underComma = ToXml(p);
  const Result<Profile> back = FromXml<Profile>(plain);

  // Both locales are restored before the checks, since a failing ASSERT returns early and would
  // leave the comma locale to later tests.
  std::setlocale(LC_NUMERIC, savedC.c_str());
  std::locale::global(savedGlobal);

  if (haveGerman) {
    EXPECT_STREQ(probe, "1,5");  // the C locale really did change
  }
  EXPECT_EQ(underComma, plain);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back.value(), p);
}

TEST(XmlArchive, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  const Result<Profile> back = FromXml<Profile>(
      "<?xml version=\"1.0\"?><Profile><PassLevel>5</PassLevel><Retired>x</Retired>"
      "<Options><Gamma>1.5</Gamma></Options><Names><string>a</string><other>b</other></Names></Profile>");
  ASSERT_TRUE(back.ok()) << back.error();
  Profile expected;
  expected.PassLevel = 5;
  // Only Gamma was given, so Volume inside the same record stays at 80.
  expected.Options.Gamma = 1.5f;
  // The <other> entry is skipped, as it is not the <string> that this list's entries use.
  expected.Names = {"a"};
  EXPECT_EQ(back.value(), expected);
  EXPECT_EQ(back->WeaponLocks, std::vector<int>(4, 0));  // the default, not emptied
  EXPECT_FALSE(back->LanguageCode.has_value());
  EXPECT_TRUE(back->ShowFrameRate);

  // A list that is present but empty replaces the default.
  const Result<Profile> emptied = FromXml<Profile>("<Profile><WeaponLocks /></Profile>");
  ASSERT_TRUE(emptied.ok());
  EXPECT_TRUE(emptied->WeaponLocks.empty());
}

TEST(XmlArchive, AbsentOptionalIsLeftOutAndEmptyTextKept) {
  Profile p;
  p.Nick = "";
  const std::string xml = ToXml(p);
  EXPECT_EQ(xml.find("LanguageCode"), std::string::npos);
  // Nick is a plain string, so it is written even when empty, unlike the unset optional.
  EXPECT_NE(xml.find("<Nick />"), std::string::npos) << xml;
  p.LanguageCode = "";
  const Result<Profile> back = FromXml<Profile>(ToXml(p));
  ASSERT_TRUE(back.ok());
  ASSERT_TRUE(back->LanguageCode.has_value());
  EXPECT_EQ(*back->LanguageCode, "");
}

TEST(XmlArchive, BrokenDocumentIsRejectedWhole) {
  const std::string good = ToXml(FullProfile());
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() / 2)},
      {"not xml", "{\"PassLevel\": 3}"},
      {"another record", "<Piece><Id>1</Id></Piece>"},
      {"number with comma", "<Profile><PassLevel>7</PassLevel><GameGold>1,5</GameGold></Profile>"},
      {"int with text", "<Profile><PassLevel>7x</PassLevel></Profile>"},
      {"int out of range", "<Profile><PassLevel>99999999999</PassLevel></Profile>"},
      {"bad bool", "<Profile><ShowFrameRate>yes</ShowFrameRate></Profile>"},
      {"bad entry deep inside",
       "<Profile><PassLevel>7</PassLevel><Pieces><Piece><Id>1</Id></Piece><Piece><Id>two</Id></Piece></Pieces></Profile>"},
  };
  // Several cases hold a valid PassLevel of 7 before the bad value, so a good start must not turn
  // the result into a success.
  for (const auto& c : cases) {
    const Result<Profile> r = FromXml<Profile>(c.text);
    EXPECT_FALSE(r.ok()) << c.why;
    EXPECT_FALSE(r.error().empty()) << c.why;
  }
  // Index 8 is the last case, so new cases belong after it. Its first Piece is valid and the
  // second is not, and the error must give the path to the bad element.
  const Result<Profile> deep = FromXml<Profile>(cases[8].text);
  EXPECT_NE(deep.error().find("Pieces/Piece/Id"), std::string::npos) << deep.error();
}

TEST(XmlArchive, FileIsReplacedWholeOnDisk) {
  test::TempDir dir;
  const std::string path = dir / "profile.xml";
  Profile first = FullProfile();
  ASSERT_TRUE(SaveXmlFile(path, first).ok());
  Profile second = first;
  // A single changed member tells the second save from the first.
  second.PassLevel = 99;
  ASSERT_TRUE(SaveXmlFile(path, second).ok());
  const Result<Profile> back = LoadXmlFile<Profile>(path);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back.value(), second);
  // Only the file itself is left: no temporary beside it.
  int files = 0;
  // Each regular file adds 1, so a leftover temporary would make the count 2.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);

  EXPECT_FALSE(LoadXmlFile<Profile>(dir / "absent.xml").ok());
  // Missing parent folders are reported as a failure, not created.
  EXPECT_FALSE(SaveXmlFile(dir / "no/folder/profile.xml", first).ok());
}

}  // namespace
}  // namespace engine
