/*
 * Decides from consent, the failure count and the caller's clock whether an ad is loaded, dropped
 * or left alone.
 */
#include "platform/sdk/ad_load_retry.h"

#include <algorithm>
#include <cmath>

#include "platform/sdk/consent_information.h"

namespace cc {

bool AdLoadRetry::MayRequest() {
  retryAt_.reset();
  waitingForConsent_ = !ConsentInformation::CanRequestAds();
  return !waitingForConsent_;
}

double AdLoadRetry::Failed(double now) {
  // Successive failures wait 2, 4, 8, 16, 32, then 64 seconds; capping the exponent at 30 keeps
  // the power finite.
  const double wait =
      std::min(kLongestWaitSeconds, kFirstWaitSeconds * std::ldexp(1.0, std::min(failures_, 30)));
  ++failures_;
  retryAt_ = now + wait;
  return wait;
}

AdLoadRetry::Step AdLoadRetry::Next(bool holdsAd, double now) {
  if (!ConsentInformation::CanRequestAds()) {
    if (holdsAd) return Step::DropAd;
    return Step::None;
  }
  if (waitingForConsent_ || (retryAt_ && now >= *retryAt_)) return Step::Load;
  return Step::None;
}

}  // namespace cc
