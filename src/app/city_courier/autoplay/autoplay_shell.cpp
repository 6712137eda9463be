// Shell and ads: the consent form on the first start, a rewarded ad watched for its reward, an
// interstitial in front of the map and the loading screen that follows it.
#include "autoplay_shell.h"

#include <algorithm>
#include <string>
#include <thread>

#include "autoplay.h"
#include "session_steps.h"
#include "platform/core/engine.h"
#include "platform/sdk/consent_form.h"
#include "platform/sdk/consent_information.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_kit.h"
#include "rewards/ad_button.h"
#include "rewards/ads_manager.h"
#include "scenes/common/scene_names.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

// An ad counts as being on screen while its close button can be found, and the waits and the
// closing helper build on that. Consent has to be answered first, since the ads load after it; the
// rewarded ad and the interstitial steps then wait until both kinds are ready. The functions at
// the end are shared with other steps and take the session from the menu into the map, closing an
// ad if one is in the way.
bool AdOnScreen() { return GameObject::Find("CloseAdButton") != nullptr; }

// Matches a whole log entry, not a part of it, among the entries the engine currently holds.
bool Logged(AutoplayDriver& d, const std::string& text) {
  const auto& logs = d.engine().logs();
  return std::any_of(logs.begin(), logs.end(), [&](const LogEntry& entry) { return entry.text == text; });
}

// Gives the number of matches, so that an event reported twice can be told from one reported once.
int CountLogged(AutoplayDriver& d, const std::string& text) {
  const auto& logs = d.engine().logs();
  return static_cast<int>(std::count_if(logs.begin(), logs.end(), [&](const LogEntry& e) { return e.text == text; }));
}

// Checks the manager and both ad objects before asking them, so it can be polled while they are
// still being set up. One loaded ad isn't enough.
bool AdsReady() {
  AdsManager* ads = AdsManager::Instance();
  return ads != nullptr && ads->rewardedAds && ads->interstitialAd && ads->rewardedAds->IsReady() &&
         ads->interstitialAd->IsReady();
}

// Handles both starts: with the form shown it presses accept, with consent kept from before it
// goes straight on to the loading checks.
bool AnswerConsent(AutoplayDriver& d) {
  if (!d.Expect(SceneManager::ActiveSceneName() == scene_names::kMainMenu, "the menu is shown")) return false;
  const bool asked = d.RunUntil([] { return GameObject::Find("ConsentForm") != nullptr || ConsentInformation::CanRequestAds(); },
                                3.0, "the consent form is shown on the first start (or consent was given before)");
  if (!asked) return false;
  if (GameObject::Find("ConsentForm") != nullptr) {
    if (!d.PressButton(ConsentForm::kAcceptButton)) return false;
    d.Frames(2);
    d.Expect(GameObject::Find("ConsentForm") == nullptr, "the consent form goes once answered");
  }
  d.Expect(ConsentInformation::CanRequestAds(), "the player's consent is kept");
  // Initialisation is awaited before the ads, as nothing can be loaded until the SDK is up.
  return d.RunUntil([&] { return Logged(d, "Google Mobile Ads initialization complete."); }, 5.0,
                    "the ads SDK is initialised once consent allows it") &&
         d.RunUntil(AdsReady, 5.0, "a rewarded ad and an interstitial are loaded");
}

// After the canvas is created there is no early return: failures go through ok, so the canvas is
// destroyed on every path.
bool WatchRewardedAd(AutoplayDriver& d) {
  // The courier HUD carries this button in the map; here it stands over the menu on a canvas of
  // its own, under the menu's screens and the ads.
  GameObject* canvas = GameObject::Create("RewardButtonCanvas");
  canvas->AddComponent<Canvas>()->sortingOrder = 5;
  Button* button = Localized(AddButton(*canvas, "X2RewardButton", ""), "courier.doublePay");
  Pin(button->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 16}, {240, 44});
  auto* adButton = button->gameObject().AddComponent<AdButton>();
  int rewards = 0;
  bool onMainThread = true;
  const auto mainThread = std::this_thread::get_id();
  // The handler holds references to locals of this function, so the button must be gone before it
  // returns. onMainThread stays false once a single call came from another thread.
  adButton->OnRewarded.Add([&] {
    ++rewards;
    onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
  });
  bool ok = d.RunUntil([&] { return button->IsInteractable(); }, 5.0, "the rewarded-ad button becomes pressable");
  ok = ok && d.PressButton("X2RewardButton");
  ok = ok && d.RunUntil(AdOnScreen, 2.0, "the rewarded ad is on screen");
  ok = ok && d.Expect(!button->interactable(), "the button is unpressable while the ad shows");
  // The reward must arrive while the ad is still open; closing it comes afterwards.
  ok = ok && d.RunUntil([&] { return rewards > 0; }, 7.0, "the reward arrives after the watch time");
  if (ok) {
    d.Seconds(1);
    ok = CloseAdIfShown(d);
    // Leaves time for a second notification after the ad closes, which the count of exactly 1
    // would reveal.
    d.Seconds(2);
    ok = d.Expect(rewards == 1, "the reward notification arrived once") && ok;
    ok = d.Expect(onMainThread, "the reward notification ran on the main thread") && ok;
    ok = d.Expect(CountLogged(d, R"(<color=blue>[Analytics]</color> ad_reward_complete - {"placement":"X2_reward_order"})") == 1,
                  "the reward is reported to analytics") && ok;
  }
  Destroy(*canvas);
  d.Frames(1);
  // The ad just watched is used up, so this waits for its successor, which the interstitial step
  // also relies on.
  return ok && d.RunUntil(AdsReady, 5.0, "the next rewarded ad is loaded");
}

// Follows one press of the play button through ad, loading screen and map, then returns to the
// menu for the next step.
bool InterstitialBeforeTheMap(AutoplayDriver& d) {
  if (!d.RunUntil(AdsReady, 5.0, "an interstitial is ready")) return false;
  if (!d.PressButton("PlayButton")) return false;
  if (!d.RunUntil(AdOnScreen, 2.0, "the interstitial is shown in front of the map")) return false;
  d.Seconds(2);
  d.Expect(SceneManager::ActiveSceneName() == scene_names::kMainMenu, "the menu stays while the ad shows");
  if (!CloseAdIfShown(d)) return false;
  if (!d.RunUntil([] { return GameObject::Find("LoadingScreen") != nullptr; }, 1.0, "the loading screen shows"))
    return false;
  d.Expect(Logged(d, "<color=blue>[Analytics]</color> ad_inter_complete - {}"), "the closed ad is reported");
  std::string lastShown;
  int rises = 0;
  // Samples the percentage every frame until the map becomes active. The last text seen is kept,
  // since the label goes away with the menu scene.
  while (SceneManager::ActiveSceneName() == scene_names::kMainMenu) {
    if (GameObject* percent = GameObject::Find("LoadingPercent")) {
      const std::string shown = percent->GetComponent<Text>()->text;
      // Counts changes of the text, the first one included: 0%, 50%, 100% gives 3, the least
      // accepted below.
      if (shown != lastShown) ++rises;
      lastShown = shown;
    }
    d.Frames(1);
    if (!d.Expect(d.engine().realTime() < 1e6, "time runs")) return false;
    // Keeps the loop finite if the text goes on changing without the map ever opening.
    if (rises > 20) break;
  }
  d.WaitForScene(scene_names::kMap, 8.0);
  d.Expect(lastShown == "100%" && rises >= 3, "the loading screen counts up to 100% before the map");
  d.Expect(Logged(d, R"(<color=blue>[Analytics]</color> map_enter - {"mode":"Map"})"), "map entry is reported");
  d.Frames(10);
  return d.PressButton("MenuButton") && d.WaitForScene(scene_names::kMainMenu);
}

}  // namespace

const AutoplayStep kAnswerConsent{"consent is asked on the first start", AnswerConsent};
const AutoplayStep kWatchRewardedAd{"a rewarded ad is watched for its reward", WatchRewardedAd};
const AutoplayStep kInterstitialBeforeTheMap{"an interstitial in front of the map", InterstitialBeforeTheMap};

// No ad counts as success, so callers needn't check first. False means the button couldn't be
// pressed or the ad was still there when the time ran out.
bool CloseAdIfShown(AutoplayDriver& d) {
  if (!AdOnScreen()) return true;
  if (!d.PressButton("CloseAdButton")) return false;
  return d.RunUntil([] { return !AdOnScreen(); }, 1.0, "the ad closes");
}

bool EnterMapFromMenu(AutoplayDriver& d) {
  if (!d.PressButton("PlayButton")) return false;
  // The play button can lead to an ad, to the loading screen or directly to the map. Waiting for
  // whichever comes first ensures that an ad isn't missed by the closing call below.
  d.RunUntil([] { return AdOnScreen() || SceneManager::ActiveSceneName() == scene_names::kMap ||
                         GameObject::Find("LoadingScreen") != nullptr; },
             2.0, "the play button leads on");
  if (!CloseAdIfShown(d)) return false;
  return d.WaitForScene(scene_names::kMap, 8.0);
}

// Null while there is no registry or no active vehicle. The pointer is not owned by the caller and
// should be asked for again after a scene change.
CarController* PlayerCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

// Answers null on failure. The scene can be active before the car has been placed, so the car is
// awaited separately.
CarController* EnterMapWithSettledCar(AutoplayDriver& d) {
  if (!EnterMapFromMenu(d)) return nullptr;
  if (!d.RunUntil([] { return SceneManager::ActiveSceneName() == scene_names::kMap && PlayerCar() != nullptr; }, 5.0,
                  "the map loads with the player's car"))
    return nullptr;
  d.Frames(30);  // the car settles on its wheels
  return PlayerCar();
}

}  // namespace cc
