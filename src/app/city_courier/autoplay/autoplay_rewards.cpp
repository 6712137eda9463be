// Rewards and the shell: the first-run tutorial, the nickname, a week and more of daily rewards
// on a driven UTC clock, every setting changed and found applied by the next session started
// on the same data folder, and the half-hour play reminder.
#include <chrono>
#include <string>

#include "autoplay.h"
#include "session_steps.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/render/quality_settings.h"
#include "platform/storage/preferences.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui.h"
#include "platform/sdk/interstitial_ad_controller.h"
#include "platform/sdk/rewarded_ad_controller.h"
#include "progress/manager.h"
#include "rewards/ads_manager.h"
#include "rewards/claim_reward_panel.h"
#include "rewards/daily_rewards.h"
#include "scenes/common/scene_names.h"
#include "shell/adjust_qualityy.h"
#include "shell/name_save.h"
#include "shell/obucheniye.h"
#include "shell/play_time_notification.h"
#include "shell/traffic_saver.h"

namespace cc {
namespace {

using namespace std::chrono_literals;

// Whether this session began on a fresh data folder (the tutorial was offered).
bool g_firstSession = false;

// Answers null both when no object has the name and when it lacks the component, so callers need a
// single check.
template <class T>
T* Control(std::string_view objectName) {
  GameObject* object = GameObject::Find(objectName);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// The text is looked up at the moment of the call, so it follows a language change made just
// before.
std::string Menu(std::string_view key) { return Localization::GetString("Menu", key); }

// Leaves a main menu that is already active as it is. Steps that need freshly started components
// therefore load the scene themselves first. The wait covers the progress manager too, which the
// reward steps dereference without a check.
bool BackToMenu(AutoplayDriver& d) {
  if (SceneManager::ActiveSceneName() != scene_names::kMainMenu) SceneManager::LoadScene(scene_names::kMainMenu);
  const bool up = d.WaitForScene(scene_names::kMainMenu) &&
                  d.RunUntil([] { return Manager::Instance() != nullptr && GameObject::Find("PlayButton") != nullptr; }, 5,
                             "the main menu is up");
  d.Frames(2);  // its components have started
  return up;
}

bool PageThroughTutorial(AutoplayDriver& d) {
  if (!BackToMenu(d)) return false;
  d.Frames(1);
  Obucheniye* tutorial = FindObjectOfType<Obucheniye>();
  if (!d.Expect(tutorial != nullptr && tutorial->ObucheniyePanel, "the menu carries the tutorial")) return false;
  // Kept for the settings step, which accepts missing stored settings only in a first session.
  // This step has to run before that one.
  g_firstSession = tutorial->ObucheniyePanel->activeSelf();
  if (!d.Expect(PlayerPrefs::HasKey("Started"), "the tutorial is marked as offered")) return false;
  if (!g_firstSession) return true;  // a data folder kept from an earlier session: not offered again

  // A lambda, so that each comparison reads the current index rather than a copy taken at the
  // start.
  auto page = [&] { return tutorial->textIndex; };
  bool ok = d.Expect(page() == 0 && tutorial->texts[0]->activeSelf(), "the first page is shown");
  // From page 0 three presses go 1, 2 and stay at 2, so the third one tests the stop at the end.
  // The press stands left of ok, so it happens even after an earlier failure.
  for (int i = 0; i < 3; ++i) ok = d.PressButton("TutorialNext") && ok;
  d.Frames(1);
  // Page 1 must be hidden as well, otherwise pages would pile up on each other.
  ok = d.Expect(page() == 2 && tutorial->texts[2]->activeSelf() && !tutorial->texts[1]->activeSelf(),
                "Next stops at the last page") && ok;
  ok = d.PressButton("TutorialPrevious") && ok;
  ok = d.Expect(page() == 1 && tutorial->texts[1]->activeSelf(), "Previous steps back a page") && ok;
  ok = d.PressButton("TutorialClose") && ok;
  ok = d.Expect(!tutorial->ObucheniyePanel->activeSelf(), "the tutorial closes") && ok;

  // Loaded explicitly, because BackToMenu doesn't reload a menu that is already active.
  SceneManager::LoadScene(scene_names::kMainMenu);
  if (!BackToMenu(d)) return false;
  d.Frames(1);
  // Looked up again: the earlier pointer belongs to the scene that was just replaced.
  Obucheniye* again = FindObjectOfType<Obucheniye>();
  return d.Expect(again != nullptr && !again->ObucheniyePanel->activeSelf(), "the tutorial is not offered again") && ok;
}

// Types a name one character too long, then checks the cut in the field, in the preferences and
// after a reload of the menu.
bool NicknameIsKept(AutoplayDriver& d) {
  if (!BackToMenu(d)) return false;
  auto* field = Control<InputField>("NicknameField");
  if (!d.Expect(field != nullptr, "the menu has the nickname field")) return false;
  const std::string before = PlayerPrefs::GetString(NameSave::SaveKey);
  bool ok = d.Expect(field->text() == before, "the field shows the stored nickname");
  // Two names alternate, so a data folder that already holds the first still sees a real change.
  // The limit is in characters, not bytes: the Cyrillic name kept has eleven characters but takes
  // 21 bytes in UTF-8.
  const std::string typed = before == "Курьер_Азиз" ? "Driver_Olim7" : "Курьер_Азиз1";  // typed by the player: twelve characters
  const std::string kept = before == "Курьер_Азиз" ? "Driver_Olim" : "Курьер_Азиз";  // typed by the player
  field->setText("");
  field->Type(typed);  // the field takes what fits
  // No save button is pressed in between, so the field itself has to store the shortened name as
  // it is typed.
  ok = d.Expect(field->text() == kept && PlayerPrefs::GetString(NameSave::SaveKey) == kept,
                "the nickname is cut to eleven characters and saved") && ok;
  SceneManager::LoadScene(scene_names::kMainMenu);
  if (!BackToMenu(d)) return false;
  d.Frames(1);
  auto* again = Control<InputField>("NicknameField");
  return d.Expect(again != nullptr && again->text() == kept, "the nickname is kept when the menu comes back") && ok;
}

// One claim on the rewards screen, as the player presses it; answers the money it brought.
bool Claim(AutoplayDriver& d, DailyRewards& daily, std::int64_t& gained) {
  // Both the manager and its save data must exist by now; the menu wait in the calling step
  // ensures the manager. On an early return gained keeps its old value, so callers stop when this
  // fails.
  Manager& manager = *Manager::Instance();
  if (!d.RunUntil([&] { return daily.canClaimReward; }, 2, "the claim button opens")) return false;
  const std::int64_t before = manager.myData->moneyFinance;
  if (!d.PressButton("ClaimButton")) return false;
  // Taken right after the press, before another frame runs, so the payout must happen within the
  // click itself. A balance going from 500 to 700 gives 200.
  gained = manager.myData->moneyFinance - before;
  d.Frames(12);  // the pop-up fades in
  ClaimRewardPanel* panel = ClaimRewardPanel::Instance();
  // Compared with exactly 1: the fade has to be finished within the twelve frames, not merely
  // under way.
  bool ok = d.Expect(panel != nullptr && panel->canvasGroup->alpha() == 1, "the pop-up shows what was received");
  ok = d.Expect(!daily.canClaimReward && !daily.claimBtn->interactable(), "the claim button closes after a claim") && ok;
  ok = d.PressButton("ClaimRewardPanelClose") && ok;
  return ok;
}

// Moves the engine's clock instead of waiting. The extra 1.1 seconds are longer than the refresh
// interval, so at least one refresh sees the new time before the caller checks anything.
void AdvanceUtc(AutoplayDriver& d, std::chrono::system_clock::duration by) {
  d.engine().setUtcNow(d.engine().utcNow() + by);
  d.Seconds(1.1);  // the screen refreshes once a second
}

// Runs through the claim rules in time order: a first claim, the 24-hour lock, the 48-hour
// deadline, then a walk through the days. Each part depends on the streak and claim time the part
// before has left.
bool ClaimDailyRewards(AutoplayDriver& d) {
  if (!BackToMenu(d) || !d.PressButton("DailyRewardsButton")) return false;
  d.Frames(2);
  auto* daily = FindObjectOfType<DailyRewards>();
  if (!d.Expect(daily != nullptr && daily->rewardTiles.size() == 7, "the rewards screen shows seven days")) return false;
  // A kept data folder holds an earlier claim, maybe from a simulated future: wait it out past
  // the deadline, so the week starts from day 1.
  if (daily->LastClaimTime().has_value()) {
    // Counted from the stored claim and not from the current time, so it works even if that claim
    // lies ahead of the clock. 49 hours is one more than the deadline.
    d.engine().setUtcNow(*daily->LastClaimTime() + 49h);
    d.Seconds(1.1);
  }
  bool ok = d.Expect(daily->CurrentStreak() == 0 && daily->canClaimReward, "day 1 is ready");
  ok = d.Expect(daily->statusText->text == Menu("rewards.ready"), "the status line says the reward is ready") && ok;

  std::int64_t gained = 0;
  if (!Claim(d, *daily, gained)) return false;
  // The streak is also the index of the next reward: day 1 pays rewards[0] and moves the streak
  // from 0 to 1.
  ok = d.Expect(gained == daily->rewards[0].value && daily->CurrentStreak() == 1, "day 1 pays its money") && ok;
  // The last digit is left open, since a few moments have passed since the claim. Compared as a
  // prefix, this accepts 23:59:50 to 23:59:59.
  const std::string countdown = Localization::FormatArguments(Menu("rewards.cooldown"), {"23:59:5"});
  ok = d.Expect(daily->statusText->text.rfind(countdown, 0) == 0, "the countdown to the next day runs") && ok;
  // Still an hour short of the lock; the further hour below completes the 24.
  AdvanceUtc(d, 23h);
  ok = d.Expect(!daily->canClaimReward, "23 hours later the claim is still closed") && ok;
  AdvanceUtc(d, 1h);
  if (!Claim(d, *daily, gained)) return false;
  ok = d.Expect(gained == daily->rewards[1].value && daily->CurrentStreak() == 2, "day 2 pays its money") && ok;
  // Two claims are done, so the streak is 2, and index 2 is the tile of day 3.
  ok = d.Expect(daily->rewardTiles[2]->background->color == daily->rewardTiles[2]->currentStreakColor,
                "the day 3 tile is highlighted next") && ok;
  // Measured from the claim of day 2, a minute beyond the deadline. The stored claim time must be
  // gone as well, or the new day 1 would still be locked or counted against it.
  AdvanceUtc(d, 48h + 1min);
  ok = d.Expect(daily->CurrentStreak() == 0 && !daily->LastClaimTime().has_value() && daily->canClaimReward,
                "past 48 hours the streak starts again at day 1") && ok;

  // Walk the days until the car of day 4 comes round while it is owned already.
  const RewardClassScript& car = daily->rewards[3];
  Manager& manager = *Manager::Instance();
  bool sawOwnedCar = false;
  // Eleven claims are enough from streak 0: claims 1 to 7 cover the week, and claim 11 is day 4
  // for the second time, when the car from claim 4 is owned. If the car was owned beforehand, the
  // walk ends at claim 4.
  for (int claim = 0; claim < 11 && !sawOwnedCar; ++claim) {
    const int day = daily->CurrentStreak();
    // Read before the claim, because claiming day 4 grants the car and would make the answer true
    // every time.
    const bool ownedBefore = (*manager.myData->availableCars)[static_cast<std::size_t>(car.value)];
    d.engine().ClearLogs();
    if (!Claim(d, *daily, gained)) return false;
    if (day == 3) {
      ok = d.Expect((*manager.myData->availableCars)[static_cast<std::size_t>(car.value)], "the day 4 car is owned") && ok;
      sawOwnedCar = ownedBefore;
    }
    // A full day opens the next claim while staying well inside the 48 hours, so the streak goes
    // on.
    AdvanceUtc(d, 24h);
  }
  ok = d.Expect(sawOwnedCar, "a car reward already owned was claimed") && ok;
  // Day 4 is index 3, so a counted claim leaves 4. An owned car must not hold the streak back.
  ok = d.Expect(daily->CurrentStreak() == 4, "that claim still counted") && ok;
  return d.PressButton("DailyRewardsBackButton") && d.Expect(GameObject::Find("PlayButton") != nullptr, "back on the menu") && ok;
}

// Dereferences the current pipeline without a check, so one must be set. It is fetched anew on
// every call.
RenderPipelineSettings& Pipeline() { return *GraphicsSettings::currentRenderPipeline(); }

// What an earlier session stored is what this one runs with.
bool StoredSettingsAreApplied(AutoplayDriver& d) {
  // The render scale key stands for the whole set of stored settings: without it nothing is
  // compared, and that is accepted only in a first session.
  if (!PlayerPrefs::HasKey(AdjustQualityy::kRenderScaleKey)) return d.Expect(g_firstSession, "a fresh data folder has no render scale");
  // The preferences hold slider positions, not samples or frame rates, so both are converted
  // before comparing. Position 2 means 4 samples and position 3 means 8.
  bool ok = d.Expect(Pipeline().msaaSampleCount() == AdjustQualityy::SamplesForPosition(PlayerPrefs::GetInt(AdjustQualityy::kAntiAliasingKey)),
                     "the stored anti-aliasing is applied");
  // Vertical sync has to be off, since otherwise the display would set the pace instead of the
  // cap.
  ok = d.Expect(Application::targetFrameRate() == AdjustQualityy::FrameRateForPosition(PlayerPrefs::GetInt(AdjustQualityy::kFrameRateKey)) &&
                    QualitySettings::vSyncCount() == 0,
                "the stored frame-rate cap paces the window") && ok;
  // Exact float comparison works here because the stored number is applied without any arithmetic.
  ok = d.Expect(Pipeline().renderScale() == PlayerPrefs::GetFloat(AdjustQualityy::kRenderScaleKey), "the stored render scale is applied") && ok;
  ok = d.Expect(AudioListener::volume() == PlayerPrefs::GetFloat(AdjustQualityy::kSoundKey), "the stored volume is applied") && ok;
  auto* traffic = Control<Slider>("TrafficSlider");
  ok = d.Expect(traffic != nullptr && traffic->value() == static_cast<float>(PlayerPrefs::GetInt(TrafficSaver::Key)),
                "the traffic slider shows the stored amount") && ok;
  ok = d.Expect(Localization::SelectedLocale() == PlayerPrefs::GetString("InterfaceLanguage"), "the stored language is in use") && ok;
  return ok;
}

// Compares what the previous session stored, moves the controls, checks the effect of each, then
// exercises the ads' privacy form before saving and reloading the menu.
bool ChangeEverySetting(AutoplayDriver& d) {
  if (!BackToMenu(d) || !d.PressButton("SettingsButton")) return false;
  d.Frames(2);
  // Must come before any control is moved, as moving one overwrites the stored values compared
  // here.
  bool ok = StoredSettingsAreApplied(d);
  auto* aa = Control<Slider>("AntiAliasingSlider");
  auto* fps = Control<Slider>("FrameRateSlider");
  auto* scale = Control<Slider>("RenderScaleSlider");
  auto* sound = Control<Slider>("SoundSlider");
  auto* quality = Control<Dropdown>("QualityDropdown");
  auto* traffic = Control<Slider>("TrafficSlider");
  auto* language = Control<Dropdown>("LanguageDropdown");
  if (!d.Expect(aa && fps && scale && sound && quality && traffic && language, "the settings screen has every control")) return false;

  // Each session moves every control somewhere else, as a player would.
  const bool second = aa->value() == 2;
  aa->setValue(second ? 3 : 2);
  fps->setValue(second ? 0 : 3);
  scale->setValue(second ? 0.5f : 0.7f);
  sound->setValue(second ? 0.6f : 0.4f);
  quality->Choose(second ? 2 : 1);
  traffic->setValue(second ? 80 : 35);
  // The traffic amount has its own save button, so it is checked after that press and not right
  // after the slider moves.
  ok = d.PressButton("TrafficSaveButton") && ok;
  language->Choose(second ? 0 : 2);
  ok = d.Expect(Pipeline().msaaSampleCount() == (second ? 8 : 4), "anti-aliasing changes the multisampling") && ok;
  ok = d.Expect(Application::targetFrameRate() == (second ? 30 : 120), "the frame-rate cap changes") && ok;
  ok = d.Expect(Pipeline().renderScale() == (second ? 0.5f : 0.7f), "the render scale changes") && ok;
  ok = d.Expect(AudioListener::volume() == (second ? 0.6f : 0.4f), "the master volume changes") && ok;
  ok = d.Expect(QualitySettings::GetQualityLevel() == (second ? 2 : 1), "the quality level changes") && ok;
  ok = d.Expect(TrafficSaver::StoredAmount() == (second ? 80 : 35), "the map's traffic amount is stored") && ok;
  ok = d.Expect(Localization::SelectedLocale() == (second ? "ru" : "en"), "the interface language changes at once") && ok;
  d.Frames(1);
  auto* title = Control<Text>("Title");
  // Menu() now looks up the new language, so a title still in the old one fails.
  ok = d.Expect(title != nullptr && title->text == Menu("menu.settings"), "the screen's texts follow the language") && ok;

  auto ao = Pipeline().FindFeature(RenderPipelineSettings::kAmbientOcclusion);
  // Remembered so that the check is for a change, whichever state the feature was in. The second
  // press below puts it back.
  const bool aoBefore = ao != nullptr && ao->isActive;
  ok = d.PressButton("AmbientOcclusionButton") && ok;
  ok = d.Expect(ao != nullptr && ao->isActive != aoBefore, "ambient occlusion switches") && ok;
  ok = d.PressButton("AmbientOcclusionButton") && ok;
  // Two presses leave the shadows as they were; the buttons' response is what counts here, not a
  // shadow value.
  ok = d.PressButton("ShadowsButton") && d.PressButton("ShadowsButton") && ok;
  // The ads' privacy options form and diagnostic overlay open over the game and are closed again.
  ok = d.PressButton("AdsPrivacyButton") && d.PressButton("ConsentKeepButton") && ok;
  // A refusal there stops the ads at once; agreeing again brings them back.
  AdsManager* ads = AdsManager::Instance();
  auto adsReady = [ads] { return ads != nullptr && ads->rewardedAds->IsReady() && ads->interstitialAd->IsReady(); };
  ok = d.PressButton("AdsPrivacyButton") && d.PressButton("ConsentRefuseButton") && ok;
  d.Frames(2);
  // Both kinds are tested separately. Negating adsReady would pass with one of them still loaded.
  ok = d.Expect(ads != nullptr && !ads->rewardedAds->IsReady() && !ads->interstitialAd->IsReady(),
                "a refusal in the privacy options leaves no ad to show") && ok;
  ok = d.PressButton("AdsPrivacyButton") && d.PressButton("ConsentAcceptButton") && ok;
  // Loading takes time, so readiness is awaited for up to 5 seconds, unlike the refusal, which
  // must show after two frames.
  ok = d.RunUntil(adsReady, 5, "agreeing again in the privacy options loads the ads again") && ok;
  ok = d.PressButton("AdDiagnosticsButton") && d.PressButton("CloseInspectorButton") && ok;
  ok = d.PressButton("SettingsBackButton") && ok;
  // Written out now, because the next session compares its state with these values.
  ok = d.Expect(PlayerPrefs::Save(), "the settings are written to the data folder") && ok;

  // The menu applies them again each time it loads.
  SceneManager::LoadScene(scene_names::kMainMenu);
  if (!BackToMenu(d)) return false;
  d.Frames(1);
  ok = d.Expect(Pipeline().msaaSampleCount() == (second ? 8 : 4) && Application::targetFrameRate() == (second ? 30 : 120),
                "the menu reapplies the stored settings") && ok;
  return ok;
}

// Drives the game clock by hand to the half hour, then dismisses the reminder and checks that
// counting starts over.
bool PlayTimeReminder(AutoplayDriver& d) {
  if (!BackToMenu(d)) return false;
  PlayTimeNotification* reminder = PlayTimeNotification::Instance();
  if (!d.Expect(reminder != nullptr && !reminder->notificationShown, "the play time is being counted")) return false;
  // Half an hour of play in the menu, in the largest steps the game clock takes.
  for (int frame = 0; frame < 6000 && !reminder->notificationShown; ++frame) d.engine().Frame(1.0 / 3.0);
  // 6000 frames of a third of a second would be 2000 seconds, and the 1800 needed are reached
  // after about 5400. The elapsed time is checked too, so a reminder that comes early fails.
  bool ok = d.Expect(reminder->notificationShown && reminder->GetElapsedTime() >= 1800, "after 30 minutes the reminder is shown");
  d.Frames(1);
  ok = d.PressButton("PlayTimeReminderOk") && ok;
  d.Frames(1);
  // Frames have run since the dismissal, so the counter may be slightly above zero; below 1 still
  // proves the restart.
  ok = d.Expect(!reminder->notificationShown && reminder->GetElapsedTime() < 1, "dismissing it starts a new half hour") && ok;
  ok = d.Expect(GameObject::Find("PlayTimeReminderPanel(Clone)") == nullptr, "the reminder panel closes") && ok;
  return ok;
}

}  // namespace

// The tutorial step sets the first-session flag that the settings step reads, so their order in a
// session matters.
const AutoplayStep kPageThroughTutorial{"first-run tutorial paged through once", PageThroughTutorial};
const AutoplayStep kNicknameIsKept{"nickname typed and kept", NicknameIsKept};
const AutoplayStep kClaimDailyRewards{"daily rewards claimed on the UTC clock", ClaimDailyRewards};
const AutoplayStep kChangeEverySetting{"every setting changed and applied", ChangeEverySetting};
const AutoplayStep kPlayTimeReminder{"play-time reminder after half an hour", PlayTimeReminder};

}  // namespace cc
