#pragma once
// When an ad controller asks for its next ad: never while the player does not allow ad
// requests (a loaded ad is dropped then, and loading resumes once they are allowed again), and
// after a failed load again after a wait that doubles with each failure up to a cap, as ad
// networks ask of apps, so one no-fill does not empty a placement for the rest of the run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace cc {

class AdLoadRetry {
 public:
  static constexpr double kFirstWaitSeconds = 2;
  static constexpr double kLongestWaitSeconds = 64;

  enum class Step { None, Load, DropAd };

  // A load is about to be asked for: false (and the controller waits for consent) while ad
  // requests are not allowed. Either way a retry still pending is forgotten.
  [[nodiscard]] bool MayRequest();
  // The load failed at real time `now`: the wait before it is tried again.
  double Failed(double now);
  // The load succeeded: the next failure waits the shortest time again.
  void Loaded() { failures_ = 0; }
  // What the controller does this frame, holding a loaded ad or not.
  [[nodiscard]] Step Next(bool holdsAd, double now);

  // A controller's frame: `load` asks for its next ad when that is due; its loaded `ad` is
  // dropped (and answers to its `request` in flight with it) once requests are not allowed.
  template <class Ad, class LoadAd>
  void Tick(std::shared_ptr<Ad>& ad, std::uint64_t& request, const char* format, LoadAd load) {
    switch (Next(ad != nullptr, Time::realtimeSinceStartupAsDouble())) {
      case Step::Load: load(); break;
      case Step::DropAd:
        Log::Info(std::string("[Ads] ad requests are no longer allowed: the loaded ") + format + " ad is dropped");
        ad->Destroy();
        ad.reset();
        ++request;
        (void)MayRequest();
        break;
      case Step::None: break;
    }
  }

  bool waitingForConsent() const { return waitingForConsent_; }
  std::optional<double> retryAt() const { return retryAt_; }

 private:
  int failures_ = 0;
  std::optional<double> retryAt_;
  bool waitingForConsent_ = false;
};

}  // namespace cc
