/*
 * Keeps the consent answer as one integer in the preferences and derives the public statuses from
 * it. Reads go through Stored, which maps unreadable values to kUnknown, and changes to the answer
 * go through Write, which saves them at once. Update waits for the SDK's delayed step, then
 * records whether an answer is required unless the player has already given one. The privacy
 * options status and the last parameters live in the run state, outside the preferences.
 */
#include "platform/sdk/consent_information.h"

#include "platform/core/log.h"
#include "platform/core/run_static.h"
#include "platform/sdk/ads_sdk_system.h"
#include "platform/storage/preferences.h"

namespace cc {
namespace {

// The stored integer; the values are part of the player's data and never change meaning.
enum StoredState : int { kUnknown = 0, kRequired = 1, kNotRequired = 2, kGranted = 3, kRefused = 4 };

struct ConsentRunState {
  PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Unknown;
  std::optional<ConsentRequestParameters> lastParameters;
};
RunStatic<ConsentRunState> runState;

// Relies on the stored values being contiguous from kUnknown to kRefused; a new state added at the
// end must also move the upper bound.
bool Readable(int stored) { return stored >= kUnknown && stored <= kRefused; }

int Stored() {
  const int stored = PlayerPrefs::GetInt(ConsentInformation::kStoredStateKey, kUnknown);
  return Readable(stored) ? stored : kUnknown;
}

// The raw value is read here, not Stored(), which would hide an unreadable one. With 9 stored,
// Write(kRequired) puts 9 under the unreadable key and then 1 under the normal key.
void Write(int state) {
  const int stored = PlayerPrefs::GetInt(ConsentInformation::kStoredStateKey, kUnknown);
  if (!Readable(stored)) {
    PlayerPrefs::SetInt(ConsentInformation::kUnreadableStateKey, stored);
    Log::Warning("[Consent] the stored consent answer " + std::to_string(stored) +
                 " could not be read; it is kept under " + ConsentInformation::kUnreadableStateKey);
  }
  PlayerPrefs::SetInt(ConsentInformation::kStoredStateKey, state);
  if (!PlayerPrefs::Save()) Log::Error("[Consent] the consent answer could not be written to the preferences store");
}

}  // namespace

std::string_view ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Obtained: return "Obtained";
    case ConsentStatus::Unknown: break;
  }
  return "Unknown";
}

ConsentStatus ConsentInformation::GetConsentStatus() {
  switch (Stored()) {
    case kRequired: return ConsentStatus::Required;
    case kNotRequired: return ConsentStatus::NotRequired;
    case kGranted:
    case kRefused: return ConsentStatus::Obtained;
    default: return ConsentStatus::Unknown;
  }
}

// Unknown and Required both give false, so no ads are requested before the service or the player
// has settled the matter.
bool ConsentInformation::CanRequestAds() {
  const int stored = Stored();
  return stored == kGranted || stored == kNotRequired;
}

PrivacyOptionsRequirementStatus ConsentInformation::GetPrivacyOptionsRequirementStatus() { return runState->privacy; }

std::optional<ConsentRequestParameters> ConsentInformation::LastRequestParameters() { return runState->lastParameters; }

void ConsentInformation::Update(ConsentRequestParameters parameters,
                                std::function<void(std::optional<FormError>)> onComplete) {
  AdsSdkSystem* sdk = AdsSdkSystem::Current();
  if (sdk == nullptr) return;
  // Recorded before the service answers, so the parameters remain visible even when the refresh
  // fails.
  runState->lastParameters = std::move(parameters);
  const bool required = sdk->settings().consentRequired;
  sdk->Later(sdk->settings().consentDelaySeconds, sdk->settings().consentFailureRate,
             [required, onComplete = std::move(onComplete)](bool failed) {
               // A failed refresh changes neither the stored answer nor the privacy options
               // status.
               if (failed) {
                 if (onComplete) onComplete(FormError{"the consent service could not be reached"});
                 return;
               }
               // Read when the answer arrives, not when Update was called, so a choice stored
               // during the delay is respected.
               const int stored = Stored();
               // An answer the player gave stays; otherwise the service says whether to ask.
               if (stored != kGranted && stored != kRefused) {
                 const int now = required ? kRequired : kNotRequired;
                 // Compares with the raw preference to skip a needless save. A missing key gives
                 // -1 and an unreadable value such as 9 differs too, so both lead to Write; an
                 // unchanged 1 or 2 does not.
                 if (now != PlayerPrefs::GetInt(kStoredStateKey, -1)) Write(now);
               }
               runState->privacy = required ? PrivacyOptionsRequirementStatus::Required
                                            : PrivacyOptionsRequirementStatus::NotRequired;
               if (onComplete) onComplete(std::nullopt);
             });
}

void ConsentInformation::Store(ConsentChoice choice) { Write(choice == ConsentChoice::Granted ? kGranted : kRefused); }

// The privacy options status is cleared with the answer, so the options form stays unavailable
// until the next successful refresh. The last parameters and any value under the unreadable key
// are left alone.
void ConsentInformation::Reset() {
  PlayerPrefs::DeleteKey(kStoredStateKey);
  if (!PlayerPrefs::Save()) Log::Error("[Consent] the consent answer could not be removed from the preferences store");
  runState->privacy = PrivacyOptionsRequirementStatus::Unknown;
}

}  // namespace cc
