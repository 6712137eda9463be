/*
 * Completes the configuration, with the key from the settings and two options turned off, before
 * the SDK is activated.
 */
#include "analytics/analytics_sdk_activator.h"

#include "platform/sdk/analytics_sdk.h"
#include "platform/core/settings.h"

namespace cc {

void AnalyticsSdkActivator::Activate() {
  AnalyticsConfig config(Settings::TextOrBuiltIn(kApiKeySetting));
  config.WithHandleFirstActivationAsUpdate(false).WithLocationTracking(false);
  AnalyticsSdk::Activate(config);
}

}  // namespace cc
