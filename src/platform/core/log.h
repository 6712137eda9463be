#pragma once
// The game's log: information, warning and error lines (UTF-8), echoed to the console and
// kept in a capture that tests read.

#include <string>
#include <string_view>
#include <vector>

namespace cc {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // The lines of the current engine run.
  static const std::vector<LogEntry>& Captured();
  static void ClearCaptured();
  static void SetConsoleEcho(bool echo);
};

}  // namespace cc
