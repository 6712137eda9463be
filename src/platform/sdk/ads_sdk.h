#pragma once
// The advertising SDK as the game reaches it: the request configuration, initialisation with
// the status of each ad network adapter, and the diagnostic overlay. It serves test ads from a
// local ad network (see ads_settings.h); loads, initialisation and consent updates finish on the
// SDK's worker thread, and every notification reaches the game on the main thread, at the start
// of a later frame.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cc {

// Why a load, a show or the overlay failed.
struct AdError {
  std::string message;
};

struct RequestConfiguration {
  // Devices that are served test ads: AdsSdk::kSimulatorTestDeviceId and device ids.
  std::vector<std::string> TestDeviceIds;
};

enum class AdapterState { NotReady, Ready };
std::string_view ToString(AdapterState state);

struct AdapterStatus {
  AdapterState InitializationState = AdapterState::NotReady;
  std::string Description;
};

class InitializationStatus {
 public:
  explicit InitializationStatus(std::vector<std::pair<std::string, AdapterStatus>> adapters)
      : adapters_(std::move(adapters)) {}
  // Adapter name to its status, in the SDK's order.
  const std::vector<std::pair<std::string, AdapterStatus>>& getAdapterStatusMap() const { return adapters_; }

 private:
  std::vector<std::pair<std::string, AdapterStatus>> adapters_;
};

class AdsSdk {
 public:
  // Stands for every simulator and desktop build in a test device list.
  static constexpr const char* kSimulatorTestDeviceId = "SIMULATOR";
  static constexpr const char* kLocalAdapterName = "LocalTestAdNetwork";

  // Pauses the app while a full-screen ad shows; only iOS does so, the desktop runs on.
  static void SetiOSAppPauseOnBackground(bool pause);
  static bool iOSAppPauseOnBackground();
  // Applies to every later ad request.
  static void SetRequestConfiguration(RequestConfiguration configuration);
  static RequestConfiguration GetRequestConfiguration();

  // Starts the SDK; the notification carries the adapters' status, or none when it failed. Ad
  // loads requested before it succeeds wait for it. Once started, later calls are answered
  // with the same status.
  static void Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete);
  static bool IsInitialized();

  // The diagnostic overlay: the SDK's state, adapters, ad units and consent, over the game.
  static void OpenAdInspector(std::function<void(std::optional<AdError>)> onComplete);
};

}  // namespace cc
