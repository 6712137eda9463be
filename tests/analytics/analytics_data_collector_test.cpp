// The analytics facade: event texts, durations on the game clock, uploads and providers that
// become ready late.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics_data_collector.h"
#include "analytics/analytics_sdk_activator.h"
#include "analytics/sdk_analytics_provider.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/testing/engine_harness.h"
#include "platform/core/settings.h"

namespace cc {
namespace {

// Builds the exact line the log is expected to hold. The tests compare whole lines, so the colour
// tag and the spacing around the dash count too.
std::string LogLine(const std::string& name, const std::string& json) {
  return "<color=blue>[Analytics]</color> " + name + " - " + json;
}

// Runs each event through the facade and checks three things for it: a single log line, that
// line's text and level, and whether an upload was requested.
TEST(AnalyticsDataCollector, EveryEventHasItsNameParametersLogLineAndOnlyCarPurchaseUploads) {
  EngineHarness harness;
  AnalyticsSdkActivator::Activate();
  auto& analytics = AnalyticsDataCollector::Instance();
  // The clock stays at 7 for the whole table, so an order or garage visit started and ended in it
  // lasts 0 seconds.
  harness.SetGameTime(7.0);
  struct Case {
    std::function<void()> call;
    std::string line;
    bool uploads;
  };
  // Order matters: the car purchase comes first, so its upload finds no earlier event in the
  // buffer, and each start precedes its completion. The quotes in the car name check that JSON
  // escaping is done.
  const std::vector<Case> cases = {
      {[&] { analytics.OnCarPurchased("Nexia \"2\""); }, LogLine("car_purchased", R"({"name":"Nexia \"2\""})"), true},
      {[&] { analytics.OnOrderStarted(); }, LogLine("order_started", "{}"), false},
      {[&] { analytics.OnOrderCompleted(); }, LogLine("order_completed", R"({"time":"0"})"), false},
      {[&] { analytics.OnOrderCancelled(); }, LogLine("order_cancelled", "{}"), false},
      {[&] { analytics.OnCustomizationPurchased("Спойлер"); }, LogLine("customization_purchased", R"({"name":"Спойлер"})"),
       false},
      {[&] { analytics.OnGarageEnter(); }, LogLine("garage_enter", "{}"), false},
      {[&] { analytics.OnGarageExit(); }, LogLine("garage_exit", R"({"time":"0"})"), false},
      {[&] { analytics.OnMapEnter(""); }, LogLine("map_enter", R"({"mode":""})"), false},
      {[&] { analytics.OnAdInterStart(); }, LogLine("ad_inter_start", "{}"), false},
      {[&] { analytics.OnAdInterComplete(); }, LogLine("ad_inter_complete", "{}"), false},
      {[&] { analytics.OnAdRewardStart("X2_reward_order"); },
       LogLine("ad_reward_start", R"({"placement":"X2_reward_order"})"), false},
      {[&] { analytics.OnAdRewardComplete("X2_reward_order"); },
       LogLine("ad_reward_complete", R"({"placement":"X2_reward_order"})"), false},
  };
  for (const Case& c : cases) {
    harness.ClearLogs();
    // The request counter runs on from case to case, so each case compares against its own
    // reading.
    const int uploadsBefore = AnalyticsSdk::UploadRequests();
    c.call();
    // An assertion that stops the test, because the next two lines index the first log entry.
    ASSERT_EQ(harness.Logs().size(), 1u) << c.line;
    EXPECT_EQ(harness.Logs()[0].level, LogLevel::Info);
    EXPECT_EQ(harness.Logs()[0].text, c.line);
    EXPECT_EQ(AnalyticsSdk::UploadRequests() - uploadsBefore, c.uploads ? 1 : 0) << c.line;
  }
  // The car purchase upload took the one event before it; the rest wait for the schedule.
  ASSERT_EQ(AnalyticsSdk::UploadedLines().size(), 1u);
  // The uploaded line carries a timestamp, which the logged line does not.
  EXPECT_EQ(AnalyticsSdk::UploadedLines()[0],
            R"({"time":"2026-01-01T00:00:00.000Z","name":"car_purchased","parameters":{"name":"Nexia \"2\""}})");
  // Twelve events were sent and one was uploaded, which leaves eleven.
  EXPECT_EQ(AnalyticsSdk::BufferedCount(), 11u);
}

// A tie goes to the even second: 12.5 is reported as 12 and 13.5 as 14. Ordinary rounding up would
// fail on 12.5 and 2.5.
TEST(AnalyticsDataCollector, DurationsRoundHalfToEvenFromTheLastStart) {
  EngineHarness harness;
  auto& analytics = AnalyticsDataCollector::Instance();
  struct Case {
    double elapsed;
    const char* reported;
  };
  for (const Case& c : {Case{12.5, "12"}, Case{13.5, "14"}, Case{13.6, "14"}, Case{0.49, "0"}, Case{2.5, "2"}}) {
    // Each case sets the clock back to 100 and starts again, so the later start must replace the
    // one from the case before.
    harness.SetGameTime(100.0);
    analytics.OnOrderStarted();
    analytics.OnGarageEnter();
    harness.SetGameTime(100.0 + c.elapsed);
    // Drops the two start lines, so the comparison below sees only the two completions.
    harness.ClearLogs();
    analytics.OnOrderCompleted();
    analytics.OnGarageExit();
    EXPECT_EQ(harness.LogTexts(), (std::vector<std::string>{
                                      LogLine("order_completed", std::string(R"({"time":")") + c.reported + "\"}"),
                                      LogLine("garage_exit", std::string(R"({"time":")") + c.reported + "\"}")}))
        << c.elapsed;
  }
}

// A completion with no start counts from time 0 of the run, and a completion does not clear the
// start it used.
TEST(AnalyticsDataCollector, CompletionWithoutStartMeasuresFromTheStartOfTheRunAndStartsAreNotReset) {
  EngineHarness harness;
  harness.SetGameTime(41.5);
  auto& analytics = AnalyticsDataCollector::Instance();
  analytics.OnOrderCompleted();
  // 41.5 seconds is a tie, and 42 is its even neighbour.
  EXPECT_TRUE(harness.HasLog(LogLine("order_completed", R"({"time":"42"})")));

  analytics.OnOrderStarted();
  harness.SetGameTime(51.5);
  analytics.OnOrderCompleted();
  harness.SetGameTime(61.5);
  analytics.OnOrderCompleted();
  // Both completions measure from the single start at 41.5: 51.5 gives 10 and 61.5 gives 20. Had
  // the first completion moved the start, the second would also report 10.
  EXPECT_TRUE(harness.HasLog(LogLine("order_completed", R"({"time":"10"})")));
  EXPECT_TRUE(harness.HasLog(LogLine("order_completed", R"({"time":"20"})")));
}

TEST(AnalyticsDataCollector, FacadeLivesAcrossScenesAndEachRunStartsAfresh) {
  {
    // The inner block ends this engine run before the second harness is made, since the test needs
    // two separate runs.
    EngineHarness harness;
    harness.RegisterScene("Garage", [] { GameObject::Create("Tuning"); });
    harness.RegisterScene("MainMenu", [] { GameObject::Create("Menu"); });
    harness.LoadScene("Garage");
    harness.SetGameTime(10);
    AnalyticsDataCollector* first = &AnalyticsDataCollector::Instance();
    first->OnGarageEnter();
    harness.LoadScene("MainMenu");
    harness.LoadScene("Garage");
    harness.SetGameTime(40);
    // The same address after two scene changes shows that the facade was not rebuilt, so its
    // garage start is still there.
    EXPECT_EQ(&AnalyticsDataCollector::Instance(), first);
    AnalyticsDataCollector::Instance().OnGarageExit();
    // Entered at 10 and left at 40, across both scene changes.
    EXPECT_TRUE(harness.HasLog(LogLine("garage_exit", R"({"time":"30"})")));
  }
  EngineHarness harness;
  harness.SetGameTime(5);
  AnalyticsDataCollector::Instance().OnGarageExit();
  // The new run has no garage start, so the time counts from 0 and gives 5. A start of 10 left
  // over from the first run would give a different number.
  EXPECT_TRUE(harness.HasLog(LogLine("garage_exit", R"({"time":"5"})")));
}

// A provider that records what reaches it and becomes ready only when told.
class LateProvider final : public IAnalyticsProvider {
 public:
  // Keeps a reference to the caller's list, so that list must outlive the provider.
  explicit LateProvider(std::vector<std::string>& received) : received_(received) {}
  Event<>::Token AddInitializedListener(InitializedListener listener) override { return ready_.Add(std::move(listener)); }
  void RemoveInitializedListener(Event<>::Token token) override { ready_.Remove(token); }
  void AddInitializedListenerOnce(InitializedListener listener) override { ready_.AddOnce(std::move(listener)); }
  bool IsInitialized() const override { return initialized_; }
  void Initialize() override {}  // not ready yet
  void BecomeReady() {
    // Set before the listeners run, so a listener that asks IsInitialized already gets true.
    initialized_ = true;
    ready_.Invoke();
  }
  // Raises the event a second time, to show whether anything is still listening after the first.
  void RaiseAgain() { ready_.Invoke(); }
  std::size_t listeners() const { return ready_.Count(); }

  void OnCarPurchased(std::string_view carName) override { Add("car_purchased " + std::string(carName)); }
  void OnOrderStarted() override { Add("order_started"); }
  void OnOrderCompleted(std::int32_t time) override { Add("order_completed " + std::to_string(time)); }
  void OnOrderCancelled() override { Add("order_cancelled"); }
  void OnCustomizationPurchased(std::string_view name) override { Add("customization_purchased " + std::string(name)); }
  void OnGarageEnter() override { Add("garage_enter"); }
  void OnGarageExit(std::int32_t time) override { Add("garage_exit " + std::to_string(time)); }
  void OnMapEnter(std::string_view mode) override { Add("map_enter " + std::string(mode)); }
  void OnAdInterStart() override { Add("ad_inter_start"); }
  void OnAdInterComplete() override { Add("ad_inter_complete"); }
  void OnAdRewardStart(std::string_view placement) override { Add("ad_reward_start " + std::string(placement)); }
  void OnAdRewardComplete(std::string_view placement) override { Add("ad_reward_complete " + std::string(placement)); }

 private:
  void Add(std::string event) { received_.push_back(std::move(event)); }
  std::vector<std::string>& received_;
  Event<> ready_;
  bool initialized_ = false;
};

// Pairs a provider that is not ready with one that is. Events for the first must wait, keep their
// original values and order, and arrive once, without delaying the second.
TEST(AnalyticsDataCollector, LateProviderGetsHeldEventsOnceInOrderWithTheValuesOfTrackingTime) {
  EngineHarness harness;
  std::vector<std::string> received;
  std::vector<std::unique_ptr<IAnalyticsProvider>> providers;
  providers.push_back(std::make_unique<LateProvider>(received));
  // Taken while the vector still holds the provider. Moving the vector moves only the owning
  // pointers, so this address stays valid afterwards.
  auto* late = static_cast<LateProvider*>(providers.back().get());
  providers.push_back(std::make_unique<SdkAnalyticsProvider>());
  AnalyticsDataCollector analytics(std::move(providers));

  harness.SetGameTime(1);
  analytics.OnOrderStarted();
  harness.SetGameTime(13.5);
  std::string name = "Cobalt";
  analytics.OnCarPurchased(name);
  // Changing the caller's string after the call shows that the held event keeps its own copy of
  // the name.
  name = "changed";
  analytics.OnOrderCompleted();
  EXPECT_TRUE(received.empty());
  // One waiting listener for each of the three events held so far.
  EXPECT_EQ(late->listeners(), 3u);
  EXPECT_TRUE(harness.HasLog(LogLine("order_completed", R"({"time":"12"})"))) << "a ready provider gets it at once";

  // The clock is moved far ahead first: a duration worked out at delivery would be 499, while the
  // one fixed at tracking time is 12.5, reported as 12.
  harness.SetGameTime(500);
  late->BecomeReady();
  EXPECT_EQ(received, (std::vector<std::string>{"order_started", "car_purchased Cobalt", "order_completed 12"}));
  // The held events were delivered through one-time listeners, so none remain and raising the
  // event again adds nothing.
  EXPECT_EQ(late->listeners(), 0u);
  late->RaiseAgain();
  EXPECT_EQ(received.size(), 3u);
  // Once the provider is ready, an event reaches it directly, with no further ready signal.
  analytics.OnOrderCancelled();
  EXPECT_EQ(received.back(), "order_cancelled");
}

TEST(SdkAnalyticsProvider, BuilderKeepsParameterOrderAndReplacesRepeatedNames) {
  EngineHarness harness;
  SdkAnalyticsProvider::AnalyticsEventBuilder builder("custom");
  builder.Param("b", "1").Param("a", 7).Param("b", "two");
  // The repeated name keeps its first place and takes its last value, and the number 7 is written
  // as a string.
  EXPECT_EQ(builder.ParametersJson(), R"({"b":"two","a":"7"})");
  EXPECT_EQ(SdkAnalyticsProvider::AnalyticsEventBuilder("none").ParametersJson(), "{}");
}

// The listener is added before Initialize, so it must be called exactly once when the provider
// becomes ready.
TEST(SdkAnalyticsProvider, InitializeRaisesReadyForListenersAddedBefore) {
  EngineHarness harness;
  SdkAnalyticsProvider provider;
  int raised = 0;
  provider.AddInitializedListener([&] { ++raised; });
  EXPECT_FALSE(provider.IsInitialized());
  provider.Initialize();
  EXPECT_TRUE(provider.IsInitialized());
  EXPECT_EQ(raised, 1);
}

TEST(AnalyticsSdkActivator, ActivatesWithTheKeyFromSettingsAndBothFlagsOff) {
  EngineHarness harness;
  AnalyticsSdkActivator::Activate();
  ASSERT_TRUE(AnalyticsSdk::IsActive());
  const AnalyticsConfig* config = AnalyticsSdk::ActiveConfig();
  // Compared with the settings entry itself, so the test holds whatever key is configured.
  EXPECT_EQ(config->apiKey(), Settings::Text("analytics.apiKey"));
  EXPECT_FALSE(config->handleFirstActivationAsUpdate());
  EXPECT_FALSE(config->locationTracking());
}

}  // namespace
}  // namespace cc
