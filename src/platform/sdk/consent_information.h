#pragma once
// The advertising SDK's consent service: the player's stored answer about personalised ads
// and whether ads may be requested with it. The answer is kept in the preferences store; a
// refresh asks the (local) consent service what the player must be asked.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
std::string_view ToString(ConsentStatus status);

enum class PrivacyOptionsRequirementStatus { Unknown, Required, NotRequired };

struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
  std::vector<std::string> TestDeviceHashedIds;
};

struct FormError {
  std::string Message;
};

// What the player answered, as stored.
enum class ConsentChoice { Granted, Refused };

class ConsentInformation {
 public:
  // Preference key of the stored answer (an integer, see the .cpp).
  static constexpr const char* kStoredStateKey = "AdsSdk.ConsentState";
  // An unreadable stored answer is kept here before a refresh replaces it.
  static constexpr const char* kUnreadableStateKey = "AdsSdk.ConsentState.unreadable";

  static ConsentStatus GetConsentStatus();
  // Ads may be requested: consent was given, or is not required here.
  static bool CanRequestAds();
  static PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus();
  // The parameters of the last refresh, if any (what the consent service was told).
  static std::optional<ConsentRequestParameters> LastRequestParameters();

  // Refreshes with the consent service after the consent delay; the notification carries the
  // error, or none.
  static void Update(ConsentRequestParameters parameters, std::function<void(std::optional<FormError>)> onComplete);
  // Stores the player's answer (what the forms do).
  static void Store(ConsentChoice choice);
  // Forgets the stored answer: the next start asks again.
  static void Reset();
};

}  // namespace cc
