/*
 * The first manager to wake claims the run-wide instance and outlives scene changes, while one
 * that wakes with the instance taken destroys its own object. Loading waits for Start, where only
 * the holder goes on.
 */
#include "rewards/ads_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/run_static.h"

namespace cc {
namespace {
RunStatic<Ref<AdsManager>> instance;
}  // namespace

AdsManager* AdsManager::Instance() { return instance->get(); }

void AdsManager::Awake() {
  if (instance.Get()) {
    Destroy(gameObject());
    return;
  }
  instance = Ref<AdsManager>(this);
  DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
  if (Instance() != this) return;  // a second manager on its way out
  // Each controller is handled by itself, so a missing one is logged and the other still loads.
  if (rewardedAds) {
    rewardedAds->LoadAd();
  } else {
    Log::Warning("AdsManager: rewardedAds не назначен");
  }
  if (interstitialAd) {
    interstitialAd->LoadAd();
  } else {
    Log::Warning("AdsManager: interstitialAd не назначен");
  }
}

}  // namespace cc
