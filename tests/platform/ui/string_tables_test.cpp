#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/base/text.h"
#include "platform/base/json.h"
#include "platform/ui/string_table.h"

namespace cc {
namespace {

// The game's own tables, as shipped in the content folder.
StringTable Shipped(const std::string& locale) {
  std::ifstream file(std::string(CC_CONTENT_DIR) + "/strings/" + locale + ".json", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  StringTable table;
  EXPECT_TRUE(ReadStringTable(text.str(), locale, table)) << locale;
  return table;
}

std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> found;
  const std::regex placeholder(R"(\{\d+\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

// Every Russian text has its Uzbek and English one with the same placeholders, and neither of
// them is left in Russian (the language list names Russian in Russian on purpose).
TEST(StringTables, EveryTextIsTranslatedWithItsPlaceholders) {
  const StringTable ru = Shipped("ru");
  ASSERT_GT(ru.size(), 150u);
  for (const char* locale : {"uz", "en"}) {
    const StringTable other = Shipped(locale);
    for (const auto& [key, russian] : ru) {
      const auto found = other.find(key);
      ASSERT_NE(found, other.end()) << locale << " has no text for " << key;
      EXPECT_FALSE(found->second.empty()) << locale << " " << key;
      EXPECT_EQ(Placeholders(found->second), Placeholders(russian)) << locale << " " << key;
      if (key != "language.ru") {
        EXPECT_FALSE(ContainsCyrillic(found->second)) << locale << " " << key << ": " << found->second;
      }
    }
    for (const auto& [key, text] : other) EXPECT_TRUE(ru.count(key)) << locale << " has a text ru lacks: " << key;
  }
}

// The garage's slot and variant names in tuning.json are keys of the tables.
TEST(StringTables, TuningNamesAreKeys) {
  std::ifstream file(std::string(CC_CONTENT_DIR) + "/tuning.json", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  auto parsed = ParseJson(text.str());
  ASSERT_TRUE(parsed);
  const StringTable ru = Shipped("ru");
  int names = 0;
  for (const auto& slot : parsed.value()["slots"]) {
    EXPECT_TRUE(ru.count(slot["name"].get<std::string>())) << slot["name"].get<std::string>();
    ++names;
    for (const auto& variant : slot["variants"]) {
      EXPECT_TRUE(ru.count(variant["name"].get<std::string>())) << variant["name"].get<std::string>();
      ++names;
    }
  }
  EXPECT_GT(names, 10);
}

}  // namespace
}  // namespace cc
