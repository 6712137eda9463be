#pragma once
// What every analytics provider offers the facade, in this order.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/base/event.h"

namespace cc {

class IAnalyticsProvider {
 public:
  using InitializedListener = std::function<void()>;
  // Providers are owned and destroyed through pointers to this type.
  virtual ~IAnalyticsProvider() = default;

  virtual Event<>::Token AddInitializedListener(InitializedListener listener) = 0;
  virtual void RemoveInitializedListener(Event<>::Token token) = 0;
  // A listener heard the next time the provider becomes ready, then gone (Event::AddOnce).
  virtual void AddInitializedListenerOnce(InitializedListener listener) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
  virtual void OnCarPurchased(std::string_view carName) = 0;
  virtual void OnOrderStarted() = 0;
  virtual void OnOrderCompleted(std::int32_t time) = 0;
  virtual void OnOrderCancelled() = 0;
  virtual void OnCustomizationPurchased(std::string_view customizationName) = 0;
  virtual void OnGarageEnter() = 0;
  virtual void OnGarageExit(std::int32_t time) = 0;
  virtual void OnMapEnter(std::string_view mode) = 0;
  virtual void OnAdInterStart() = 0;
  virtual void OnAdInterComplete() = 0;
  virtual void OnAdRewardStart(std::string_view placement) = 0;
  virtual void OnAdRewardComplete(std::string_view placement) = 0;
};

}  // namespace cc
