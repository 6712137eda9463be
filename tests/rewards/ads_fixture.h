#pragma once
// The game's ad pieces as a scene holds them, for the rewards tests.

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui_button.h"
#include "rewards/ads_manager.h"
#include "support/ads_test_support.h"

namespace cc::test {

// The ads manager of a player who allowed ad requests.
inline AdsManager* AddAdsManager(const std::string& name = "AdsManager") {
  AllowAdRequests();
  GameObject* object = GameObject::Create(name);
  auto* rewarded = object->AddComponent<RewardedAdController>();
  auto* interstitial = object->AddComponent<InterstitialAdController>();
  auto* manager = object->AddComponent<AdsManager>();
  manager->rewardedAds = rewarded;
  manager->interstitialAd = interstitial;
  return manager;
}

inline std::string AnalyticsLine(const std::string& event, const std::string& json = "{}") {
  return "<color=blue>[Analytics]</color> " + event + " - " + json;
}

// Position of the first log line equal to `text`, or -1.
inline int LogIndex(const EngineHarness& h, const std::string& text) {
  const auto lines = h.LogTexts();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text) return static_cast<int>(i);
  // Sorts before any real position, so check for presence before comparing the order of two lines.
  return -1;
}

template <class Condition>
bool StepUntil(EngineHarness& h, Condition condition, double seconds = 8) {
  // The condition is tested before each step and once more after the last, so a result from the
  // final frame still counts and one that already holds costs no frame.
  for (double waited = 0; waited < seconds; waited += EngineHarness::kFrame) {
    if (condition()) return true;
    h.Step();
  }
  return condition();
}

}  // namespace cc::test
