#pragma once
// When an ad controller asks for its next ad: never while the player does not allow ad
// requests (a loaded ad is dropped then, and loading resumes once they are allowed again), and
// after a failed load again after a wait that doubles with each failure up to a cap, as ad
// networks ask of apps, so one no-fill does not empty a placement for the rest of the run.

#include <optional>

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

  bool waitingForConsent() const { return waitingForConsent_; }
  std::optional<double> retryAt() const { return retryAt_; }

 private:
  int failures_ = 0;
  std::optional<double> retryAt_;
  bool waitingForConsent_ = false;
};

}  // namespace cc
