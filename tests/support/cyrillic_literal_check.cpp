// Fails when a string literal in the game's sources holds Cyrillic letters outside a log call:
// every text a player reads comes from the string tables, so a Russian literal in code is a text
// that stays Russian whatever language the player chose. Log lines keep their fixed texts; a
// helper that only logs is named Log<Something>; a literal that reaches the log some other way
// carries "// log only" on its line, and a name standing for what a player types (a nickname)
// carries "// typed by the player".
//   cyrillic-literal-check <source folder>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// U+0400 to U+04FF start with the UTF-8 lead bytes 0xD0 to 0xD3.
bool HasCyrillic(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (lead >= 0xD0 && lead <= 0xD3 && (next & 0xC0) == 0x80) return true;
  }
  return false;
}

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':';
}

// Log::Info and its kin, and the game's helpers that only log, which are named Log<Something>.
bool IsLogCall(std::string_view name) {
  if (name.starts_with("Log::")) return true;
  const std::size_t last = name.rfind(':');
  const std::string_view function = last == std::string_view::npos ? name : name.substr(last + 1);
  return function.size() > 3 && function.starts_with("Log") && function[3] >= 'A' && function[3] <= 'Z';
}

struct Finding {
  int line;
  std::string literal;
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A small lexer: comments, character literals and (raw) string literals are skipped as a unit;
// identifiers such as Log::Info followed by "(" open a log call that ends with its ")".
std::vector<Finding> Scan(const std::string& text) {
  const std::vector<std::string> lines = SplitLines(text);
  auto marked = [&](int line) {
    return line >= 1 && line <= static_cast<int>(lines.size()) &&
           (lines[static_cast<std::size_t>(line - 1)].find("// log only") != std::string::npos ||
            lines[static_cast<std::size_t>(line - 1)].find("// typed by the player") != std::string::npos);
  };
  std::vector<Finding> findings;
  std::vector<int> logDepths;  // paren depths at which log calls opened
  std::string lastIdentifier;
  int depth = 0;
  int line = 1;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto advance = [&](std::size_t to) {
    for (; i < to && i < n; ++i)
      if (text[i] == '\n') ++line;
  };
  while (i < n) {
    const char c = text[i];
    if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      advance(std::min(n, text.find('\n', i) == std::string::npos ? n : text.find('\n', i)));
      continue;
    }
    if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      advance(end == std::string::npos ? n : end + 2);
      continue;
    }
    if (c == '"' || (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
      const int startLine = line;
      std::size_t end = i + 1;
      std::string body;
      const bool raw = c == '"' && i > 0 && text[i - 1] == 'R';
      if (raw) {
        const std::size_t open = text.find('(', i + 1);
        const std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
        const std::size_t stop = open == std::string::npos ? std::string::npos : text.find(close, open + 1);
        end = stop == std::string::npos ? n : stop + close.size();
        body = text.substr(i, end - i);
      } else {
        while (end < n && text[end] != c && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
        end = std::min(n, end + 1);
        body = text.substr(i, end - i);
      }
      if (c == '"' && logDepths.empty() && HasCyrillic(body) && !marked(startLine))
        findings.push_back({startLine, body});
      advance(end);
      lastIdentifier.clear();
      continue;
    }
    if (IsIdentifierChar(c)) {
      std::size_t end = i;
      while (end < n && IsIdentifierChar(text[end])) ++end;
      lastIdentifier = text.substr(i, end - i);
      advance(end);
      continue;
    }
    if (c == '(') {
      ++depth;
      if (IsLogCall(lastIdentifier)) logDepths.push_back(depth);
    } else if (c == ')') {
      if (!logDepths.empty() && logDepths.back() == depth) logDepths.pop_back();
      --depth;
    }
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') lastIdentifier.clear();
    advance(i + 1);
  }
  return findings;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: cyrillic-literal-check <source folder>\n";
    return 2;
  }
  const fs::path root = argv[1];
  std::error_code error;
  if (!fs::is_directory(root, error)) {
    std::cerr << "cyrillic-literal-check: " << root.string() << " is no folder\n";
    return 2;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  int failures = 0;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (const Finding& found : Scan(text.str())) {
      std::cout << fs::relative(file, root).generic_string() << ":" << found.line << ": Cyrillic text outside a log call: "
                << found.literal << "\n";
      ++failures;
    }
  }
  if (failures > 0) {
    std::cout << failures << " literal(s) with Cyrillic text; put them into the string tables\n";
    return 1;
  }
  std::cout << "no Cyrillic literal outside log calls in " << files.size() << " files\n";
  return 0;
}
