// The match lobby panel of the lobby page as the game wires it, played as timelines of frames on
// the game's clock: the countdown's label, the teammates joining (Cooperation) and the count
// against the room (Live), the start asked for by the countdown or by everybody being ready, a
// refused start, and screenshots of both lobbies.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "combat/units/PlayerRunData.h"
#include "combat/units/RunStatCatalog.h"
#include "data/CharacterCard.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "engine/core/Random.h"
#include "engine/render/Image.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameUtils.h"
#include "framework/MatchSettings.h"
#include "framework/StartupScenes.h"
#include "framework/UIMenuToast.h"
#include "framework/PrivacyScene.h"
#include "live/UIPlayerInfo.h"
#include "live/UIPlayerItem.h"
#include "meta/MenuUI.h"
#include "platform/AnalyticsLog.h"
#include "tests/app/RunSceneFixture.h"

namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

class MatchLobbyTest : public RunSceneTest {
 protected:
  void TearDown() override {
    AnalyticsLog::Install(nullptr);
    MatchSettings::Set(GameMode::Single, false, false);
    RunSceneTest::TearDown();
  }

  // The lobby page shown for a match of `mode`, as the main menu's matching leaves it, with
  // `weapons` deployed and 30 stamina; its panel.
  UIPlayerInfo* OpenMatchLobby(GameMode mode, size_t weapons = 8) {
    engine::Random::InitState(7);
    AnalyticsLog::Install([this](std::string_view name, std::string_view value) {
      if (!name.starts_with("ev_AD")) events.emplace_back(name, value);
    });
    page = OpenLobbyWithScenes();
    EXPECT_NE(page, nullptr);
    if (!page) return nullptr;
    Deploy(weapons);
    Stamina() = 30;
    const bool live = mode == GameMode::Live;
    MatchSettings::Set(mode, live, live);
    page->Init();
    UIPlayerInfo* panel = page->gameObject().GetComponentInChildren<UIPlayerInfo>(true);
    EXPECT_NE(panel, nullptr);
    if (panel) {
      EXPECT_GE(panel->Players.size(), UIPlayerInfo::kTeamSize);
      for (size_t i = 0; i < panel->Players.size(); ++i) {
        EXPECT_TRUE(panel->Players[i].get() != nullptr) << "row " << i;
        if (panel->Players[i]) {
          EXPECT_EQ(panel->Players[i]->Index, static_cast<int>(i));
        }
      }
    }
    return panel;
  }
  // The game as it starts, then the lobby's back button and the main menu's button of `mode`,
  // through the matching to the lobby page and its match panel.
  UIPlayerInfo* OpenThroughTheMainMenu(GameMode mode) {
    engine::Random::InitState(11);
    engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
    GameStartup::Launch();
    EXPECT_TRUE(Settle([] { return LobbyShown(); }));
    UIManagers* menus = UIManagers::Instance();
    page = LobbyPage();
    if (!page) return nullptr;
    page->OnClickBack();
    MenuUI* menu = nullptr;
    EXPECT_TRUE(Settle([&] {
      menu = menus->GetMenu<MenuUI>(MenuId::MenuUI);
      return menu && menus->GetTopMenu() == menu && menu->gameObject().activeInHierarchy();
    }));
    if (!menu) return nullptr;
    mode == GameMode::Live ? menu->OnClickStartLiveGame() : menu->OnClickStartNetWorkGame();
    EXPECT_TRUE(RunUntil([&] { return !menu->Matching(); }, 500));
    UIPlayerInfo* panel = nullptr;
    EXPECT_TRUE(Settle([&] {
      page = LobbyPage();
      panel = page ? page->gameObject().GetComponentInChildren<UIPlayerInfo>() : nullptr;
      return panel && menus->GetTopMenu() == page;
    })) << "the match lobby did not open";
    return panel;
  }
  static int32_t& Stamina() { return SaveManager::Instance()->state.StrengthNumber; }
  static bool Started() {
    return SceneMgr::Instance()->switching() && SceneMgr::Instance()->target() == StartupScenes::kRunScene;
  }
  static bool RowShown(const UIPlayerInfo& panel, size_t row) { return panel.Players[row]->gameObject().activeSelf(); }
  static bool NumsShown(const UIPlayerInfo& panel) {
    return panel.TxtPlayerNums->transform().parent()->gameObject().activeSelf();
  }
  static std::string CharacterText(const CharacterCard& card) {
    return UIPlayerItem::CharacterText(GameUtils::Localize(card.ItemName), card.Level());
  }
  static int MaxHp() { return GameUtils::GetValue(PlayerRunData::Mine()->Stats, RunStats::MaxHp); }

  // The screenshot's pixel at a reference point (origin bottom-left).
  static engine::Color32 At(const engine::Image& image, engine::Vec2 p) {
    return image.At(static_cast<int>(p.x), static_cast<int>(static_cast<float>(image.height()) - 1.f - p.y));
  }
  static engine::Rect RectOf(const engine::GameObject& object) {
    engine::RectTransform* rect = engine::RectTransform::Find(object.transform());
    EXPECT_NE(rect, nullptr) << object.name();
    return rect ? rect->WorldRect() : engine::Rect{};
  }
  // Whether white text is drawn inside the object's rectangle.
  static bool HasText(const engine::Image& image, const engine::GameObject& object) {
    const engine::Rect r = RectOf(object);
    for (float y = r.y + 1.f; y < r.yMax() - 1.f; y += 1.f)
      for (float x = r.x + 1.f; x < r.xMax() - 1.f; x += 1.f) {
        const engine::Color32 c = At(image, {x, y});
        if (c.r > 200 && c.g > 200 && c.b > 200) return true;
      }
    return false;
  }

  UIChoicePage* page = nullptr;
  Events events;
};

constexpr engine::Color32 kReadyMark{0x4C, 0xD9, 0x64, 255};
constexpr engine::Color32 kRow{0x2F, 0x47, 0x60, 255};

// Cooperation: (30) when shown, (29) from the first frame, the local player's row reading "你",
// three teammates joining 1 to 5 seconds apart into rows 1 to 3, each listed ready at once, and no
// fourth even when the join timer runs out again. The countdown's last step lands exactly on 0:
// it readies the local player, marks its row and the match starts in Cooperation.
TEST_F(MatchLobbyTest, CooperationTimeline) {
  UIPlayerInfo* panel = OpenMatchLobby(GameMode::Cooperation);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->gameObject().activeInHierarchy());
  EXPECT_EQ(panel->NetWorkTime->text(), "(30)");
  EXPECT_FALSE(NumsShown(*panel));
  ASSERT_EQ(PlayerManager::players.size(), 1u);
  ASSERT_TRUE(RowShown(*panel, 0));
  EXPECT_EQ(panel->Players[0]->PlayerName->text(), "你");
  EXPECT_EQ(panel->Players[0]->ItemName->text(), CharacterText(*PlayerManager::GetMyPlayer()->Character));
  EXPECT_FALSE(panel->Players[0]->IsReady());
  for (size_t row = 1; row < panel->Players.size(); ++row) EXPECT_FALSE(RowShown(*panel, row)) << row;

  Frames(1);
  EXPECT_EQ(panel->NetWorkTime->text(), "(29)");

  constexpr float kStep = 0.25f;
  float at = 1.f / 60.f, last = 0.f;
  int joins = 0;
  while (PlayerManager::players.size() < UIPlayerInfo::kTeamSize && at < 20.f) {
    const size_t before = PlayerManager::players.size();
    Frames(1, kStep);
    at += kStep;
    if (PlayerManager::players.size() == before) continue;
    ++joins;
    SCOPED_TRACE(joins);
    ASSERT_EQ(PlayerManager::players.size(), before + 1);
    EXPECT_GE(at - last, UIPlayerInfo::kMinJoinSeconds - kStep);
    EXPECT_LE(at - last, UIPlayerInfo::kMaxJoinSeconds + kStep);
    last = at;
    const PlayerEntry& teammate = *PlayerManager::players.back();
    EXPECT_FALSE(teammate.IsLocalPlayer());
    ASSERT_TRUE(RowShown(*panel, before)) << "the row after the registered ones";
    const UIPlayerItem& row = *panel->Players[before];
    EXPECT_EQ(row.PlayerName->text(), teammate.Nickname);
    EXPECT_FALSE(teammate.Nickname.empty());
    EXPECT_EQ(row.ItemName->text(), CharacterText(*teammate.Character));
    EXPECT_TRUE(row.IsReady()) << "simulated players are listed ready";
  }
  EXPECT_EQ(joins, 3);
  EXPECT_FALSE(Started()) << "the local player is not ready yet";
  EXPECT_TRUE(page->BackBtn->activeSelf());

  // The join timer running out again brings no fourth teammate.
  panel->joinTimer = kStep;
  Frames(4, kStep);
  EXPECT_EQ(PlayerManager::players.size(), UIPlayerInfo::kTeamSize);

  panel->countdown = 0.5f;
  Frames(1, 0.25);
  EXPECT_EQ(panel->NetWorkTime->text(), "(0)");
  EXPECT_FALSE(Started());
  Frames(1, 0.25);  // the countdown reaches exactly 0
  EXPECT_EQ(panel->NetWorkTime->text(), "(0)");
  EXPECT_TRUE(panel->Players[0]->IsReady()) << "the end of the countdown readies the local row";
  EXPECT_TRUE(page->IsReady());
  EXPECT_TRUE(Started());
  EXPECT_EQ(Stamina(), 30 - UIChoicePage::kRunStamina);
  EXPECT_EQ(events, (Events{{"EnterGame", "Cooperation_Normal_Normal"}}));
  EXPECT_TRUE(panel->Stopped());
  EXPECT_EQ(PlayerRunData::Difficulty, GameData::Instance()->AllDifficulty.back());
}

// The player ready before the team is complete: the start waits for every row, then follows in
// the next frame, before the countdown ends; pressing start again spends nothing more.
TEST_F(MatchLobbyTest, CooperationStartsWhenEveryRowIsReady) {
  UIPlayerInfo* panel = OpenMatchLobby(GameMode::Cooperation);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(page->GameStart());
  EXPECT_TRUE(panel->Players[0]->IsReady());
  EXPECT_TRUE(panel->IsPlayerReady());
  EXPECT_FALSE(page->BackBtn->activeSelf());
  EXPECT_EQ(Stamina(), 30);
  int frames = 0;
  while (PlayerManager::players.size() < UIPlayerInfo::kTeamSize && frames < 100) {
    Frames(1, 0.25);
    ++frames;
    EXPECT_FALSE(Started()) << "an empty row holds the start while the countdown runs";
  }
  ASSERT_EQ(PlayerManager::players.size(), UIPlayerInfo::kTeamSize);
  Frames(1, 0.25);
  EXPECT_TRUE(Started());
  EXPECT_LT(frames * 0.25f, UIPlayerInfo::kCountdownSeconds);
  EXPECT_FLOAT_EQ(panel->countdown, 0.f);
  EXPECT_TRUE(page->GameStart());  // pressed again while the run loads
  EXPECT_FALSE(page->AutoGameStart());
  EXPECT_EQ(Stamina(), 30 - UIChoicePage::kRunStamina);
  EXPECT_EQ(events.size(), 1u);
}

// Nobody joins: at the end of the countdown the rows no teammate filled do not hold the start up.
TEST_F(MatchLobbyTest, CooperationUnfilledRowsDoNotHoldUpTheStart) {
  UIPlayerInfo* panel = OpenMatchLobby(GameMode::Cooperation);
  ASSERT_NE(panel, nullptr);
  panel->joinTimer = 1000.f;
  panel->countdown = 0.5f;
  Frames(2, 0.25);
  EXPECT_TRUE(Started());
  EXPECT_EQ(PlayerManager::players.size(), 1u);
  EXPECT_TRUE(panel->Players[0]->IsReady());
}

// Live: (30) and 0/100 when shown, no rows and no records; the count rises by 1 to 4 at a time
// every 0 to 0.5 seconds, stops at 100/100, and then the start follows the player's readiness at
// once, long before the countdown ends, with ten times the health once.
TEST_F(MatchLobbyTest, LiveTimelineWithTheEarlyStart) {
  UIPlayerInfo* panel = OpenMatchLobby(GameMode::Live);
  ASSERT_NE(panel, nullptr);
  const int maxHp = MaxHp();
  EXPECT_EQ(panel->NetWorkTime->text(), "(30)");
  ASSERT_TRUE(NumsShown(*panel));
  EXPECT_EQ(panel->TxtPlayerNums->text(), "0/100");
  EXPECT_EQ(panel->roomSize, 100);
  for (size_t row = 0; row < panel->Players.size(); ++row) EXPECT_FALSE(RowShown(*panel, row)) << row;
  Frames(1);
  EXPECT_EQ(panel->NetWorkTime->text(), "(29)");

  constexpr float kStep = 0.05f;
  int count = 0, frames = 0;
  float since = 0.f;
  while (frames < 600) {
    Frames(1, kStep);
    ++frames;
    since += kStep;
    if (panel->joinedCount == count) continue;
    SCOPED_TRACE(panel->joinedCount);
    EXPECT_GE(panel->joinedCount - count, 1);
    EXPECT_LE(panel->joinedCount - count, 4);
    EXPECT_LE(since, (count == 0 ? UIPlayerInfo::kMaxFirstLiveJoinSeconds : UIPlayerInfo::kMaxLiveJoinSeconds) + kStep);
    EXPECT_EQ(panel->TxtPlayerNums->text(), fmt::format("{}/100", panel->joinedCount));
    count = panel->joinedCount;
    since = 0.f;
    if (count >= 100) break;
  }
  ASSERT_EQ(count, 100);
  EXPECT_EQ(PlayerManager::players.size(), 1u) << "the Live lobby registers nobody";
  Frames(20, kStep);
  EXPECT_EQ(panel->TxtPlayerNums->text(), "100/100");
  EXPECT_FALSE(Started()) << "the player is not ready";

  EXPECT_TRUE(page->GameStart());
  EXPECT_EQ(MaxHp(), maxHp * UIChoicePage::kLiveHealthFactor);
  EXPECT_FALSE(Started());
  Frames(1, kStep);
  EXPECT_TRUE(Started());
  EXPECT_NE(panel->NetWorkTime->text(), "(0)") << "long before the countdown ends";
  EXPECT_FLOAT_EQ(panel->countdown, 0.f);
  EXPECT_EQ(MaxHp(), maxHp * UIChoicePage::kLiveHealthFactor) << "readied once";
  EXPECT_EQ(Stamina(), 30 - UIChoicePage::kRunStamina);
  EXPECT_EQ(events, (Events{{"EnterGame", "Live_Normal_Normal"}}));
}

// Live, the player never ready: the countdown's step landing on 0 readies it and starts the match.
TEST_F(MatchLobbyTest, LiveCountdownReachingZeroStartsTheMatch) {
  UIPlayerInfo* panel = OpenMatchLobby(GameMode::Live);
  ASSERT_NE(panel, nullptr);
  const int maxHp = MaxHp();
  panel->countdown = 0.5f;
  Frames(1, 0.25);
  EXPECT_FALSE(Started());
  EXPECT_FALSE(page->IsReady());
  Frames(1, 0.25);
  EXPECT_EQ(panel->NetWorkTime->text(), "(0)");
  EXPECT_TRUE(page->IsReady());
  EXPECT_EQ(MaxHp(), maxHp * UIChoicePage::kLiveHealthFactor);
  EXPECT_TRUE(Started());
  EXPECT_EQ(events, (Events{{"EnterGame", "Live_Normal_Normal"}}));
}

// A start refused at the end of the countdown (too few weapons) leaves a way on in both modes: the
// toast, the back button, a stopped panel that neither counts nor lets anyone join; nothing spent.
TEST_F(MatchLobbyTest, ARefusedStartLeavesAWayOn) {
  for (const GameMode mode : {GameMode::Cooperation, GameMode::Live}) {
    SCOPED_TRACE(GameModeName(mode));
    Prepare();
    UseJsonTemplates();
    events.clear();
    UIPlayerInfo* panel = OpenMatchLobby(mode, UIChoicePage::kWeaponsNeeded - 1);
    ASSERT_NE(panel, nullptr);
    panel->countdown = 0.5f;
    Frames(2, 0.25);
    EXPECT_FALSE(Started());
    EXPECT_TRUE(page->BackBtn->activeSelf());
    EXPECT_TRUE(panel->Stopped());
    EXPECT_EQ(Stamina(), 30);
    EXPECT_TRUE(events.empty());
    UIManagers* menus = UIManagers::Instance();
    UIMenuToast* toast = nullptr;
    ASSERT_TRUE(Settle([&] {
      toast = menus->GetMenu<UIMenuToast>(MenuId::MenuToast);
      return toast && menus->IsOverlayMenu(toast);
    }));
    EXPECT_EQ(toast->text(), GameUtils::Localize("Txt_BackpackGameUI_EquioTip1"));
    const size_t records = PlayerManager::players.size();
    const int joined = panel->joinedCount;
    Frames(40, 0.25);
    EXPECT_EQ(PlayerManager::players.size(), records);
    EXPECT_EQ(panel->joinedCount, joined);
    EXPECT_EQ(panel->NetWorkTime->text(), "(0)");
    EXPECT_FALSE(Started());
  }
}

// The single lobby shows no match panel.
TEST_F(MatchLobbyTest, TheSingleLobbyHasNoMatchPanel) {
  UIPlayerInfo* panel = OpenMatchLobby(GameMode::Single);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_TRUE(panel->Stopped());
  Frames(20, 0.25);
  EXPECT_FALSE(Started());
  EXPECT_EQ(PlayerManager::players.size(), 1u);
}

// The Cooperation lobby as the player sees it: the countdown, four rows with their characters'
// names and level numerals and the nicknames, the teammates' ready marks, none yet on the local
// player's row.
TEST_F(MatchLobbyTest, AScreenshotShowsTheCooperationLobby) {
  UIPlayerInfo* panel = OpenThroughTheMainMenu(GameMode::Cooperation);
  ASSERT_NE(panel, nullptr);
  CharacterCard& mine = *PlayerManager::GetMyPlayer()->Character;
  engine::Store().SetInt(mine.Keys().Level, 3);
  ASSERT_EQ(mine.Level(), 3);
  panel->InitPlayer(0, *PlayerManager::GetMyPlayer());
  for (int i = 0; i < 100 && PlayerManager::players.size() < UIPlayerInfo::kTeamSize; ++i) Frames(1, 0.25);
  ASSERT_EQ(PlayerManager::players.size(), UIPlayerInfo::kTeamSize) << "the team did not fill";
  Frames(4, 0.25);  // the page has popped in
  EXPECT_EQ(panel->Players[0]->ItemName->text(), GameUtils::Localize(mine.ItemName) + " Ⅲ");
  const Screenshot shot = TakeScreenshot("match_lobby_cooperation");
  if (!shot.drawable) GTEST_SKIP() << "no offscreen drawing here";
  ASSERT_TRUE(shot.image.has_value()) << "no screenshot at " << shot.path;
  const engine::Image& image = *shot.image;
  EXPECT_TRUE(HasText(image, panel->NetWorkTime->gameObject())) << "the countdown";
  for (size_t i = 0; i < UIPlayerInfo::kTeamSize; ++i) {
    SCOPED_TRACE(i);
    const UIPlayerItem& row = *panel->Players[i];
    EXPECT_TRUE(HasText(image, row.PlayerName->gameObject())) << "the nickname " << row.PlayerName->text();
    EXPECT_TRUE(HasText(image, row.ItemName->gameObject())) << "the character " << row.ItemName->text();
    const engine::Color32 mark = At(image, RectOf(*row.Ready).center());
    const engine::Color32 expected = i == 0 ? kRow : kReadyMark;  // the local player is not ready yet
    EXPECT_TRUE(lobbyshot::Near(mark, expected)) << "the ready mark of row " << i;
  }
}

// The Live lobby as the player sees it: the countdown and the count against the room, no rows.
TEST_F(MatchLobbyTest, AScreenshotShowsTheLiveLobby) {
  UIPlayerInfo* panel = OpenThroughTheMainMenu(GameMode::Live);
  ASSERT_NE(panel, nullptr);
  for (int i = 0; i < 600 && panel->joinedCount < panel->roomSize; ++i) Frames(1, 0.05);
  ASSERT_EQ(panel->joinedCount, panel->roomSize) << "the room did not fill";
  Frames(4, 0.05);
  EXPECT_EQ(panel->TxtPlayerNums->text(), "100/100");
  const Screenshot shot = TakeScreenshot("match_lobby_live");
  if (!shot.drawable) GTEST_SKIP() << "no offscreen drawing here";
  ASSERT_TRUE(shot.image.has_value()) << "no screenshot at " << shot.path;
  const engine::Image& image = *shot.image;
  EXPECT_TRUE(HasText(image, panel->NetWorkTime->gameObject())) << "the countdown";
  EXPECT_TRUE(HasText(image, panel->TxtPlayerNums->gameObject())) << "the count";
  const engine::Rect nums = RectOf(panel->TxtPlayerNums->gameObject());
  EXPECT_TRUE(lobbyshot::Near(At(image, {nums.x + 3.f, nums.y + 3.f}), kRow)) << "the count's panel";
  EXPECT_FALSE(lobbyshot::Near(At(image, RectOf(*panel->Players[1]->Ready).center()), kReadyMark)) << "no rows";
}

}  // namespace
