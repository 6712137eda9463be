/*
 * Turns one integer in the preferences into the consent status and the permission to request ads.
 * Update asks the service and records whether an answer is needed, but leaves a player's own
 * answer alone; Store records that answer. Both write through Write, which first copies an
 * unreadable old value to another key. The privacy options requirement and the last request
 * parameters are held in memory only, so they have to be set again by a refresh.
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

// Relies on the stored values running from 0 to 4 without gaps: 4 is readable, 5 and -1 are not. A
// new state must also move the upper bound.
bool Readable(int stored) { return stored >= kUnknown && stored <= kRefused; }

// A missing key, a value of another type and a number out of range all read as kUnknown, so a
// stored 7 allows no ads.
int Stored() {
  const int stored = PlayerPrefs::GetInt(ConsentInformation::kStoredStateKey, kUnknown);
  return Readable(stored) ? stored : kUnknown;
}

// A key that holds a value of another type answers whatever default it is asked with.
bool HoldsInt(std::string_view key) { return PlayerPrefs::GetInt(key, 0) == PlayerPrefs::GetInt(key, 1); }
// The same test for fractions. A missing key gives back 0 and then 1, so it holds neither type.
bool HoldsFloat(std::string_view key) { return PlayerPrefs::GetFloat(key, 0) == PlayerPrefs::GetFloat(key, 1); }

// The first free key for a kept-aside answer, so one kept earlier is never overwritten.
std::string AsideKey() {
  // The plain key is tried first, then the same key ending in ".2", ".3" and so on.
  std::string key = ConsentInformation::kUnreadableStateKey;
  for (int n = 2; PlayerPrefs::HasKey(key); ++n) key = std::string(ConsentInformation::kUnreadableStateKey) + "." + std::to_string(n);
  return key;
}

// A stored answer the game cannot read (an unknown number, a fraction, a text) is copied, with
// its own type, to a key of its own before anything replaces it.
void KeepUnreadableAside() {
  const char* key = ConsentInformation::kStoredStateKey;
  if (!PlayerPrefs::HasKey(key)) return;
  // The type is tested before the number, because for a text or a fraction GetInt gives a default
  // that says nothing about the stored value.
  if (HoldsInt(key) && Readable(PlayerPrefs::GetInt(key))) return;
  const std::string aside = AsideKey();
  std::string shown;
  // What is neither an integer nor a fraction must be a text, as missing keys have already
  // returned. A stored 9 is thus copied as an integer, 1.5 as a fraction.
  if (HoldsInt(key)) {
    PlayerPrefs::SetInt(aside, PlayerPrefs::GetInt(key));
    shown = std::to_string(PlayerPrefs::GetInt(key));
  } else if (HoldsFloat(key)) {
    PlayerPrefs::SetFloat(aside, PlayerPrefs::GetFloat(key));
    shown = std::to_string(PlayerPrefs::GetFloat(key));
  } else {
    PlayerPrefs::SetString(aside, PlayerPrefs::GetString(key));
    shown = '"' + PlayerPrefs::GetString(key) + '"';
  }
  Log::Warning("[Consent] the stored consent answer " + shown + " could not be read; it is kept under " + aside);
}

// The copy has to come before SetInt, which replaces the old value. A failed save is logged but
// not reported to the caller.
void Write(int state) {
  KeepUnreadableAside();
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

// Denies unless the state is one of these two, so kUnknown and kRequired block ad requests just as
// a refusal does.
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
  // Recorded before the service answers, so the parameters are available even if this refresh
  // fails.
  runState->lastParameters = std::move(parameters);
  const bool required = sdk->settings().consentRequired;
  sdk->Later(sdk->settings().consentDelaySeconds, sdk->settings().consentFailureRate,
             [required, onComplete = std::move(onComplete)](bool failed) {
               // A failed refresh changes neither the stored state nor the privacy requirement, so
               // an earlier permission to request ads still holds.
               if (failed) {
                 if (onComplete) onComplete(FormError{"the consent service could not be reached"});
                 return;
               }
               const int stored = Stored();
               // An answer the player gave stays; otherwise the service says whether to ask.
               if (stored != kGranted && stored != kRefused) {
                 const int now = required ? kRequired : kNotRequired;
                 // Writes only on a change. With now at 1, a stored 1 is left alone, while a
                 // stored 2, a stored 7, a text or a missing key leads to Write, which keeps the 7
                 // or the text aside.
                 if (!HoldsInt(kStoredStateKey) || now != PlayerPrefs::GetInt(kStoredStateKey, -1)) Write(now);
               }
               // Set even when the player has already answered, since that is when the privacy
               // options form is needed to change the answer. It precedes the notification so that
               // the listener can read it.
               runState->privacy = required ? PrivacyOptionsRequirementStatus::Required
                                            : PrivacyOptionsRequirementStatus::NotRequired;
               if (onComplete) onComplete(std::nullopt);
             });
}

void ConsentInformation::Store(ConsentChoice choice) { Write(choice == ConsentChoice::Granted ? kGranted : kRefused); }

// Also withdraws the privacy options until the next successful refresh. Answers kept aside and the
// last request parameters stay.
void ConsentInformation::Reset() {
  PlayerPrefs::DeleteKey(kStoredStateKey);
  if (!PlayerPrefs::Save()) Log::Error("[Consent] the consent answer could not be removed from the preferences store");
  runState->privacy = PrivacyOptionsRequirementStatus::Unknown;
}

}  // namespace cc
