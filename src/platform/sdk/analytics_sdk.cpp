/*
 * Buffers named events as finished JSON lines and moves them, in order, to the event log, or to a
 * list in memory when there is no data directory. The static calls that need state forward to the
 * AnalyticsSdkSystem of the current engine run and do nothing or give an empty answer outside one.
 * Report validates and stamps an event; Upload, reached by request, by the frame-end timer and
 * from the destructor, drains what AppendToEventLog managed to write. Upload does nothing until
 * Activate has succeeded, and the state has no lock of its own.
 */
#include "platform/sdk/analytics_sdk.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/json.h"
#include "platform/core/time.h"

namespace cc {
namespace {

AnalyticsSdkSystem* Sdk() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? &engine->System<AnalyticsSdkSystem>() : nullptr;
}

std::string IsoUtc(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto millis = floor<milliseconds>(when.time_since_epoch()).count();
  // Integer division rounds towards zero, so times before 1970 are shifted to round down and keep
  // the fraction between 0 and 999. For -1 ms, (-1 - 999) / 1000 gives second -1, and the fraction
  // is -1 + 1000 = 999.
  const std::time_t seconds = static_cast<std::time_t>(millis >= 0 ? millis / 1000 : (millis - 999) / 1000);
  const int fraction = static_cast<int>(millis - static_cast<long long>(seconds) * 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, fraction);
  return text;
}

}  // namespace

bool AnalyticsSdk::IsCanonicalUuid(std::string_view text) {
  // Checking the length first means the loop only has to tell the four hyphen positions from the
  // digits. Upper-case digits are refused.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

bool AnalyticsSdk::Activate(const AnalyticsConfig& config) {
  AnalyticsSdkSystem* sdk = Sdk();
  return sdk != nullptr && sdk->Activate(config);
}
bool AnalyticsSdk::IsActive() {
  AnalyticsSdkSystem* sdk = Sdk();
  return sdk != nullptr && sdk->active();
}
void AnalyticsSdk::ReportEvent(std::string_view name, std::string_view parametersJson) {
  if (AnalyticsSdkSystem* sdk = Sdk()) sdk->Report(name, parametersJson);
}
void AnalyticsSdk::SendEventsBuffer() {
  if (AnalyticsSdkSystem* sdk = Sdk()) {
    // Counts the request even when Upload then does nothing, as before activation or with an empty
    // buffer.
    ++sdk->uploadRequests;
    sdk->Upload();
  }
}
std::size_t AnalyticsSdk::BufferedCount() {
  AnalyticsSdkSystem* sdk = Sdk();
  return sdk != nullptr ? sdk->bufferedCount() : 0;
}
const std::vector<std::string>& AnalyticsSdk::UploadedLines() {
  // The function returns a reference, so the empty answer needs an object that outlives the call.
  static const std::vector<std::string> kNone;
  AnalyticsSdkSystem* sdk = Sdk();
  return sdk != nullptr ? sdk->uploadedLines() : kNone;
}
int AnalyticsSdk::UploadRequests() {
  AnalyticsSdkSystem* sdk = Sdk();
  return sdk != nullptr ? sdk->uploadRequests : 0;
}
const AnalyticsConfig* AnalyticsSdk::ActiveConfig() {
  AnalyticsSdkSystem* sdk = Sdk();
  return sdk != nullptr ? sdk->config() : nullptr;
}

AnalyticsSdkSystem::~AnalyticsSdkSystem() {
  if (active_) Upload();
}

bool AnalyticsSdkSystem::Activate(const AnalyticsConfig& config) {
  if (active_) {
    Log::Warning("[AnalyticsSdk] already activated; the new configuration is ignored");
    return false;
  }
  // The key itself is not written to the log.
  if (!AnalyticsSdk::IsCanonicalUuid(config.apiKey())) {
    Log::Error("[AnalyticsSdk] activation refused: the API key is not a UUID in canonical form");
    return false;
  }
  config_ = config;
  active_ = true;
  Engine* engine = Engine::Current();
  // The interval counts from activation, so the first timed upload comes 60 seconds after it, not
  // at the first frame.
  lastUploadAt_ = engine != nullptr ? engine->realTime() : 0;
  return true;
}

void AnalyticsSdkSystem::Report(std::string_view name, std::string_view parametersJson) {
  auto parameters = ParseJson(parametersJson);
  if (!parameters || !parameters.value().is_object()) {
    Log::Error("[AnalyticsSdk] event '" + std::string(name) + "' dropped: its parameters are not a JSON object");
    return;
  }
  if (buffer_.size() >= AnalyticsSdk::kMaxBufferedEvents) {
    // One warning covers a whole stretch of dropped events; the flag keeps each further drop from
    // logging again.
    if (!droppingReported_)
      Log::Warning("[AnalyticsSdk] the event buffer is full (" + std::to_string(buffer_.size()) +
                   " events waiting for an upload); further events are dropped until it drains");
    droppingReported_ = true;
    return;
  }
  Json line = Json::object();
  // The time is taken when the event is reported, so waiting in the buffer does not change it.
  line["time"] = IsoUtc(DeviceClock::UtcNow());
  line["name"] = std::string(name);
  line["parameters"] = std::move(parameters).value();
  buffer_.push_back(ToCompactJson(line));
}

void AnalyticsSdkSystem::Upload() {
  if (!active_ || buffer_.empty()) return;
  Engine* engine = Engine::Current();
  const std::filesystem::path dataDirectory = engine != nullptr ? engine->options().dataDirectory : "";
  if (dataDirectory.empty()) {
    uploadedLines_.insert(uploadedLines_.end(), buffer_.begin(), buffer_.end());
    buffer_.clear();
    return;
  }
  // A failure here needs no handling of its own: opening the log then fails, is logged, and the
  // events stay buffered.
  std::error_code ignored;
  std::filesystem::create_directories(dataDirectory, ignored);
  const auto file = dataDirectory / AnalyticsSdk::kEventLogFileName;
  const std::size_t written = AppendToEventLog(file);
  // What reached the file leaves the buffer, so a later upload never writes it twice.
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(written));
  if (buffer_.size() < AnalyticsSdk::kMaxBufferedEvents) droppingReported_ = false;
}

// Writes the buffer from the front and stops at the first failure, so the count returned is also
// the length of the prefix the caller may erase. If the fourth of five events fails, it returns 3
// and the last two wait.
std::size_t AnalyticsSdkSystem::AppendToEventLog(const std::filesystem::path& file) {
  // Without O_NONBLOCK a FIFO in the log's place would hold the game until something reads it.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    Log::Error("[AnalyticsSdk] cannot open the event log " + file.string() + ": " + std::strerror(errno));
    return 0;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    Log::Error("[AnalyticsSdk] the event log " + file.string() + " is not a regular file; events stay buffered");
    ::close(fd);
    return 0;
  }
  // A line cut short by a crash or a full disk ends first, so the next event gets a line of its own.
  if (info.st_size > 0) {
    // Starting from a line break means a failed read adds nothing to the file. Reading the last
    // byte is why the log is opened for reading as well as appending.
    char last = '\n';
    if (::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') {
      if (::write(fd, "\n", 1) != 1) {
        Log::Error("[AnalyticsSdk] cannot write the event log " + file.string() + ": " + std::strerror(errno));
        ::close(fd);
        return 0;
      }
    }
  }
  std::size_t written = 0;
  for (const std::string& event : buffer_) {
    // Remembers where the line begins, so a partly written one can be cut off at exactly this
    // length.
    const off_t lineStart = ::lseek(fd, 0, SEEK_END);
    const std::string line = event + '\n';
    std::size_t done = 0;
    while (done < line.size()) {
      const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
      // An interrupted call has written nothing and is repeated; a short write just moves `done`
      // on, and the loop sends the rest.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (done < line.size()) {
      // Saved before ftruncate and the logging, which can overwrite errno, so that the message
      // names the write's own error.
      const int error = errno;
      // A torn line would break the file's one-event-a-line form: cut it off again.
      if (lineStart >= 0 && ::ftruncate(fd, lineStart) != 0) {
        Log::Error("[AnalyticsSdk] cannot cut a partly written line off the event log " + file.string());
      }
      Log::Error("[AnalyticsSdk] cannot write the event log " + file.string() + ": " + std::strerror(error) + "; " +
                 std::to_string(buffer_.size() - written) + " events stay buffered");
      break;
    }
    ++written;
  }
  ::close(fd);
  return written;
}

void AnalyticsSdkSystem::OnFrameEnd() {
  if (!active_) return;
  Engine* engine = Engine::Current();
  if (engine == nullptr) return;
  if (engine->realTime() - lastUploadAt_ >= AnalyticsSdk::kUploadIntervalSeconds) {
    // The time is set whether or not the upload succeeds, so a log that cannot be written is tried
    // again after another interval, not every frame. Uploads asked for directly leave this
    // schedule unchanged.
    lastUploadAt_ = engine->realTime();
    Upload();
  }
}

}  // namespace cc
