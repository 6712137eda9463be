/*
 * Checks how a text is found by its key in the selected locale, filled with arguments and carried
 * to the screen. A LocalizedString resolves its key when refreshed and passes the result to its
 * listeners; a LocalizedText does so for the Text beside it, each time it is enabled and on each
 * change of locale while it stays enabled. A key without a usable text comes out as the key
 * itself, with a log line as the only other sign. The selected locale belongs to a run, so a
 * harness must exist before a locale is chosen, and the next harness starts in Russian again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/engine_harness.h"
#include "platform/ui/localized_string.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/ui_button.h"

namespace cc {
namespace {

TEST(LocalizedString, ResolvesItsArgumentInEveryLocale) {
  struct Case {
    const char* locale;
    const char* expected;
  };
  // The argument goes in as given: the name stays in Cyrillic in all three locales and only the
  // text around it changes.
  const Case cases[] = {{"ru", "Привет, Алишер!"}, {"uz", "Salom, Алишер!"}, {"en", "Hello, Алишер!"}};
  for (const Case& c : cases) {
    EngineHarness h;
    ASSERT_TRUE(Localization::SetSelectedLocale(c.locale)) << c.locale;
    LocalizedString greeting("UI", "test.greeting");
    greeting.arguments = {"Алишер"};
    std::vector<std::string> delivered;
    greeting.StringChanged.AddListener([&](const std::string& text) { delivered.push_back(text); });
    EXPECT_TRUE(delivered.empty()) << "adding a listener delivers nothing by itself";

    greeting.RefreshString();
    ASSERT_EQ(delivered.size(), 1u) << c.locale;
    EXPECT_EQ(delivered[0], c.expected) << c.locale;
    EXPECT_TRUE(h.Logs().empty()) << c.locale;
  }
}

TEST(LocalizedString, StartsInRussianAndRefusesUnknownLocales) {
  {
    EngineHarness h;
    EXPECT_EQ(Localization::SelectedLocale(), "ru");
    EXPECT_FALSE(Localization::SetSelectedLocale("de"));
    EXPECT_EQ(Localization::SelectedLocale(), "ru");
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Localization: unknown locale 'de'; keeping 'ru'"));
    // Leaves the run in a locale other than the default, so the "ru" seen by the next harness
    // shows a real reset.
    EXPECT_TRUE(Localization::SetSelectedLocale("en"));
  }
  EngineHarness next;
  EXPECT_EQ(Localization::SelectedLocale(), "ru");
}

TEST(LocalizedString, MissingKeyShowsTheKeyAndWarnsOnce) {
  EngineHarness h;
  LocalizedString label("UI", "no.such.key");
  std::string shown;
  label.StringChanged.AddListener([&](const std::string& text) { shown = text; });
  label.RefreshString();
  // The second refresh delivers the key again but adds no warning; warnings are counted once for a
  // key and locale.
  label.RefreshString();
  EXPECT_EQ(shown, "no.such.key");
  EXPECT_EQ(h.CountLog("Localization: no text for 'no.such.key' (table 'UI', locale 'ru')"), 1);

  Localization::SetSelectedLocale("uz");  // another locale warns for itself
  label.RefreshString();
  EXPECT_EQ(h.CountLog("Localization: no text for 'no.such.key' (table 'UI', locale 'uz')"), 1);
}

TEST(LocalizedString, ArgumentsFillOnlyTheirPlaceholders) {
  struct Case {
    const char* pattern;
    std::vector<std::string> arguments;
    const char* expected;
  };
  // Only a plain number in braces that has an argument is replaced. With x and y, "{1}{0}{1}"
  // gives y, x, y. A number past the last argument, empty braces, a name, an unclosed brace and a
  // format suffix all stay as written.
  const Case cases[] = {
      {"{0} / {1}", {"a", "b"}, "a / b"},
      {"{1}{0}{1}", {"x", "y"}, "yxy"},
      {"{0} и {1}", {"один"}, "один и {1}"},
      {"{} {x} {0", {"a"}, "{} {x} {0"},
      {"{0:D2}", {"a"}, "{0:D2}"},
      {"", {"a"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Localization::FormatArguments(c.pattern, c.arguments), c.expected) << c.pattern;
}

TEST(LocalizedText, WritesItsTextAndFollowsTheLocale) {
  EngineHarness h;
  GameObject* object = GameObject::Create("Title");
  Text* text = object->AddComponent<Text>();
  // Switched off before the label is added, so that entry and listener are in place when it is
  // first enabled. Otherwise it would be enabled with no key set.
  object->SetActive(false);
  LocalizedText* localized = object->AddComponent<LocalizedText>();
  localized->entry = LocalizedString("UI", "test.plain");
  std::vector<std::string> updates;
  localized->onUpdateString.AddListener([&](const std::string& t) { updates.push_back(t); });

  object->SetActive(true);
  EXPECT_EQ(text->text, "Меню");
  Localization::SetSelectedLocale("uz");
  EXPECT_EQ(text->text, "Menyu");
  object->SetActive(false);
  Localization::SetSelectedLocale("en");  // a disabled label does not follow
  EXPECT_EQ(text->text, "Menyu");
  object->SetActive(true);
  EXPECT_EQ(text->text, "Menu");
  // Three updates for two activations and two locale changes: the change to English while disabled
  // sends nothing, and its text arrives with the second activation.
  EXPECT_EQ(updates, (std::vector<std::string>{"Меню", "Menyu", "Menu"}));
}

// A text kept by Localize is filled at once, follows the language, and takes a new key in place:
// the old key must not come back on the next change of language.
TEST(LocalizedText, LocalizeFillsAtOnceAndANewKeyReplacesTheOld) {
  EngineHarness h;
  GameObject* object = GameObject::Create("Label");
  Text* text = object->AddComponent<Text>();
  Localize(*text, "test.greeting", {"Aziz"});
  EXPECT_EQ(text->text, "Привет, Aziz!");
  Localize(*text, "test.plain");
  EXPECT_EQ(object->GetComponents<LocalizedText>().size(), 1u);
  // The change of language is the real check. Had the first key survived beside the new one, the
  // greeting could be written over "Menu" here.
  Localization::SetSelectedLocale("en");
  EXPECT_EQ(text->text, "Menu");

  GameObject* button = GameObject::Create("Play");
  button->AddComponent<Button>();
  GameObject* caption = GameObject::Create("Text");
  // The caption has to be a child of the button before LocalizeCaption is called, since that call
  // is given only the button.
  caption->transform().SetParent(&button->transform(), false);
  Text* captionText = caption->AddComponent<Text>();
  ASSERT_NE(LocalizeCaption(*button->GetComponent<Button>(), "test.plain"), nullptr);
  EXPECT_EQ(captionText->text, "Menu");
  Localization::SetSelectedLocale("uz");
  EXPECT_EQ(captionText->text, "Menyu");
  EXPECT_EQ(text->text, "Menyu");
  EXPECT_EQ(Translate("test.greeting", {"Olim"}), "Salom, Olim!");
}

TEST(Localization, BrokenTableKeepsTheGoodEntriesOrFallsBackToKeys) {
  // The process number keeps test processes running at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("cc-strings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "strings");
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the engine reads it.
  std::ofstream(dir / "strings" / "ru.json") << R"({"ok": "Хорошо", "number": 5, "list": ["a"]})";
  std::ofstream(dir / "strings" / "uz.json") << R"({"ok": "Yaxshi", )";  // cut off
  EngineOptions options = EngineHarness::DefaultOptions();
  options.contentDirectory = dir;
  {
    EngineHarness h(options);
    EXPECT_EQ(Localization::GetString("UI", "ok"), "Хорошо");
    EXPECT_EQ(Localization::GetString("UI", "number"), "number");
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Localization: entry 'number' of " + (dir / "strings" / "ru.json").string() +
                                                " is not a text; skipped"));
    Localization::SetSelectedLocale("uz");
    // The entry stands before the cut, but a table that does not parse is refused whole. The
    // result is the key "ok", not the Russian "Хорошо", so there is no falling back to another
    // locale.
    EXPECT_EQ(Localization::GetString("UI", "ok"), "ok");
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "Localization: string table " + (dir / "strings" / "uz.json").string() +
                                              " is not a JSON object of texts"));
    Localization::SetSelectedLocale("en");  // no file at all
    EXPECT_EQ(Localization::GetString("UI", "ok"), "ok");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cc
