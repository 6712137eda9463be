/*
 * Reads the ad network settings into an AdsSettings, starting from the defaults in its member
 * initialisers. Number passes each numeric value through the same checks, so a bad entry costs
 * only itself and the rest are still read.
 */
#include "platform/sdk/ads_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/settings.h"

namespace cc {
namespace {

// A non-negative number, at most `ceiling`.
double Number(const char* name, double fallback, double ceiling) {
  if (!Settings::Has(name)) return fallback;
  const std::string text = Settings::Text(name);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be consumed, so "1.5s" is refused rather than read as 1.5. The finite
  // check is needed because from_chars also accepts "inf" and "nan".
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0) {
    Log::Warning(std::string("Setting ") + name + " = '" + text + "' is not a number of 0 or more; " +
                 std::to_string(fallback) + " is used");
    return fallback;
  }
  // Too large a value is lowered without a warning: a rate of 3 becomes 1.
  return std::min(value, ceiling);
}

}  // namespace

AdsSettings AdsSettings::Read() {
  constexpr double kLongest = 3600;  // no local ad takes longer than an hour
  AdsSettings s;
  s.rewardedAdUnitId = Settings::Text(kRewardedAdUnitId);
  s.interstitialAdUnitId = Settings::Text(kInterstitialAdUnitId);
  s.testDeviceId = Settings::Text(kTestDeviceId);
  // The field's own default goes in as the fallback, so defaults live only in the struct.
  s.loadDelaySeconds = Number(kLoadDelaySeconds, s.loadDelaySeconds, kLongest);
  s.loadFailureRate = Number(kLoadFailureRate, s.loadFailureRate, 1);
  s.showFailureRate = Number(kShowFailureRate, s.showFailureRate, 1);
  s.rewardedWatchSeconds = Number(kRewardedWatchSeconds, s.rewardedWatchSeconds, kLongest);
  s.initDelaySeconds = Number(kInitDelaySeconds, s.initDelaySeconds, kLongest);
  s.initFailureRate = Number(kInitFailureRate, s.initFailureRate, 1);
  s.consentDelaySeconds = Number(kConsentDelaySeconds, s.consentDelaySeconds, kLongest);
  s.consentFailureRate = Number(kConsentFailureRate, s.consentFailureRate, 1);
  s.consentRequired = Settings::Flag(kConsentRequired, s.consentRequired);
  return s;
}

}  // namespace cc
