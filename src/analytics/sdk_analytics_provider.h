#pragma once
// The game's one analytics provider: each event becomes an SDK event name with a compact JSON
// object of text parameters, is reported to the analytics SDK and written to the log.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/i_analytics_provider.h"

namespace cc {

class SdkAnalyticsProvider final : public IAnalyticsProvider {
 public:
  // One event on its way to the SDK: a name and its parameters in the order they were given.
  class AnalyticsEventBuilder {
   public:
    explicit AnalyticsEventBuilder(std::string key) : key(std::move(key)) {}

    // A later value under the same name replaces the earlier one in its place.
    AnalyticsEventBuilder& Param(std::string_view paramName, std::string_view paramValue);
    AnalyticsEventBuilder& Param(std::string_view paramName, std::int32_t paramValue);
    // Reports the event; `sendEventsBuffer` asks the SDK to upload its buffer right after.
    void Send(bool sendEventsBuffer);
    // The parameters as compact JSON, every value a JSON string; "{}" without any.
    std::string ParametersJson() const;

    const std::string key;

   private:
    std::vector<std::pair<std::string, std::string>> parameters;
  };

  static constexpr const char* kLogPrefix = "<color=blue>[Analytics]</color> ";

  Event<>::Token AddInitializedListener(InitializedListener listener) override;
  void RemoveInitializedListener(Event<>::Token token) override;
  void AddInitializedListenerOnce(InitializedListener listener) override { Initialized.AddOnce(std::move(listener)); }
  bool IsInitialized() const override { return isInitialized; }
  void Initialize() override;
  void OnCarPurchased(std::string_view carName) override;
  void OnOrderStarted() override;
  void OnOrderCompleted(std::int32_t time) override;
  void OnOrderCancelled() override;
  void OnCustomizationPurchased(std::string_view customizationName) override;
  void OnGarageEnter() override;
  void OnGarageExit(std::int32_t time) override;
  void OnMapEnter(std::string_view mode) override;
  void OnAdInterStart() override;
  void OnAdInterComplete() override;
  void OnAdRewardStart(std::string_view placement) override;
  void OnAdRewardComplete(std::string_view placement) override;

 private:
  Event<> Initialized;
  bool isInitialized = false;
};

}  // namespace cc
