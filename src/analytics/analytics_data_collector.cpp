/*
 * Turns game calls into provider calls that may run much later. Each event method packs its
 * arguments into a callable that owns copies of them, and TrackEvent runs it at once on a ready
 * provider or parks it as a one-time listener on one that is not. Start events also store the game
 * clock, from which the matching end event works out its duration before queueing, so a late
 * delivery still reports the time measured at the event.
 */
#include "analytics/analytics_data_collector.h"

#include <string>

#include "analytics/sdk_analytics_provider.h"
#include "platform/base/math.h"
#include "platform/core/run_static.h"
#include "platform/core/time.h"

namespace cc {
namespace {

RunStatic<std::unique_ptr<AnalyticsDataCollector>> instance;

// Whole seconds since `start` on the game clock, halves to the even neighbour.
std::int32_t SecondsSince(float start) {
  // The difference is taken in float and only then widened for rounding: 10 to 12.5 gives 2, 10 to
  // 13.5 gives 4.
  return static_cast<std::int32_t>(RoundHalfToEven(static_cast<double>(Time::time() - start)));
}

}  // namespace

AnalyticsDataCollector& AnalyticsDataCollector::Instance() {
  std::unique_ptr<AnalyticsDataCollector>& slot = instance.Get();
  if (!slot) {
    // Plain new, because make_unique cannot reach the private default constructor. The slot is
    // filled before Initialize runs, so a nested Instance() call would find this object instead of
    // building a second one.
    slot.reset(new AnalyticsDataCollector());
    slot->Initialize();
  }
  return *slot;
}

AnalyticsDataCollector::AnalyticsDataCollector(std::vector<std::unique_ptr<IAnalyticsProvider>> providers)
    : providers_(std::move(providers)) {
  InitializeProviders();
}

void AnalyticsDataCollector::Initialize() {
  providers_.clear();
  providers_.push_back(std::make_unique<SdkAnalyticsProvider>());
  InitializeProviders();
}

void AnalyticsDataCollector::InitializeProviders() {
  for (auto& provider : providers_) provider->Initialize();
}

void AnalyticsDataCollector::TrackEvent(std::function<void(IAnalyticsProvider&)> call) {
  for (auto& owned : providers_) {
    IAnalyticsProvider* provider = owned.get();
    if (provider->IsInitialized()) {
      // Readiness is tested per provider and per event, so one provider can receive the event now
      // while another still waits for it.
      call(*provider);
      continue;
    }
    // Held until the provider is ready; the listener leaves the list before it delivers.
    provider->AddInitializedListenerOnce([provider, call] { call(*provider); });
  }
}

void AnalyticsDataCollector::OnCarPurchased(std::string_view carName) {
  // The view is copied into a string because the callable can outlive the caller's text; the other
  // text events do the same.
  TrackEvent([name = std::string(carName)](IAnalyticsProvider& p) { p.OnCarPurchased(name); });
}

void AnalyticsDataCollector::OnOrderStarted() {
  _orderStartTime = Time::time();
  TrackEvent([](IAnalyticsProvider& p) { p.OnOrderStarted(); });
}

void AnalyticsDataCollector::OnOrderCompleted() {
  // Cancelling leaves the start time alone; only the next OnOrderStarted replaces it.
  const std::int32_t time = SecondsSince(_orderStartTime);
  TrackEvent([time](IAnalyticsProvider& p) { p.OnOrderCompleted(time); });
}

void AnalyticsDataCollector::OnOrderCancelled() {
  TrackEvent([](IAnalyticsProvider& p) { p.OnOrderCancelled(); });
}

void AnalyticsDataCollector::OnCustomizationPurchased(std::string_view customizationName) {
  TrackEvent([name = std::string(customizationName)](IAnalyticsProvider& p) { p.OnCustomizationPurchased(name); });
}

void AnalyticsDataCollector::OnGarageEnter() {
  _garageEnterTime = Time::time();
  TrackEvent([](IAnalyticsProvider& p) { p.OnGarageEnter(); });
}

void AnalyticsDataCollector::OnGarageExit() {
  const std::int32_t time = SecondsSince(_garageEnterTime);
  TrackEvent([time](IAnalyticsProvider& p) { p.OnGarageExit(time); });
}

void AnalyticsDataCollector::OnMapEnter(std::string_view mode) {
  TrackEvent([mode = std::string(mode)](IAnalyticsProvider& p) { p.OnMapEnter(mode); });
}

void AnalyticsDataCollector::OnAdInterStart() {
  TrackEvent([](IAnalyticsProvider& p) { p.OnAdInterStart(); });
}

void AnalyticsDataCollector::OnAdInterComplete() {
  TrackEvent([](IAnalyticsProvider& p) { p.OnAdInterComplete(); });
}

void AnalyticsDataCollector::OnAdRewardStart(std::string_view placement) {
  TrackEvent([placement = std::string(placement)](IAnalyticsProvider& p) { p.OnAdRewardStart(placement); });
}

void AnalyticsDataCollector::OnAdRewardComplete(std::string_view placement) {
  TrackEvent([placement = std::string(placement)](IAnalyticsProvider& p) { p.OnAdRewardComplete(placement); });
}

}  // namespace cc
