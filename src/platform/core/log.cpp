/*
 * Sends each line to two places: the current engine's capture, when there is an engine, and the
 * console, when echo is on. Info, Warning and Error funnel into Write. With no engine the capture
 * reads as an empty list and g_echo alone decides about the console.
 */
#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/engine.h"

namespace cc {

namespace {
bool g_echo = true;
const std::vector<LogEntry> kNoLines;
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  Engine* engine = Engine::Current();
  if (engine != nullptr) engine->AddLog(level, text);
  const bool echo = engine != nullptr ? engine->options().consoleLog && g_echo : g_echo;
  if (!echo) return;
  static constexpr const char* kPrefixes[] = {"", "Warning: ", "Error: "};
  std::FILE* stream = level == LogLevel::Info ? stdout : stderr;
  // A view need not end in a null character, so its length goes in as the precision. The level is
  // the index into kPrefixes, so the two must keep the same order.
  std::fprintf(stream, "%s%.*s\n", kPrefixes[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
  std::fflush(stream);
}

const std::vector<LogEntry>& Log::Captured() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->logs() : kNoLines;
}

void Log::ClearCaptured() {
  if (Engine* engine = Engine::Current()) engine->ClearLogs();
}

void Log::SetConsoleEcho(bool echo) { g_echo = echo; }

}  // namespace cc
