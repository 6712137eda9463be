#pragma once
// The analytics SDK: events reported by name with a JSON object of parameters are buffered in
// memory and uploaded to the local event log <data directory>/events.jsonl, one JSON object per
// line {"time": UTC ISO-8601, "name": ..., "parameters": {...}}. The buffer is uploaded every
// 60 s of real time while the SDK is active, at once when asked, and at shutdown. A run without
// a data directory keeps the uploaded lines in memory only.
//
// Events reported before activation wait in the buffer; nothing is uploaded until the SDK has
// been activated with a well-formed API key. The buffer holds at most kMaxBufferedEvents: later
// events are dropped (said once in the log) until an upload makes room.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace cc {

class AnalyticsConfig {
 public:
  explicit AnalyticsConfig(std::string apiKey) : apiKey_(std::move(apiKey)) {}

  AnalyticsConfig& WithHandleFirstActivationAsUpdate(bool value) {
    handleFirstActivationAsUpdate_ = value;
    return *this;
  }
  AnalyticsConfig& WithLocationTracking(bool value) {
    locationTracking_ = value;
    return *this;
  }

  const std::string& apiKey() const { return apiKey_; }
  bool handleFirstActivationAsUpdate() const { return handleFirstActivationAsUpdate_; }
  bool locationTracking() const { return locationTracking_; }

 private:
  std::string apiKey_;
  bool handleFirstActivationAsUpdate_ = true;
  bool locationTracking_ = true;
};

// The SDK as the game reaches it; every call goes to the current engine run's SDK state.
class AnalyticsSdk {
 public:
  static constexpr double kUploadIntervalSeconds = 60.0;
  static constexpr const char* kEventLogFileName = "events.jsonl";
  static constexpr std::size_t kMaxBufferedEvents = 1000;

  // A second activation is refused with a warning in the log; one with a key that is not a
  // canonical lower-case UUID with an error (the key itself is never logged).
  static bool Activate(const AnalyticsConfig& config);
  static bool IsActive();
  // `parametersJson` must be a JSON object; anything else is refused with an error in the log.
  static void ReportEvent(std::string_view name, std::string_view parametersJson);
  // Uploads the buffer now (only once active).
  static void SendEventsBuffer();

  // What tests and tools look at.
  static std::size_t BufferedCount();
  static const std::vector<std::string>& UploadedLines();  // runs without a data directory
  static int UploadRequests();                              // SendEventsBuffer calls
  static const AnalyticsConfig* ActiveConfig();

  // 8-4-4-4-12 lower-case hexadecimal digits joined by hyphens.
  static bool IsCanonicalUuid(std::string_view text);
};

// The per-run state behind AnalyticsSdk, plugged into the frame loop for the upload schedule.
class AnalyticsSdkSystem final : public EngineSystem {
 public:
  ~AnalyticsSdkSystem() override;
  void OnFrameEnd() override;

  bool Activate(const AnalyticsConfig& config);
  void Report(std::string_view name, std::string_view parametersJson);
  void Upload();

  bool active() const { return active_; }
  const AnalyticsConfig* config() const { return active_ ? &config_ : nullptr; }
  std::size_t bufferedCount() const { return buffer_.size(); }
  const std::vector<std::string>& uploadedLines() const { return uploadedLines_; }
  int uploadRequests = 0;

 private:
  bool active_ = false;
  AnalyticsConfig config_{""};
  // Appends whole lines to the event log; returns how many of `buffer_` reached it.
  std::size_t AppendToEventLog(const std::filesystem::path& file);

  double lastUploadAt_ = 0;
  bool droppingReported_ = false;
  std::vector<std::string> buffer_;  // one finished event-log line each
  std::vector<std::string> uploadedLines_;
};

}  // namespace cc
