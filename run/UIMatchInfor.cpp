#include "run/UIMatchInfor.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "combat/arena/ArenaHost.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/MonsterController.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "combat/units/SpecialEffects.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/ItemService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextWarmUp.h"
#include "engine/ui/UIImage.h"
#include "framework/AudioManager.h"
#include "framework/FixScreen.h"
#include "framework/GameUtils.h"
#include "framework/MatchSettings.h"
#include "framework/MenuId.h"
#include "framework/StatKey.h"
#include "framework/UIManagers.h"
#include "data/UITexts.h"
#include "data/UIItemBase.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "run/GameManager.h"
#include "run/ItemStatsPanel.h"
#include "run/PlayerManager.h"
#include "run/MainService.h"
#include "run/MenuGame.h"
#include "run/MenuSelectProp.h"
#include "run/TipManager.h"
#include "run/UIPlayerBank.h"
#include "run/UIWarehouse.h"
#include "run/UICardList.h"

namespace {

using engine::Color;
using engine::Vec2;

const StatKey kExtraEnemiesNextWave{"extra_enemies_next_wave"};
const StatKey kTreesStartWave{"trees_start_wave"};
const StatKey kAddWaveGold{"add_wave_gold"};

constexpr Color kHighlight{1.f, 0.92f, 0.016f, 1.f};
constexpr Color kLevelReached{0.f, 1.f, 0.f, 1.f};
constexpr float kLevelStepValues[] = {0.f, 0.5f, 1.f};
// The owned items' strip and their description panel (reference units).
constexpr float kItemCellSize = 56.f;
constexpr Vec2 kStatsPanelSize{400.f, 320.f};
constexpr float kStatsPanelGap = 30.f;
constexpr Color kDimmed{0.f, 0.f, 0.f, 0.4f};

float OutQuart(float t) {
  const float u = 1.f - t;
  return 1.f - u * u * u * u;
}

// A value moved from `from` to `to` over `seconds` of game time; the tween dies with `owner`.
engine::Tween Move(const engine::Object& owner, float seconds, bool outQuart, std::function<void(float)> apply) {
  engine::Tween t = engine::Tweens::To([] { return 0.f; },
                                       [apply = std::move(apply), outQuart](float k) { apply(outQuart ? OutQuart(k) : k); },
                                       1.f, seconds, &owner);
  t.SetEase(outQuart ? engine::Ease::Linear : engine::kDefaultEase);
  return t;
}

engine::Tween ScaleTo(engine::Transform& target, float scale, float seconds, bool outQuart) {
  const Vec2 from = target.localScale();
  engine::Transform* t = &target;
  return Move(target, seconds, outQuart, [t, from, scale](float k) {
    t->SetLocalScale({from.x + (scale - from.x) * k, from.y + (scale - from.y) * k});
  });
}

engine::Tween MoveTo(engine::RectTransform& target, Vec2 to, float seconds, bool outQuart) {
  const Vec2 from = target.anchoredPosition();
  engine::RectTransform* t = &target;
  return Move(target, seconds, outQuart, [t, from, to](float k) {
    t->SetAnchoredPosition({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
  });
}

// The countdown's text, written into `out` (its storage kept from second to second): the number,
// in the colour tag `open` when one is given.
std::string_view CountdownText(std::string& out, const char* open, int value) {
  out.clear();
  if (open) fmt::format_to(std::back_inserter(out), "{}{}</color>", open, value);
  else fmt::format_to(std::back_inserter(out), "{}", value);
  return out;
}

const EffectList<ConvertStatEffect>* HalfWaveList(const PlayerRunData& data) {
  return data.GetList<EffectList<ConvertStatEffect>>(StatKeys::ConvertStatsHalfWave);
}

bool HasHalfWaveConversion(const PlayerRunData* data) {
  if (!data) return false;
  const auto* list = HalfWaveList(*data);
  return list && !list->empty();
}

// --- the panel's look, as the run HUD shows it ---

engine::RectTransform& Area(engine::Transform& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetSizeDelta({0.f, 0.f});
  rt.SetAnchoredPosition({0.f, 0.f});
  return rt;
}

engine::Text& Label(engine::RectTransform& area, float size, Color colour) {
  engine::Text& text = area.gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(colour);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetSupportRichText(true);
  text.SetRaycastTarget(false);
  return text;
}

engine::UIImage& Fill(engine::RectTransform& area, Color colour) {
  engine::UIImage& image = area.gameObject().AddComponent<engine::UIImage>();
  image.SetColor(colour);
  image.SetType(engine::UIImage::Type::Filled);
  image.SetFillMethod(engine::UIImage::FillMethod::Horizontal);
  image.SetRaycastTarget(false);
  return image;
}

}  // namespace

UIMatchInfor::Links& UIMatchInfor::links() {
  static Links l;
  return l;
}

UIMatchInfor& UIMatchInfor::Create(engine::Transform& canvas) {
  engine::RectTransform& root = Area(canvas, "UIMatchInfor", {0.f, 0.f}, {1.f, 1.f});
  UIMatchInfor& panel = root.gameObject().AddComponent<UIMatchInfor>();
  panel.AttachViews(root.transform());
  return panel;
}

void UIMatchInfor::AttachViews(engine::Transform& r) {
  DetachViews();
  engine::Text& countdown = Label(Area(r, "CountDownTime", {0.35f, 0.90f}, {0.65f, 0.96f}), 48.f, Color::White());
  engine::Text& title = Label(Area(r, "WaveName", {0.30f, 0.86f}, {0.70f, 0.90f}), 28.f, Color::White());

  engine::RectTransform& win = Area(r, "TipWin", {0.1f, 0.55f}, {0.9f, 0.65f});
  // The banners only show: touches go through them to the joystick underneath.
  engine::UIImage& winBack = win.gameObject().AddComponent<engine::UIImage>();
  winBack.SetColor({0.f, 0.f, 0.f, 0.6f});
  winBack.SetRaycastTarget(false);
  engine::Text& banner = Label(Area(win.transform(), "PassLevel", {0.f, 0.f}, {1.f, 1.f}), 44.f, kHighlight);

  engine::RectTransform& fail = Area(r, "TipFail", {0.1f, 0.55f}, {0.9f, 0.65f});
  engine::UIImage& failBack = fail.gameObject().AddComponent<engine::UIImage>();
  failBack.SetColor({0.35f, 0.05f, 0.05f, 0.8f});
  failBack.SetRaycastTarget(false);
  engine::RectTransform& failText = Area(fail.transform(), "Text", {0.f, 0.f}, {1.f, 1.f});
  Label(failText, 44.f, Color::White());
  failText.gameObject().AddComponent<engine::LocalizedText>("Txt_GameUI_RunLost");

  // The wave strip: four labels on a sliding row over a filled bar, parked off screen.
  engine::RectTransform& strip = Area(r, "WaveProgress", {0.f, 0.78f}, {1.f, 0.84f});
  engine::RectTransform& bar = Area(strip.transform(), "WaveSlider", {0.1f, 0.35f}, {0.9f, 0.65f});
  engine::UIImage& fill = Fill(bar, kHighlight);
  engine::RectTransform& row = Area(strip.transform(), "SliderContent", {0.f, 0.f}, {1.f, 1.f});
  std::array<engine::Text*, 4> labels{};
  for (size_t i = 0; i < labels.size(); ++i) {
    const float x = 0.1f + 0.2f * static_cast<float>(i);
    labels[i] = &Label(Area(row.transform(), "WaveText", {x, 0.f}, {x + 0.2f, 1.f}), 26.f, Color::White());
  }

  // The Live-mode level bar and its three steps.
  engine::RectTransform& level = Area(r, "LevelSlider", {0.2f, 0.74f}, {0.8f, 0.77f});
  engine::UIImage& levelFill = Fill(level, kLevelReached);
  std::vector<engine::UIImage*> steps;
  for (size_t i = 0; i < std::size(kLevelStepValues); ++i) {
    const float x = kLevelStepValues[i];
    engine::RectTransform& step = Area(level.transform(), "ImgLevel", {x - 0.03f, 0.f}, {x + 0.03f, 1.f});
    engine::UIImage& image = step.gameObject().AddComponent<engine::UIImage>();
    image.SetRaycastTarget(false);
    steps.push_back(&image);
  }

  // The owned items: a strip of cells under the wave title, and the description shown while one
  // is pressed, over a dimmed screen that takes no touch while nothing is shown.
  // The dimmer lies under the strip: the pressed cell stays lit and keeps the finger (over the
  // dimmer the press would leave the cell and close the description at once).
  engine::RectTransform& dim = Area(r, "BackItemPanel", {0.f, 0.f}, {1.f, 1.f});
  engine::UIImage& dimImage = dim.gameObject().AddComponent<engine::UIImage>();
  engine::RectTransform& items = Area(r, "PropItemParent", {0.03f, 0.70f}, {0.97f, 0.76f});
  UICardList& list = UICardList::CreatePropStrip(items.transform(), items.transform(), kItemCellSize);
  engine::Ref<UIMatchInfor> self(this);
  list.OnItemPress = [self](UIItemBase& cell, engine::PointerEventData&, bool pressed) {
    if (UIMatchInfor* panel = self.get()) panel->OnPropItemPressed(cell, pressed);
  };
  engine::RectTransform& stats = Area(r, "ItemStatsPanel", {0.5f, 0.5f}, {0.5f, 0.5f});
  stats.SetSizeDelta(kStatsPanelSize);
  engine::UIImage& statsBack = stats.gameObject().AddComponent<engine::UIImage>();
  statsBack.SetColor({0.1f, 0.11f, 0.15f, 0.95f});
  statsBack.SetRaycastTarget(false);
  StatsGroup = &stats.gameObject().AddComponent<engine::CanvasGroup>();
  StatsPanel = &ItemStatsPanel::Create(stats.transform());
  PropItems = &list;
  BackItemPanel = &dimImage;
  CloseTipPage();

  CountDownTime = &countdown;
  WaveName = &title;
  TipWin = &win.transform();
  PassLevel = &banner;
  TipFail = &fail;
  WaveProgressTransform = &strip;
  WaveSlider = &fill;
  SliderContent = &row;
  WaveTexts = labels;
  LevelSlider = &level.gameObject();
  LevelSliderFill = &levelFill;
  ImgLevels = std::move(steps);
  viewsRoot_ = &r;
  if (!waveEntered_) ResetLook();
}

void UIMatchInfor::DetachViews() {
  CountDownTime = PassLevel = WaveName = nullptr;
  TipWin = nullptr;
  TipFail = WaveProgressTransform = SliderContent = nullptr;
  WaveTexts = {};
  WaveSlider = LevelSliderFill = nullptr;
  LevelSlider = nullptr;
  ImgLevels.clear();
  PropItems = nullptr;
  StatsPanel = nullptr;
  StatsGroup = nullptr;
  BackItemPanel = nullptr;
  tipShown_ = false;
  viewsRoot_ = nullptr;
}

// --- life cycle ---

void UIMatchInfor::OnStart() {
  // References set after the panel was added get their first look here, unless a wave already
  // started.
  if (!waveEntered_) ResetLook();
  Spawner = ArenaHost::Current().Spawner();
}

void UIMatchInfor::ResetLook() {
  if (PassLevel) PassLevel->SetText("");
  if (TipWin) TipWin->SetLocalScale({0.f, 0.f});
  if (TipFail) TipFail->gameObject().SetActive(false);
  if (TeachTexts) TeachTexts->SetActive(false);
  if (BtnBack) BtnBack->SetActive(false);
  if (LevelSlider) LevelSlider->SetActive(MatchSettings::mode == GameMode::Live);
  if (WaveProgressTransform) WaveProgressTransform->SetAnchoredPosition({FixScreen::Resolution.x, 0.f});
  SetCountdownText("");
}

void UIMatchInfor::OnDestroyed() {
  waveTimer_.Cancel();
  intro_.Kill();
  bannerTween_.Kill();
  if (instance_.get() == this) instance_.reset();
}

void UIMatchInfor::OnFrame() {
  if (GameWaitTime > 0.f) {
    GameWaitTime = std::max(0.f, GameWaitTime - engine::Time::deltaTime());
    UpdatePreWaveWait();
  }
  UpdateClock();
  CheckWaveCleared();
}

void UIMatchInfor::UpdateClock() {
  if (clockRunning_) elapsed_ = static_cast<float>(engine::Time::time() - clockStart_);
}

// --- the run controller and the run service ---

void UIMatchInfor::InitData(const DifficultyCard* card) {
  if (!card) {
    engine::log::Error("the match panel was given no difficulty; the run keeps its wave count");
    return;
  }
  PlayerRunData::MaxWave = card->MaxWave;
  Schedule.DifficultyLevel = card->Level();
}

void UIMatchInfor::EnterLevel(const WaveData& wave) {
  waveEntered_ = true;
  WaitingForClear = false;
  HalfWaveApplied = false;
  introDone_ = false;
  playStarted_ = false;
  roundOverStarted_ = false;
  if (roundOver_) StopRoutine(roundOver_);
  roundOver_ = 0;
  waveTimer_.Cancel();
  clockRunning_ = false;
  elapsed_ = 0.f;
  Schedule.spawn = [this](const WaveGroupData& group, bool repeat) { SpawnGroup(group, repeat); };
  Schedule.Reset(wave.GroupsData);

  const int index = PlayerRunData::WaveIndex;
  WaveDuration = kDefaultWaveSeconds;
  if (WaveName) WaveName->SetText(GameUtils::Localize(kWaveTitleKey, index + 1));
  const DifficultyCard* difficulty = PlayerRunData::Difficulty;
  if (difficulty && index >= 0 && static_cast<size_t>(index) < difficulty->LevelTime.size())
    WaveDuration = static_cast<float>(difficulty->LevelTime[static_cast<size_t>(index)]);

  const GameData* db = GameData::Instance();
  if (MatchSettings::mode == GameMode::Live) {
    WaveDuration = kLiveWaveSeconds;
  } else if (db && PlayerRunData::IsEndless && index >= static_cast<int>(db->AllWaveData.size()) - 1) {
    WaveDuration = kDefaultWaveSeconds;
    const int n = static_cast<int>(db->AllWaveData.size());
    if (n > 0 && difficulty) {
      const int k = index % n;
      const int shifted = k <= 9 ? k + 10 : k;
      // The run's own cap: the shared card keeps its numbers.
      PlayerRunData::CurMaxEnemies = engine::math::TruncToInt(
          (static_cast<float>(shifted) * 0.01f + 1.25f) * static_cast<float>(difficulty->MaxEnemies));
    } else if (n == 0) {
      engine::log::Error("endless wave {}: the database has no waves; the enemy cap is left as it is", index + 1);
    }
    const int count = engine::math::TruncToInt(static_cast<float>(index + 1) / 10.f * 2.f);
    Schedule.Append(db->BuildEndlessGroups(count, engine::math::TruncToInt(kEndlessGroupSpread)));
  }
  RemainingSeconds = engine::math::TruncToInt(WaveDuration);

  PlayWaveIntro();

  if (db) Schedule.Append(db->GroupsDataInAllWaves);
  PlayerRunData* mine = PlayerRunData::Mine();
  if (db && mine && mine->GetStat(kExtraEnemiesNextWave) >= 1.f) {
    Schedule.Append(db->ExtraGroups);
    mine->SetStat(kExtraEnemiesNextWave, 0);
  }
  if (db && mine) {
    const ItemService* items = ItemService::Instance();
    for (const EliteWavePlan& plan : mine->ElitePlan) {
      if (plan.Wave != index) continue;
      if (plan.Kind == EliteWaveKind::ELITE) {
        WaveGroupData group = db->EliteGroup.Clone();
        if (items) {
          for (const MonsterSettings* elite : items->Elites) {
            if (!elite || &elite->Settings != plan.Stats) continue;
            WaveUnitData unit;
            unit.UnitType = UnitType::BOSS;
            unit.UnitData = elite;
            unit.UnitDataNumber = elite->Nubmer;
            unit.Number = std::to_string(elite->Nubmer);
            group.wave_units_data.push_back(std::move(unit));
          }
        }
        Schedule.Append(group);
      } else if (plan.Kind == EliteWaveKind::HORDE) {
        for (const WaveGroupData& group : db->HordeGroups)
          if (group.min_wave <= index + 1 && index + 1 <= group.max_wave) Schedule.Append(group);
      }
    }
  }
  PrefillSpawnerPools();
  // The round-over starts in the fight, once the wave is cleared: a frame for it is made now (the
  // routine is not started) and the routine pool keeps it for then.
  { engine::Routine ahead = OnWaveTimerEnd(); }
  // The outline a monster boosted in the fight wears is made now too (once, on its first call).
  if (const auto& outline = MonsterController::hooks().outlineMaterial) outline();
}

void UIMatchInfor::PrefillSpawnerPools() {
  if (MainService* run = MainService::Instance()) run->MakeLootAhead(WaveDuration);
  if (!Spawner) Spawner = ArenaHost::Current().Spawner();
  if (!Spawner) return;
  std::vector<const WaveGroupData*> groups;
  groups.reserve(Schedule.PendingCount());
  for (size_t i = 0; i < Schedule.PendingCount(); ++i) groups.push_back(&Schedule.Pending(i));
  Spawner->PrefillPools(groups, WaveDuration);
  if (TipManager* tips = TipManager::Instance()) tips->MakeTextsAhead();
  // The interface the fight may open or change, laid out before it.
  MenuSelectProp::LoadAhead();
  if (UIWarehouse* shop = UIWarehouse::Instance()) shop->WarmUpLabels();
  if (UIPlayerBank* bank = engine::FindObjectOfType<UIPlayerBank>()) bank->WarmUpLevelTexts();
  if (MenuGame* hud = MenuGame::Instance()) engine::WarmUpTexts(hud->gameObject());
  // The countdown's seconds, in each colour it may show them in: the label's font size is first
  // opened here rather than at the first second it shows in the fight.
  if (CountDownTime) {
    std::vector<std::string> seconds;
    size_t longest = 0;
    for (int r = RemainingSeconds; r >= 0; --r) {
      for (const char* open : {static_cast<const char*>(nullptr), kRedCountdown, kBlueCountdown}) {
        std::string shown;
        CountdownText(shown, open, r);
        longest = std::max(longest, shown.size());
        seconds.push_back(std::move(shown));
      }
    }
    countdownText_.reserve(longest);
    const std::vector<std::string_view> texts(seconds.begin(), seconds.end());
    engine::WarmUpText(*CountDownTime, texts);
  }
}

void UIMatchInfor::CleaupRoom() {
  Schedule.ClearRepeats();
  waveTimer_.Cancel();
}

void UIMatchInfor::SetGameTimeDownToOver() {
  WaveDuration = 0.1f;
  // The schedule was timed against the full wave; nothing more of it fires.
  Schedule.Close();
  StartWaveTimer();
}

void UIMatchInfor::AddGroups(std::span<const WaveGroupData> groups) { Schedule.Append(groups); }

void UIMatchInfor::OnClickGameOver() {
  ArenaHost::Current().GamePause(true);
  // Giving up pays the full reward of the waves played (the page's type 0).
  SetGameOverType(kGameOverWon);
}

// --- the owned items ---

void UIMatchInfor::OnPropItemPressed(UIItemBase& cell, bool pressed) {
  if (!pressed) {
    CloseTipPage();
    return;
  }
  const CardBase* card = cell.propertyBase();
  if (!card || !StatsPanel) return;
  StatsPanel->UpdatePanelInfor(card, true);
  PlaceItemStatsPanel(cell);
  ShowTipPage();
}

void UIMatchInfor::PlaceItemStatsPanel(const UIItemBase& cell) {
  if (!StatsGroup) return;
  const float w = engine::Screen::width(), h = engine::Screen::height();
  if (w <= 0.f || h <= 0.f) return;
  // Reference units to pixels, for the screen's orientation.
  const Vec2 reference = MatchSettings::IsPortrait() ? Vec2{640.f, 1136.f} : Vec2{1136.f, 640.f};
  const float a = w / reference.x, b = h / reference.y;
  const Vec2 half = kStatsPanelSize * 0.5f;
  const Vec2 at = cell.transform().position();
  // Beside the cell, towards the screen's centre on both axes.
  float dx = a * half.x - a * kStatsPanelGap;
  float dy = b * kStatsPanelGap + b * half.y;
  if (at.x > w * 0.5f) dx = -dx;
  if (at.y > h * 0.5f) dy = -dy;
  StatsGroup->transform().SetPosition(at + Vec2{dx, dy});
}

void UIMatchInfor::ShowTipPage() {
  tipShown_ = true;
  if (BackItemPanel) {
    BackItemPanel->SetColor(kDimmed);
    BackItemPanel->SetRaycastTarget(true);
  }
  if (StatsGroup) {
    StatsGroup->SetAlpha(1.f);
    StatsGroup->SetBlocksRaycasts(true);
    StatsGroup->SetInteractable(true);
  }
}

void UIMatchInfor::CloseTipPage() {
  tipShown_ = false;
  if (BackItemPanel) {
    BackItemPanel->SetRaycastTarget(false);
    BackItemPanel->SetColor(Color::Clear());
  }
  if (StatsGroup) {
    StatsGroup->SetAlpha(0.f);
    StatsGroup->SetBlocksRaycasts(false);
    StatsGroup->SetInteractable(false);
  }
}

// --- the wave intro and the timer ---

void UIMatchInfor::PlayWaveIntro() {
  intro_.Kill();
  const int wave = PlayerRunData::WaveIndex;
  if (WaveSlider) WaveSlider->SetFillAmount(0.4f);
  if (SliderContent) SliderContent->SetAnchoredPosition({0.f, 0.f});
  for (size_t i = 0; i < WaveTexts.size(); ++i) {
    if (!WaveTexts[i]) continue;
    WaveTexts[i]->SetText(GetWaveLabel(wave - 1 + static_cast<int>(i)));
    WaveTexts[i]->SetColor(Color::White());
  }
  if (WaveTexts[1]) WaveTexts[1]->SetColor(kHighlight);

  // Each step starts when the one before it ends; the steps that have nothing to move still take
  // their time, so the wave starts 2.5 s after it was entered whatever the HUD shows.
  engine::Sequence intro = engine::Tweens::NewSequence();
  intro.AppendCallback([this] {
    if (WaveProgressTransform) MoveTo(*WaveProgressTransform, {0.f, WaveProgressTransform->anchoredPosition().y}, kIntroStepSeconds, false);
  });
  intro.AppendInterval(kIntroStepSeconds);
  intro.AppendCallback([this] {
    if (!WaveSlider) return;
    engine::UIImage* fill = WaveSlider;
    const float from = fill->fillAmount();
    Move(*fill, kIntroStepSeconds, false, [fill, from](float k) { fill->SetFillAmount(from + (0.6f - from) * k); });
  });
  intro.AppendInterval(kIntroStepSeconds);
  intro.AppendCallback([this] {
    if (WaveTexts[1]) WaveTexts[1]->SetColor(Color::White());
    if (WaveTexts[2]) WaveTexts[2]->SetColor(kHighlight);
    if (SliderContent) MoveTo(*SliderContent, {kStripSlide, SliderContent->anchoredPosition().y}, kIntroStepSeconds, false);
  });
  intro.AppendInterval(kIntroStepSeconds * 2.f);
  intro.AppendCallback([this] {
    if (WaveProgressTransform)
      MoveTo(*WaveProgressTransform, {FixScreen::Resolution.x, WaveProgressTransform->anchoredPosition().y}, kIntroStepSeconds, false);
  });
  intro.AppendInterval(kIntroStepSeconds);
  intro.AppendCallback([this] { BeginWavePlay(); });
  intro_ = intro;
}

void UIMatchInfor::BeginWavePlay() {
  introDone_ = true;
  if (PlayerRunData* mine = PlayerRunData::Mine(); mine && mine->GetStat(kAddWaveGold) >= 1.f) ++mine->WaveGoldTicks;
  // With a pre-wave wait still running, the wait's end starts the wave.
  if (GameWaitTime <= 0.f) BeginPlayOnce();
}

void UIMatchInfor::BeginPlayOnce() {
  if (playStarted_) return;
  playStarted_ = true;
  StartWaveTimer();
  RefreshCountdown();
  if (links().startPlayGame) links().startPlayGame();
  else LOG_WARN_LIMITED("the wave plays but no run controller is linked to start it");
}

void UIMatchInfor::UpdatePreWaveWait() {
  SetCountdownText(std::to_string(engine::math::TruncToInt(GameWaitTime)));
  if (GameWaitTime > 0.f) return;
  if (BtnBack) BtnBack->SetActive(false);
  if (introDone_) BeginPlayOnce();
}

void UIMatchInfor::StartWaveTimer() {
  WaitingForClear = false;
  waveTimer_.Cancel();
  RemainingSeconds = engine::math::TruncToInt(WaveDuration);
  waveTimer_ = engine::Timers::Register(
      WaveDuration, [this] { OnWaveTimerComplete(); }, [this](float) { OnTimerUpdate(); }, false, false, this);
  clockStart_ = engine::Time::time();
  clockRunning_ = true;
  elapsed_ = 0.f;
}

void UIMatchInfor::OnTimerUpdate() {
  UpdateClock();
  const int r = engine::math::CeilToInt(waveTimer_.Remaining());
  if (r == RemainingSeconds) return;
  RemainingSeconds = r;
  RefreshCountdown();
  const PlayerRunData* mine = PlayerRunData::Mine();
  Schedule.Tick(r, waveTimer_.Duration(), mine && mine->GetStat(kTreesStartWave) >= 1.f);
}

void UIMatchInfor::OnWaveTimerComplete() {
  WaitingForClear = true;
  SetCountdownText("");
}

void UIMatchInfor::SpawnGroup(const WaveGroupData& group, bool repeat) {
  if (!Spawner) {
    Spawner = ArenaHost::Current().Spawner();
  }
  if (Spawner) Spawner->OnGroupSpawnTimingReached(group, repeat);
  else LOG_ERROR_LIMITED("a spawn group is due but the run has no spawner");
}

void UIMatchInfor::RefreshCountdown() {
  const int r = RemainingSeconds;
  const float duration = waveTimer_ ? waveTimer_.Duration() : WaveDuration;
  const bool secondHalf = duration * 0.5f >= static_cast<float>(r);
  const PlayerRunData* mine = PlayerRunData::Mine();
  if (r <= kTickSoundFrom) {
    if (TickSounds) {
      if (AudioManager* audio = AudioManager::Instance()) audio->Play2D(TickSounds, 0.f, 0.1f, true);
    }
    SetCountdownText(CountdownText(countdownText_, kRedCountdown, r));
  } else if (!HasHalfWaveConversion(mine)) {
    SetCountdownText(CountdownText(countdownText_, nullptr, r));
  } else {
    SetCountdownText(CountdownText(countdownText_, secondHalf ? kBlueCountdown : nullptr, r));
  }
  if (!HalfWaveApplied && secondHalf) {
    ApplyHalfWaveConversion();
    HalfWaveApplied = true;
  }
}

void UIMatchInfor::ApplyHalfWaveConversion() {
  for (const auto& player : PlayerManager::players) {
    if (!player || !player->RunData) continue;
    PlayerRunData& data = *player->RunData;
    const auto* list = HalfWaveList(data);
    if (list && !list->empty()) GameUtils::ApplyConvertStatEffects<RunEvents>(data, *list, false);
  }
}

void UIMatchInfor::SetCountdownText(std::string_view text) {
  if (CountDownTime) CountDownTime->SetText(text);
}

std::string UIMatchInfor::GetWaveLabel(int n) {
  if (n < 0) return {};
  if (PlayerRunData::MaxWave >= n || PlayerRunData::IsEndless) return std::to_string(n);
  return {};
}

// --- the end of a wave ---

bool UIMatchInfor::RunFinishing() const { return runFinishing_ || GameManager::GetMatchState() == MatchState::Finish; }

void UIMatchInfor::CheckWaveCleared() {
  if (!WaitingForClear || RunFinishing()) return;
  if (Spawner && Spawner->CheckHaveEnemyLive()) return;
  WaitingForClear = false;
  if (roundOverStarted_) return;  // one round-over per wave
  roundOverStarted_ = true;
  roundOver_ = StartRoutine(OnWaveTimerEnd());
}

engine::Routine UIMatchInfor::OnWaveTimerEnd() {
  co_await engine::WaitForSeconds{kClearDelay};
  roundOver_ = 0;
  // A run that ended meanwhile (the player died) has no wave to close.
  if (RunFinishing()) co_return;
  clockRunning_ = false;
  if (links().gameRoundOver) links().gameRoundOver();
  else engine::log::Warn("wave {} is over but no run controller is linked to close it", PlayerRunData::WaveIndex + 1);
}

// --- banners ---

void UIMatchInfor::RefreshLiveLevelBar() {
  const bool live = MatchSettings::mode == GameMode::Live;
  if (LevelSlider) LevelSlider->SetActive(live);
  const int wave = PlayerRunData::WaveIndex;
  if (LevelSliderFill) LevelSliderFill->SetFillAmount(wave <= 0 ? 0.f : (wave == 1 ? 0.5f : 1.f));
  for (size_t i = 0; i < ImgLevels.size(); ++i)
    if (ImgLevels[i]) ImgLevels[i]->SetColor(static_cast<size_t>(std::max(0, wave)) < i ? Color::White() : kLevelReached);
}

void UIMatchInfor::LevelOver() {
  RefreshLiveLevelBar();
  if (PassLevel) PassLevel->SetText(UITexts::GetWaveCompletedText());
  bannerTween_.Kill();
  if (TipWin) bannerTween_ = ScaleTo(*TipWin, 1.f, kIntroStepSeconds, true);
  ShowBanner(kWaveBannerSeconds);
}

void UIMatchInfor::GameFinish(bool won) {
  runFinishing_ = true;
  WaitingForClear = false;
  RefreshLiveLevelBar();
  RunWon = won;
  bannerTween_.Kill();
  if (won) {
    if (PassLevel) PassLevel->SetText(UITexts::GetRunWonText());
    if (TipWin) bannerTween_ = ScaleTo(*TipWin, 1.f, kIntroStepSeconds, true);
    ShowBanner(kWonBannerSeconds);
  } else {
    if (TipFail) {
      TipFail->gameObject().SetActive(true);
      TipFail->SetAnchoredPosition({0.f, FixScreen::Resolution.y * 0.5f});
      bannerTween_ = MoveTo(*TipFail, {0.f, 0.f}, kIntroStepSeconds, true);
    }
    ShowBanner(kLostBannerSeconds);
  }
}

void UIMatchInfor::ShowBanner(float closeAfter) {
  // A new banner takes over the close of the one before it.
  if (bannerClose_) StopRoutine(bannerClose_);
  bannerClose_ = Invoke(
      [this] {
        bannerClose_ = 0;
        CloseWaveBanner();
      },
      closeAfter);
}

void UIMatchInfor::CloseWaveBanner() {
  if (LevelSlider) LevelSlider->SetActive(false);
  if (GameManager::GetMatchState() == MatchState::Shoping) {
    if (PassLevel) PassLevel->SetText("");
    bannerTween_.Kill();
    if (TipWin) bannerTween_ = ScaleTo(*TipWin, 0.f, kIntroStepSeconds, false);
  } else {
    SetGameOverType(RunWon ? kGameOverWon : kGameOverLost);
  }
  RunEvents::RaiseWaveClosed();
}

void UIMatchInfor::SetGameOverType(int type) {
  UIManagers* menus = UIManagers::Instance();
  if (!menus) {
    engine::log::Error("no menu manager: the game-over page (type {}) cannot be opened", type);
    return;
  }
  menus->AddOverlayMenu<UIMenuBase>(MenuId::MenuGameOver, [type](UIMenuBase* page) {
    if (!page) return;
    if (links().gameOverOpened) links().gameOverOpened(*page, type);
    else engine::log::Warn("the game-over page opened with type {} but nothing shows its rewards", type);
  });
}
