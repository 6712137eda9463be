#pragma once
// A loaded full-screen ad of the advertising SDK (rewarded or interstitial): shown once, over
// the whole game, as a test-ad panel with its title and a close button. Its notifications are
// raised on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/event.h"
#include "platform/sdk/ads_sdk.h"

namespace cc {

enum class AdFormat { Rewarded, Interstitial };

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(AdFormat format, std::string adUnitId) : format_(format), adUnitId_(std::move(adUnitId)) {}
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdFormat format() const { return format_; }
  const std::string& adUnitId() const { return adUnitId_; }
  // Loaded and not yet shown or destroyed.
  bool CanShowAd() const { return state_ == State::Loaded; }
  bool IsShowing() const { return state_ == State::Showing; }
  // Gives up a loaded ad that will not be shown.
  void Destroy();

  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;
  Event<const AdError&> OnAdFullScreenContentFailed;

 private:
  friend class AdsSdkSystem;
  enum class State { Loaded, Showing, Closed, Destroyed };
  AdFormat format_;
  std::string adUnitId_;
  State state_ = State::Loaded;
};

}  // namespace cc
