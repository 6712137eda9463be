/*
 * Maps each game event to an SDK event name and sends it through a short-lived builder. The
 * builder collects parameters as text, turns them into JSON, reports that to the SDK and logs the
 * same text. Initialize only marks the provider as ready and wakes the listeners waiting for that;
 * the SDK itself is not activated here.
 */
#include "analytics/sdk_analytics_provider.h"

#include <string>

#include "platform/sdk/analytics_sdk.h"
#include "platform/base/json.h"
#include "platform/core/log.h"

namespace cc {

using Builder = SdkAnalyticsProvider::AnalyticsEventBuilder;

// Searches the few parameters in order and returns the builder, so calls can be chained up to
// Send.
Builder& Builder::Param(std::string_view paramName, std::string_view paramValue) {
  for (auto& [name, value] : parameters)
    if (name == paramName) {
      value = std::string(paramValue);
      return *this;
    }
  parameters.emplace_back(std::string(paramName), std::string(paramValue));
  return *this;
}

Builder& Builder::Param(std::string_view paramName, std::int32_t paramValue) {
  // The number travels as text: 75 under "time" ends up as {"time":"75"}. The temporary string
  // lives until the call returns, and the other overload copies it.
  return Param(paramName, std::string_view(std::to_string(paramValue)));
}

std::string Builder::ParametersJson() const {
  // Starting from an explicit object is what gives "{}" when there are no parameters.
  Json object = Json::object();
  for (const auto& [name, value] : parameters) object[name] = value;
  return ToCompactJson(object);
}

void Builder::Send(bool sendEventsBuffer) {
  const std::string json = ParametersJson();
  AnalyticsSdk::ReportEvent(key, json);
  // Comes after the report, so that the upload is requested with this event already handed over.
  if (sendEventsBuffer) AnalyticsSdk::SendEventsBuffer();
  Log::Info(std::string(kLogPrefix) + key + " - " + json);
}

Event<>::Token SdkAnalyticsProvider::AddInitializedListener(InitializedListener listener) {
  return Initialized.Add(std::move(listener));
}

void SdkAnalyticsProvider::RemoveInitializedListener(Event<>::Token token) { Initialized.Remove(token); }

void SdkAnalyticsProvider::Initialize() {
  // Set before the listeners run, so an event tracked from inside one of them is delivered
  // directly instead of being queued as another listener.
  isInitialized = true;
  if (!Initialized.Empty()) Initialized.Invoke();
}

void SdkAnalyticsProvider::OnCarPurchased(std::string_view carName) {
  // The one event here that asks for an upload right away; the others leave the buffer to the SDK.
  Builder("car_purchased").Param("name", carName).Send(true);
}
void SdkAnalyticsProvider::OnOrderStarted() { Builder("order_started").Send(false); }
void SdkAnalyticsProvider::OnOrderCompleted(std::int32_t time) {
  Builder("order_completed").Param("time", time).Send(false);
}
void SdkAnalyticsProvider::OnOrderCancelled() { Builder("order_cancelled").Send(false); }
void SdkAnalyticsProvider::OnCustomizationPurchased(std::string_view customizationName) {
  Builder("customization_purchased").Param("name", customizationName).Send(false);
}
void SdkAnalyticsProvider::OnGarageEnter() { Builder("garage_enter").Send(false); }
void SdkAnalyticsProvider::OnGarageExit(std::int32_t time) { Builder("garage_exit").Param("time", time).Send(false); }
void SdkAnalyticsProvider::OnMapEnter(std::string_view mode) { Builder("map_enter").Param("mode", mode).Send(false); }
void SdkAnalyticsProvider::OnAdInterStart() { Builder("ad_inter_start").Send(false); }
void SdkAnalyticsProvider::OnAdInterComplete() { Builder("ad_inter_complete").Send(false); }
void SdkAnalyticsProvider::OnAdRewardStart(std::string_view placement) {
  Builder("ad_reward_start").Param("placement", placement).Send(false);
}
void SdkAnalyticsProvider::OnAdRewardComplete(std::string_view placement) {
  Builder("ad_reward_complete").Param("placement", placement).Send(false);
}

}  // namespace cc
