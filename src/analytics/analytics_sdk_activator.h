#pragma once
// The start-up step that activates the analytics SDK, once per run, before the first scene loads.

namespace cc {

class AnalyticsSdkActivator {
 public:
  // The setting that holds the analytics service's API key (a canonical UUID).
  static constexpr const char* kApiKeySetting = "analytics.apiKey";

  static void Activate();
};

}  // namespace cc
