/*
 * Assembles the shell's objects and connects their components by pointer. A loading screen is
 * built first, and its screen, bar and percentage are then handed to the component that uses them:
 * the starter at boot, or the scene loader. Of the two button functions, one attaches an
 * interstitial component holding the scene name, the other makes the click call the loader.
 */
#include "scenes/common/shell_scene_pieces.h"

#include "platform/core/engine.h"
#include "platform/ui/full_screen_panel.h"
#include "platform/ui/ui.h"
#include "rewards/ads_initializer.h"
#include "rewards/ads_manager.h"
#include "rewards/interstitial_button.h"
#include "scenes/common/scene_names.h"
#include "shell/asset_pack_delivery_handler.h"
#include "shell/loading_scenes.h"
#include "shell/low_memory_handler.h"
#include "shell/map_entry_report.h"
#include "shell/starter_scene.h"

namespace cc {
// Nothing here moves the bar or changes the percentage; the caller must pass the returned parts to
// the component that does.
LoadingScreen AddLoadingScreen(const std::string& captionKey) {
  FullScreenPanel* panel = FullScreenPanel::Create("LoadingScreen", Color(0.06f, 0.09f, 0.14f, 1));
  LoadingScreen parts;
  parts.screen = &panel->gameObject();
  panel->AddText("LoadingTitle", "City Courier", {0, 110}, {900, 70}, 48);
  Localize(*panel->AddText("LoadingCaption", "", {0, 40}, {900, 40}, 24, Color(0.8f, 0.85f, 0.95f, 1)), captionKey);
  parts.bar = panel->AddSlider("LoadingBar", {0, -30}, {560, 36});
  parts.bar->setInteractable(false);  // shows progress, takes no input
  parts.percent = panel->AddText("LoadingPercent", "0%", {0, -80}, {300, 40}, 26);
  parts.screen->SetActive(false);
  return parts;
}

LoadingScenes* AddSceneLoader() {
  const LoadingScreen parts = AddLoadingScreen("loading.menu");
  auto* loader = GameObject::Create("SceneLoader")->AddComponent<LoadingScenes>();
  loader->loadingScreen = parts.screen;
  loader->progressBar = parts.bar;
  loader->progressText = parts.percent;
  return loader;
}

void BuildBootPieces() {
  const LoadingScreen parts = AddLoadingScreen("loading.city");
  auto* starter = GameObject::Create("Starter")->AddComponent<StarterScene>();
  starter->loadingScreen = parts.screen;
  starter->progressBar = parts.bar;
  starter->progressText = parts.percent;
  // Both handlers share one object, so keeping it across scene loads keeps the asset pack handler
  // too.
  GameObject* housekeeping = GameObject::Create("Housekeeping");
  housekeeping->AddComponent<AssetPackDeliveryHandler>();
  housekeeping->AddComponent<LowMemoryHandler>();
  DontDestroyOnLoad(*housekeeping);  // the low-memory handler listens for the whole run
}

AdsServices AddAdsServices() {
  GameObject* ads = GameObject::Create("AdsManager");
  auto* rewarded = ads->AddComponent<RewardedAdController>();
  auto* interstitial = ads->AddComponent<InterstitialAdController>();
  auto* manager = ads->AddComponent<AdsManager>();
  // The controllers sit on the manager's own object, but it is given them through these fields.
  manager->rewardedAds = rewarded;
  manager->interstitialAd = interstitial;

  GameObject* startUp = GameObject::Create("AdsInitializer");
  auto* consent = startUp->AddComponent<ConsentController>();
  auto* initializer = startUp->AddComponent<AdsInitializer>();
  initializer->_consentController = consent;
  return {manager, initializer};
}

void PutInterstitialBefore(Button& button, const std::string& sceneName) {
  button.gameObject().AddComponent<InterstitialButton>()->loadSceneName = sceneName;
  // This compares the text of the names; for a scene such as "Garage" the function ends here and
  // no report is attached.
  if (sceneName != scene_names::kMap) return;
  auto* report = button.gameObject().AddComponent<MapEntryReport>();
  report->mapScene = sceneName;
  button.onClick.AddListener(report, &MapEntryReport::OnPressed);
}

void LoadThroughLoader(Button& button, LoadingScenes& loader, const std::string& sceneName) {
  // The name is captured by value because the click comes after this function has returned, when
  // the caller's string may be gone.
  button.onClick.AddListener(&loader, [sceneName](LoadingScenes& scenes) { scenes.LoadSceneAsync(sceneName); });
}

}  // namespace cc
