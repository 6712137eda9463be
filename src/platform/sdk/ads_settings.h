#pragma once
// The installation's settings of the local ad network (`ads.*` in settings.json): ad unit ids,
// the test device id, how long loads, initialisation and consent updates take and how often
// they fail, so that the failure paths can be played.

#include <string>

namespace cc {

struct AdsSettings {
  static constexpr const char* kRewardedAdUnitId = "ads.rewardedAdUnitId";
  static constexpr const char* kInterstitialAdUnitId = "ads.interstitialAdUnitId";
  static constexpr const char* kTestDeviceId = "ads.testDeviceId";
  static constexpr const char* kLoadDelaySeconds = "ads.loadDelaySeconds";
  static constexpr const char* kLoadFailureRate = "ads.loadFailureRate";
  static constexpr const char* kShowFailureRate = "ads.showFailureRate";
  static constexpr const char* kRewardedWatchSeconds = "ads.rewardedWatchSeconds";
  static constexpr const char* kInitDelaySeconds = "ads.initDelaySeconds";
  static constexpr const char* kInitFailureRate = "ads.initFailureRate";
  static constexpr const char* kConsentDelaySeconds = "ads.consentDelaySeconds";
  static constexpr const char* kConsentFailureRate = "ads.consentFailureRate";
  static constexpr const char* kConsentRequired = "ads.consentRequired";

  std::string rewardedAdUnitId;
  std::string interstitialAdUnitId;
  std::string testDeviceId;
  double loadDelaySeconds = 1.0;
  double loadFailureRate = 0;  // 0 to 1
  double showFailureRate = 0;
  double rewardedWatchSeconds = 5.0;
  double initDelaySeconds = 0.5;
  double initFailureRate = 0;
  double consentDelaySeconds = 0.5;
  double consentFailureRate = 0;
  bool consentRequired = true;  // the consent service asks every new player

  // The current run's settings; a value that does not read is logged and its default kept.
  static AdsSettings Read();
};

}  // namespace cc
