// Autoplay: the player picks Uzbek on the settings screen; the menu's screens change at once, the
// map's HUD and pause panel come up in Uzbek, and no Russian word reaches the window except the
// nickname the player typed. The language chosen before is put back at the end.

#include <string>
#include <vector>

#include "platform/base/text.h"
#include "autoplay.h"
#include "session_steps.h"
#include "autoplay_shell.h"
#include "platform/core/scene_manager.h"
#include "platform/desktop/ui_layout.h"
#include "platform/storage/preferences.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui.h"
#include "platform/core/engine.h"
#include "presentation/pause_menu.h"
#include "scenes/common/scene_names.h"
#include "shell/interface_language.h"
#include "shell/name_save.h"

namespace cc {
namespace {

// Every text the window would draw now that holds a Cyrillic letter, the typed nickname left out.
std::vector<std::string> RussianOnScreen() {
  // The nickname comes from the stored preference, and it is empty when none was saved.
  const std::string nickname = PlayerPrefs::GetString(NameSave::SaveKey, "");
  std::vector<std::string> found;
  for (const UiDrawItem& item : CollectUiDrawItems(720)) {
    // Which string is checked depends on the widget kind: a text gives its own string, a slider
    // its value text and a dropdown its caption. Other kinds fall back to the item's label.
    std::string text = item.kind == UiWidgetKind::Text ? static_cast<const Text*>(item.widget)->text : item.label;
    if (item.kind == UiWidgetKind::Slider) text = static_cast<const Slider*>(item.widget)->valueText;
    if (item.kind == UiWidgetKind::Dropdown) text = static_cast<const Dropdown*>(item.widget)->captionString();
    if (item.kind == UiWidgetKind::InputField) {
      const auto* field = static_cast<const InputField*>(item.widget);
      // Appended rather than assigned, so the field's label is searched along with its contents.
      text += " " + field->text();
    }
    // An empty nickname must skip the loop: find would match it at position 0 forever and erase
    // nothing. With a real one each erase shortens the text, so the loop ends.
    if (!nickname.empty())
      for (std::size_t at = text.find(nickname); at != std::string::npos; at = text.find(nickname))
        text.erase(at, nickname.size());
    // The object's name goes in front of the text, so a failed check says which widget to look at.
    if (ContainsCyrillic(text)) found.push_back(item.widget->gameObject().name() + ": " + text);
  }
  return found;
}

// Two finds are joined as "first; second" inside the check's message; a clean screen leaves the
// brackets empty.
bool NoRussianOnScreen(AutoplayDriver& d, const std::string& where) {
  const std::vector<std::string> found = RussianOnScreen();
  std::string list;
  for (const std::string& line : found) list += (list.empty() ? "" : "; ") + line;
  return d.Expect(found.empty(), where + " shows no Russian text (" + list + ")");
}

// Null means either that no object has this name or that it lacks the component, so callers test
// the result before using it.
template <class T>
T* Control(const char* name) {
  GameObject* object = GameObject::Find(name);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Needs the main menu showing, and leaves the settings screen open: the caller presses
// SettingsBackButton.
bool ChooseLanguage(AutoplayDriver& d, const std::string& locale) {
  if (!d.PressButton("SettingsButton")) return false;
  d.Frames(1);
  auto* list = Control<Dropdown>("LanguageDropdown");
  const auto& locales = Localization::AvailableLocales();
  // The position in the locale list doubles as the dropdown's option index. A locale that isn't
  // listed leaves index equal to the list's size, which the check below rejects before Choose
  // runs.
  int index = 0;
  while (index < static_cast<int>(locales.size()) && locales[static_cast<std::size_t>(index)] != locale) ++index;
  if (!d.Expect(list != nullptr && index < static_cast<int>(locales.size()), "the settings list " + locale)) return false;
  list->Choose(index);
  d.Frames(1);
  return d.Expect(Localization::SelectedLocale() == locale, "the language is " + locale + " at once");
}

// A failed text check only clears ok, so the run still goes on to put the language back. A failed
// scene change or language choice returns at once, as later steps depend on it.
bool MenuAndMapInUzbek(AutoplayDriver& d) {
  SceneManager::LoadScene(scene_names::kMainMenu);
  if (!d.WaitForScene(scene_names::kMainMenu, 10.0)) return false;
  d.Frames(2);
  // Read before the switch, since ChooseLanguage changes the selected locale.
  const std::string before = Localization::SelectedLocale();
  if (!ChooseLanguage(d, "uz")) return false;

  bool ok = NoRussianOnScreen(d, "the settings screen in Uzbek");
  // The press stands left of && so that it still happens when an earlier check has failed.
  ok = d.PressButton("SettingsBackButton") && ok;
  d.Frames(1);
  ok = NoRussianOnScreen(d, "the menu in Uzbek") && ok;
  const struct {
    const char* open;
    const char* close;
    const char* where;
  } screens[] = {{"DailyRewardsButton", "DailyRewardsBackButton", "the daily rewards in Uzbek"},
                 {"OnlineButton", "CloseOnline", "the online panel in Uzbek"}};
  for (const auto& screen : screens) {
    ok = d.PressButton(screen.open) && ok;
    d.Frames(1);
    ok = NoRussianOnScreen(d, screen.where) && ok;
    ok = d.PressButton(screen.close) && ok;
  }
  auto* play = Control<Button>("PlayButton");
  const Text* caption = play != nullptr ? play->GetComponentInChildren<Text>(true) : nullptr;
  // Translate runs after the switch, so this compares with the Uzbek string and also catches a
  // wrong caption that has no Cyrillic letters.
  ok = d.Expect(caption != nullptr && caption->text == Translate("menu.play"),
                "the play button reads «" + Translate("menu.play") + "»") && ok;

  if (!EnterMapFromMenu(d)) return false;
  d.Seconds(3);  // the HUD fills itself in
  ok = NoRussianOnScreen(d, "the map's HUD in Uzbek") && ok;
  if (auto* pause = FindObjectOfType<PauseMenu>()) {
    pause->Pause();
    d.Frames(1);
    ok = NoRussianOnScreen(d, "the pause panel in Uzbek") && ok;
    pause->Resume();
  }

  // The settings button is on the main menu, so the language can only be put back from there.
  SceneManager::LoadScene(scene_names::kMainMenu);
  if (!d.WaitForScene(scene_names::kMainMenu, 10.0)) return false;
  d.Frames(2);
  if (!ChooseLanguage(d, before)) return false;
  ok = d.PressButton("SettingsBackButton") && ok;
  // Looks at the stored preference, where ChooseLanguage checked only the locale in use.
  return d.Expect(PlayerPrefs::GetString(InterfaceLanguage::kLanguageKey) == before, "the earlier language is kept again") && ok;
}

}  // namespace

const AutoplayStep kMenuAndMapInUzbek{"the menu and the map in Uzbek, every text", MenuAndMapInUzbek};

}  // namespace cc
