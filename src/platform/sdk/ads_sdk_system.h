#pragma once
// The advertising SDK's state for one engine run: the worker thread and its clock, the
// configuration, initialisation, ad requests, the ad on screen and the SDK's forms. Game code
// goes through AdsSdk, the ads and the consent classes; tests reach in here to drive the worker.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/sdk/ad_worker.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/ads_settings.h"
#include "platform/sdk/full_screen_ad.h"

namespace cc {

class TestAdView;

class AdsSdkSystem final : public EngineSystem {
 public:
  using LoadCallback = std::function<void(std::optional<AdError>)>;  // none: loaded

  AdsSdkSystem();
  ~AdsSdkSystem() override;

  // The current run's SDK (created on first use); none outside an engine run.
  static AdsSdkSystem* Current();

  void OnFrameEnd() override;

  const AdsSettings& settings() const { return settings_; }
  // An ad network that stops (or starts) failing in the middle of a run.
  void setLoadFailureRateForTest(double rate) { settings_.loadFailureRate = rate; }
  AdWorker& worker() { return worker_; }
  // Lock-step: each frame waits for the worker to finish the jobs that fell due, so runs on
  // simulated clocks repeat exactly. On by default when the clocks are driven by hand.
  void setLockStep(bool lockStep) { lockStep_ = lockStep; }
  bool lockStep() const { return lockStep_; }

  // Hands `action` to the main thread (any thread).
  void Post(std::function<void()> action);
  // A step of the SDK's work: `seconds` of real time from now the worker decides whether it
  // failed (with probability `failureRate`), then `then(failed)` runs on the main thread. The
  // worker only ever sees the step's number; what it finishes stays on the main thread.
  void Later(double seconds, double failureRate, std::function<void(bool failed)> then);
  // The two halves of Later for work of the worker's own: the step kept on the main thread, and
  // finishing it there (the worker posts RunStep with the step's number).
  std::uint64_t KeepStep(std::function<void(bool failed)> then);
  void RunStep(std::uint64_t step, bool failed);
  // True with probability `rate` (0 never, 1 always).
  static bool Roll(std::mt19937& random, double rate);

  // Configuration and initialisation.
  bool pauseOnBackground = false;
  RequestConfiguration requestConfiguration;
  void Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete);
  bool initialized() const { return initState_ == InitState::Done; }
  const std::optional<InitializationStatus>& initializationStatus() const { return status_; }

  // Ad requests: answered once initialised, after the load delay.
  void Load(AdFormat format, const std::string& adUnitId, LoadCallback onLoaded);
  std::size_t waitingForInitialization() const { return waitingLoads_.size(); }

  // The ad on screen.
  void Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> onUserEarnedReward);
  // What the close button of the ad does.
  void CloseShowingAd();
  const std::shared_ptr<FullScreenAd>& showingAd() const { return showing_; }

  // One SDK form (consent, privacy options, inspector) at a time.
  bool formOpen() const { return static_cast<bool>(form_); }
  void SetForm(GameObject* form) { form_ = form; }
  void CloseForm();

 private:
  enum class InitState { NotStarted, Pending, Done };
  struct PendingLoad {
    AdFormat format;
    std::string adUnitId;
    LoadCallback onLoaded;
  };

  void FinishInitialization(bool failed);
  void StartLoad(PendingLoad load);
  void FinishShowStart(std::uint64_t show, bool failed);
  void EarnReward(std::uint64_t show);

  AdsSettings settings_;
  bool lockStep_ = false;
  MainThreadDispatcher* dispatcher_ = nullptr;

  InitState initState_ = InitState::NotStarted;
  std::optional<InitializationStatus> status_;
  std::vector<std::function<void(std::optional<InitializationStatus>)>> initCallbacks_;

  std::uint64_t lastStep_ = 0;
  std::map<std::uint64_t, std::function<void(bool)>> steps_;
  std::vector<PendingLoad> waitingLoads_;  // requested before initialisation

  std::shared_ptr<FullScreenAd> showing_;
  std::uint64_t showId_ = 0;
  std::function<void()> onReward_;
  Ref<GameObject> adPanel_;
  Ref<TestAdView> adView_;
  Ref<GameObject> form_;

  AdWorker worker_;  // last: joined first, before anything its jobs refer to goes
};

}  // namespace cc
