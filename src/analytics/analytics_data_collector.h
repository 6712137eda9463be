#pragma once
// The one facade through which the game reports what the player does. It lives for the whole
// run, measures the order and garage durations on the game clock and hands every event to
// each provider, holding it back until that provider is ready.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/i_analytics_provider.h"

namespace cc {

class AnalyticsDataCollector {
 public:
  // Created on first use.
  static AnalyticsDataCollector& Instance();

  // A facade of its own over the given providers (tests, tools); the game uses Instance().
  explicit AnalyticsDataCollector(std::vector<std::unique_ptr<IAnalyticsProvider>> providers);

  void OnCarPurchased(std::string_view carName);
  void OnOrderStarted();
  void OnOrderCompleted();
  void OnOrderCancelled();
  void OnCustomizationPurchased(std::string_view customizationName);
  void OnGarageEnter();
  void OnGarageExit();
  void OnMapEnter(std::string_view mode);
  void OnAdInterStart();
  void OnAdInterComplete();
  void OnAdRewardStart(std::string_view placement);
  void OnAdRewardComplete(std::string_view placement);

  const std::vector<std::unique_ptr<IAnalyticsProvider>>& providers() const { return providers_; }

 private:
  AnalyticsDataCollector() = default;
  void Initialize();
  void InitializeProviders();
  void TrackEvent(std::function<void(IAnalyticsProvider&)> call);

  float _orderStartTime = 0;
  float _garageEnterTime = 0;
  std::vector<std::unique_ptr<IAnalyticsProvider>> providers_;
};

}  // namespace cc
