/*
 * Adds the player's extras to the main menu: the nickname field, the tutorial, the play time
 * reminder and the quit question. Only the nickname field goes on the menu canvas; the others are
 * separate root objects whose modal panels start hidden, each paired with a component that holds a
 * reference to its panel. AddMenuProfile runs the builders, connects the quit question to the Esc
 * handler and returns the two objects a caller may need.
 */
#include "scenes/main_menu/menu_profile.h"

#include <string>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/ui.h"
#include "scenes/main_menu/menu_screen.h"
#include "scenes/common/scene_building.h"
#include "shell/exit_script.h"
#include "shell/name_save.h"
#include "shell/obucheniye.h"
#include "shell/play_time_notification.h"
#include "shell/play_time_reminder_panel.h"

namespace cc {
namespace {

// The page number becomes part of the text key, so the string table needs tutorial.page1 up to
// tutorial.page3; raising this count calls for a new entry per page.
constexpr int kTutorialPages = 3;

GameObject* AddNicknameField(GameObject& menuCanvas) {
  GameObject* fieldObject = Child(menuCanvas, "NicknameField");
  auto* field = fieldObject->AddComponent<InputField>();
  AddLocalizedText(*fieldObject, "Placeholder", "profile.nickname", 20);
  // The saver sits on the same object as the input field but is still given the field explicitly.
  // No position is set here, since the caller passes the object to the menu's layout.
  fieldObject->AddComponent<NameSave>()->field = field;
  return fieldObject;
}

// Over the menu in the middle of the screen: the menu waits until the player closes it.
void AddTutorial() {
  GameObject* root = GameObject::Create("Tutorial");
  // The component goes on the root and not on the panel, so closing the panel does not deactivate
  // the object that carries it.
  auto* tutorial = root->AddComponent<Obucheniye>();
  GameObject* panel = Child(*root, "ObucheniyePanel");
  GameObject* window = MakeModalPanel(*panel, {{620, 320}, {0.95f, 0.95f, 0.85f, 1}, 20});
  Text* title = AddLocalizedText(*window, "TutorialTitle", "tutorial.title", 30);
  Place(title->gameObject(), {0, 125}, {580, 40});
  for (int page = 1; page <= kTutorialPages; ++page) {
    Text* text = AddLocalizedText(*window, "TutorialPage" + std::to_string(page), "tutorial.page" + std::to_string(page), 22);
    Place(text->gameObject(), {0, 20}, {560, 150});
    // The pages share one place in the window, so they all start hidden to keep them from
    // overlapping.
    text->gameObject().SetActive(false);
    // Pushed in page order: texts[0] is page 1, and previous and next rely on that sequence.
    tutorial->texts.emplace_back(&text->gameObject());
  }
  // Buttons 180 wide at -200, 0 and 200 leave gaps of 20 and span 580 of the window's 620.
  auto control = [&](const char* name, const char* key, float x) {
    Button* button = AddLocalizedButton(*window, name, key);
    Place(button->gameObject(), {x, -120}, {180, 44});
    return button;
  };
  control("TutorialPrevious", "tutorial.previous", -200)->onClick.AddListener(tutorial, &Obucheniye::PreviousText);
  control("TutorialNext", "tutorial.next", 0)->onClick.AddListener(tutorial, &Obucheniye::NextText);
  Button* close = control("TutorialClose", "tutorial.close", 200);
  close->onClick.AddListener(panel, [](GameObject& shown) { shown.SetActive(false); });
  SetModalClose(*panel, close);
  panel->SetActive(false);
  tutorial->ObucheniyePanel = panel;
}

void AddPlayTimeReminder() {
  GameObject* root = GameObject::Create("PlayTimeNotification");
  auto* reminder = root->AddComponent<PlayTimeNotification>();
  GameObject* panel = Child(*root, "PlayTimeReminderPanel");
  GameObject* window = MakeModalPanel(*panel, {{560, 200}, {0.85f, 0.93f, 1.0f, 1}, 30});
  Text* text = AddLocalizedText(*window, "ReminderText", "reminder.text", 24);
  text->alignment = TextAnchor::MiddleCenter;
  Place(text->gameObject(), {0, 30}, {520, 100});
  Button* ok = AddLocalizedButton(*window, "PlayTimeReminderOk", "reminder.ok");
  Place(ok->gameObject(), {0, -60}, {200, 44});
  SetModalClose(*panel, ok);
  // The button is handed to the panel's own component, and unlike in the tutorial no click
  // listener is added here.
  panel->AddComponent<PlayTimeReminderPanel>()->okButton = ok;
  panel->SetActive(false);
  reminder->notificationPanelTemplate = panel;
}

// Esc on the menu asks first; Esc again (or "stay") keeps the game running.
GameObject* AddQuitQuestion() {
  // The panel is itself the root here, with no wrapper, so the script that opens it has to live on
  // another object.
  GameObject* panel = GameObject::Create("QuitQuestion");
  GameObject* window = MakeModalPanel(*panel, {{520, 200}, {0.93f, 0.94f, 0.9f, 1}, 40});
  Text* question = AddLocalizedText(*window, "QuitQuestionText", "quit.question", 26);
  question->alignment = TextAnchor::MiddleCenter;
  Place(question->gameObject(), {0, 40}, {480, 60});
  Button* quit = AddLocalizedButton(*window, "QuitConfirm", "quit.confirm");
  Place(quit->gameObject(), {-120, -50}, {200, 48});
  quit->onClick.AddListener([] { Application::Quit(); });
  Button* stay = AddLocalizedButton(*window, "QuitCancel", "quit.cancel");
  Place(stay->gameObject(), {120, -50}, {200, 48});
  stay->onClick.AddListener(panel, [](GameObject& shown) { shown.SetActive(false); });
  // The stay button is the one registered as the modal's close, which is what makes a second Esc
  // keep the game running; registering the quit button would turn it into an exit.
  SetModalClose(*panel, stay);
  panel->SetActive(false);
  return panel;
}

}  // namespace

MenuProfilePieces AddMenuProfile(GameObject& menuCanvas) {
  GameObject* nickname = AddNicknameField(menuCanvas);
  AddTutorial();
  AddPlayTimeReminder();
  GameObject* question = AddQuitQuestion();
  // Esc is handled from an object that stays active, because the question is inactive until it is
  // asked.
  GameObject::Create("BackKey")->AddComponent<ExitScript>()->question = question;
  return {nickname, question};
}

}  // namespace cc
