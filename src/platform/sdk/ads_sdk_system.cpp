/*
 * Runs the ad SDK's work as delayed steps: Later keeps a callback in steps_, the worker rolls
 * success or failure once the step is due, and RunStep calls the callback back on the main thread.
 * Initialisation, loads, the start of a show and the reward timer all take this path, so their
 * state needs no lock. OnFrameEnd feeds the worker its clock. Loads requested too early wait until
 * FinishInitialization releases them, and showId_ lets a late step notice that its ad is no longer
 * the one on screen.
 */
#include "platform/sdk/ads_sdk_system.h"

#include <algorithm>
#include <random>

#include "platform/sdk/test_ad_view.h"

namespace cc {
namespace {

// A non-zero engine seed makes the failure rolls repeatable; 0 counts as unset and draws a random
// seed.
std::uint32_t WorkerSeed() {
  Engine* engine = Engine::Current();
  if (engine != nullptr && engine->options().randomSeed != 0) return engine->options().randomSeed;
  return std::random_device{}();
}

bool IsTestDevice(const RequestConfiguration& configuration) {
  const auto& ids = configuration.TestDeviceIds;
  return std::find(ids.begin(), ids.end(), AdsSdk::kSimulatorTestDeviceId) != ids.end();
}

const char* FormatName(AdFormat format) { return format == AdFormat::Rewarded ? "rewarded" : "interstitial"; }

}  // namespace

AdsSdkSystem::AdsSdkSystem() : settings_(AdsSettings::Read()), worker_(WorkerSeed()) {
  Engine* engine = Engine::Current();
  if (engine != nullptr) {
    dispatcher_ = &engine->dispatcher();
    lockStep_ = engine->options().manualClocks;
  }
}

AdsSdkSystem::~AdsSdkSystem() = default;

AdsSdkSystem* AdsSdkSystem::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? &engine->System<AdsSdkSystem>() : nullptr;
}

void AdsSdkSystem::OnFrameEnd() {
  Engine* engine = Engine::Current();
  if (engine == nullptr) return;
  // Tick must come before WaitIdle, which waits only for the jobs due at the latest Tick.
  worker_.Tick(engine->realTime());
  if (lockStep_) worker_.WaitIdle();
}

void AdsSdkSystem::Post(std::function<void()> action) {
  if (dispatcher_ != nullptr) dispatcher_->Post(std::move(action));
}

void AdsSdkSystem::Later(double seconds, double failureRate, std::function<void(bool failed)> then) {
  const std::uint64_t step = KeepStep(std::move(then));
  Engine* engine = Engine::Current();
  MainThreadDispatcher* dispatcher = dispatcher_;
  // The due time is absolute: a 0.5 s delay asked for at 12.0 falls due at 12.5. Even with a delay
  // of 0 the result returns through the dispatcher, so `then` does not run inside the caller.
  worker_.Schedule((engine != nullptr ? engine->realTime() : 0) + seconds,
                   [this, dispatcher, step, failureRate](std::mt19937& random) {
                     const bool failed = Roll(random, failureRate);
                     if (dispatcher != nullptr) dispatcher->Post([this, step, failed] { RunStep(step, failed); });
                   });
}

std::uint64_t AdsSdkSystem::KeepStep(std::function<void(bool failed)> then) {
  const std::uint64_t step = ++lastStep_;
  steps_[step] = std::move(then);
  return step;
}

void AdsSdkSystem::RunStep(std::uint64_t step, bool failed) {
  // Taking the entry out before calling it means a step runs at most once, and its callback may
  // add new steps through Later. An unknown number is ignored.
  auto found = steps_.extract(step);
  if (!found.empty() && found.mapped()) found.mapped()(failed);
}

bool AdsSdkSystem::Roll(std::mt19937& random, double rate) {
  // The distribution can yield 0.0 but not 1.0, so the strict comparison makes a rate of 0 never
  // true and a rate of 1 true every time.
  return std::uniform_real_distribution<double>(0.0, 1.0)(random) < rate;
}

// ---------------------------------------------------------------------------------------------
// Initialisation

void AdsSdkSystem::Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete) {
  if (initState_ == InitState::Done) {
    Post([onComplete = std::move(onComplete), status = status_] {
      if (onComplete) onComplete(status);
    });
    return;
  }
  initCallbacks_.push_back(std::move(onComplete));
  // A call made while a start is under way only joins the callback list and shares that start's
  // outcome.
  if (initState_ == InitState::Pending) return;
  initState_ = InitState::Pending;
  Later(settings_.initDelaySeconds, settings_.initFailureRate, [this](bool failed) { FinishInitialization(failed); });
}

void AdsSdkSystem::FinishInitialization(bool failed) {
  if (failed) {
    initState_ = InitState::NotStarted;  // a later Initialize tries again
  } else {
    initState_ = InitState::Done;
    status_ = InitializationStatus({{AdsSdk::kLocalAdapterName, {AdapterState::Ready, "Local test ads"}}});
  }
  // The state is already updated and the list moved out before any callback runs. A callback may
  // therefore call Initialize again after a failure, or Load after a success, without changing the
  // list being walked.
  auto callbacks = std::move(initCallbacks_);
  initCallbacks_.clear();
  for (auto& callback : callbacks)
    if (callback) callback(failed ? std::nullopt : status_);
  // After a failure the waiting loads stay queued, unanswered, until a later attempt succeeds.
  if (failed) return;
  auto waiting = std::move(waitingLoads_);
  waitingLoads_.clear();
  for (PendingLoad& load : waiting) StartLoad(std::move(load));
}

// ---------------------------------------------------------------------------------------------
// Loads

void AdsSdkSystem::Load(AdFormat format, const std::string& adUnitId, LoadCallback onLoaded) {
  // A missing id is answered without waiting for initialisation, but still through Post, so the
  // caller gets its answer later as with other loads.
  if (adUnitId.empty()) {
    Post([onLoaded = std::move(onLoaded), format] {
      if (onLoaded) onLoaded(AdError{std::string("No ad unit id is set for ") + FormatName(format) + " ads"});
    });
    return;
  }
  PendingLoad load{format, adUnitId, std::move(onLoaded)};
  if (initState_ != InitState::Done) {
    waitingLoads_.push_back(std::move(load));
    return;
  }
  StartLoad(std::move(load));
}

void AdsSdkSystem::StartLoad(PendingLoad load) {
  Later(settings_.loadDelaySeconds, settings_.loadFailureRate, [load = std::move(load)](bool failed) {
    if (!load.onLoaded) return;
    if (failed) {
      load.onLoaded(AdError{"No fill: the local ad network has no ad for " + load.adUnitId});
    } else {
      load.onLoaded(std::nullopt);
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Showing

void AdsSdkSystem::Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> onUserEarnedReward) {
  if (!ad) return;
  auto fail = [this, ad](std::string message) {
    Post([ad, message = std::move(message)] { ad->OnAdFullScreenContentFailed.Invoke(AdError{message}); });
  };
  if (!ad->CanShowAd()) {
    fail("The ad has been shown or destroyed already");
    return;
  }
  if (showing_) {
    fail("Another ad is on screen");
    return;
  }
  ad->state_ = FullScreenAd::State::Showing;
  // The screen is claimed here, before the delayed start has finished, so another Show in between
  // fails instead of opening a second ad.
  showing_ = ad;
  onReward_ = std::move(onUserEarnedReward);
  // The number ties delayed steps to one show. If show 1 is closed and show 2 begins before the
  // first reward timer fires, that timer carries 1 while showId_ is 2, and it is ignored.
  const std::uint64_t show = ++showId_;
  Later(0, settings_.showFailureRate, [this, show](bool failed) { FinishShowStart(show, failed); });
}

void AdsSdkSystem::FinishShowStart(std::uint64_t show, bool failed) {
  // Both tests are needed: the number catches a newer show, the empty pointer an ad closed with no
  // show after it.
  if (show != showId_ || !showing_) return;
  std::shared_ptr<FullScreenAd> ad = showing_;
  if (failed) {
    ad->state_ = FullScreenAd::State::Closed;
    showing_.reset();
    onReward_ = nullptr;
    ad->OnAdFullScreenContentFailed.Invoke(AdError{"The ad could not be shown"});
    return;
  }
  Engine* engine = Engine::Current();
  const double now = engine != nullptr ? engine->realTime() : 0;
  const bool rewarded = ad->format() == AdFormat::Rewarded;
  TestAdView* view = TestAdView::Open(*ad, IsTestDevice(requestConfiguration), now + settings_.rewardedWatchSeconds);
  adView_ = view;
  adPanel_ = &view->gameObject();
  // The watch time runs from the opening of the view, not from the call to Show, and matches the
  // end time given to the view. The failure rate of 0 means the roll cannot withhold the reward.
  if (rewarded) Later(settings_.rewardedWatchSeconds, 0, [this, show](bool) { EarnReward(show); });
  ad->OnAdFullScreenContentOpened.Invoke();
}

void AdsSdkSystem::EarnReward(std::uint64_t show) {
  // Closed before the watch time was over: no reward.
  if (show != showId_ || !showing_ || !onReward_) return;
  // Moved out and cleared before the call, so the reward is given once and the callback may close
  // the ad, which resets onReward_, while it is running.
  auto reward = std::move(onReward_);
  onReward_ = nullptr;
  if (adView_) adView_->MarkRewardEarned();
  reward();
}

void AdsSdkSystem::CloseShowingAd() {
  if (!showing_) return;
  // The local pointer, then the posted closure, keep the ad alive until its handlers have run. By
  // then showing_ is empty, so a handler can show the next ad. Steps still pending for this show
  // find showing_ empty and do nothing.
  std::shared_ptr<FullScreenAd> ad = std::move(showing_);
  showing_.reset();
  onReward_ = nullptr;
  ad->state_ = FullScreenAd::State::Closed;
  if (adPanel_) Destroy(adPanel_.get());
  adPanel_.reset();
  adView_.reset();
  Post([ad] { ad->OnAdFullScreenContentClosed.Invoke(); });
}

void AdsSdkSystem::CloseForm() {
  if (form_) Destroy(form_.get());
  form_.reset();
}

}  // namespace cc
