/*
 * Puts an interstitial ad in front of a scene change. With an ad ready, a click shows it, and its
 * closing raises a flag that the next Update turns into the load; otherwise the click loads the
 * scene directly. Without an ads manager a click does nothing.
 */
#include "rewards/interstitial_button.h"

#include "analytics/analytics_data_collector.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/ui_button.h"
#include "rewards/ads_manager.h"
#include "shell/loading_scenes.h"

namespace cc {

void InterstitialButton::Awake() {
  _button = GetComponent<Button>();
  _loadScript = FindObjectOfType<LoadingScenes>();
}

void InterstitialButton::OnEnable() {
  if (!_button) return;
  _button->onClick.AddListener(this, &InterstitialButton::OnClickShowAd);
}

void InterstitialButton::OnDisable() {
  subscriptions().EndAll();
}

void InterstitialButton::OnClickShowAd() {
  AdsManager* manager = AdsManager::Instance();
  if (manager == nullptr) return;
  AnalyticsDataCollector::Instance().OnAdInterStart();
  InterstitialAdController* interstitial = manager->interstitialAd.get();
  if (interstitial != nullptr && interstitial->IsReady()) {
    const Ref<InterstitialButton> self(this);
    interstitial->ShowAd([self] {
      if (self) self->OnAdClosed();
    });
    return;
  }
  Log::Info("реклама не готова — просто переходим");
  // Undoes a pause or slow motion before leaving through the path without an ad.
  Time::setTimeScale(1);
  LoadTheScene();
}

void InterstitialButton::OnAdClosed() {
  // Only a flag is set here, which keeps the scene load out of the ad's callback.
  _shouldLoadScene = true;
  AnalyticsDataCollector::Instance().OnAdInterComplete();
}

void InterstitialButton::Update() {
  if (!_shouldLoadScene) return;
  // Lowered before loading, so one closed ad requests one load.
  _shouldLoadScene = false;
  LoadTheScene();
}

void InterstitialButton::LoadTheScene() {
  if (!_loadScript) {
    Log::Error("InterstitialButton: в сцене нет LoadingScenes, сцена '" + loadSceneName + "' не загружена");
    return;
  }
  _loadScript->LoadSceneAsync(loadSceneName);
}

}  // namespace cc
