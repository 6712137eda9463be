#include "scenes/main_menu/menu_profile.h"

#include <string>

#include "platform/core/engine.h"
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

constexpr int kTutorialPages = 3;

void AddNicknameField(GameObject& menuCanvas) {
  GameObject* fieldObject = Child(menuCanvas, "NicknameField");
  auto* field = fieldObject->AddComponent<InputField>();
  AddLocalizedText(*fieldObject, "Placeholder", "profile.nickname", 20);
  fieldObject->AddComponent<NameSave>()->field = field;
}

// A panel on the right half of the screen, beside the menu and above the reward tiles.
void AddTutorial() {
  GameObject* root = GameObject::Create("Tutorial");
  auto* tutorial = root->AddComponent<Obucheniye>();
  GameObject* panel = Child(*root, "ObucheniyePanel");
  panel->AddComponent<Canvas>()->sortingOrder = 20;
  Place(*panel, {900, 400}, {620, 320});
  GameObject* backdrop = Child(*panel, "Backdrop");
  Place(*backdrop, {0, 0}, {620, 320});
  backdrop->AddComponent<Image>()->color = {0.95f, 0.95f, 0.85f, 0.95f};
  Text* title = AddLocalizedText(*panel, "TutorialTitle", "tutorial.title", 30);
  Place(title->gameObject(), {0, 125}, {580, 40});
  for (int page = 1; page <= kTutorialPages; ++page) {
    Text* text = AddLocalizedText(*panel, "TutorialPage" + std::to_string(page), "tutorial.page" + std::to_string(page), 22);
    Place(text->gameObject(), {0, 20}, {560, 150});
    text->gameObject().SetActive(false);
    tutorial->texts.emplace_back(&text->gameObject());
  }
  auto control = [&](const char* name, const char* key, float x) {
    Button* button = AddLocalizedButton(*panel, name, key);
    Place(button->gameObject(), {x, -120}, {180, 44});
    return button;
  };
  control("TutorialPrevious", "tutorial.previous", -200)->onClick.AddListener(tutorial, &Obucheniye::PreviousText);
  control("TutorialNext", "tutorial.next", 0)->onClick.AddListener(tutorial, &Obucheniye::NextText);
  control("TutorialClose", "tutorial.close", 200)->onClick.AddListener(panel, [](GameObject& shown) { shown.SetActive(false); });
  panel->SetActive(false);
  tutorial->ObucheniyePanel = panel;
}

void AddPlayTimeReminder() {
  GameObject* root = GameObject::Create("PlayTimeNotification");
  auto* reminder = root->AddComponent<PlayTimeNotification>();
  GameObject* panel = Child(*root, "PlayTimeReminderPanel");
  panel->AddComponent<Canvas>()->sortingOrder = 30;
  Place(*panel, {640, 360}, {560, 200});
  GameObject* backdrop = Child(*panel, "Backdrop");
  Place(*backdrop, {0, 0}, {560, 200});
  backdrop->AddComponent<Image>()->color = {0.85f, 0.93f, 1.0f, 0.97f};
  Text* text = AddLocalizedText(*panel, "ReminderText", "reminder.text", 24);
  text->alignment = TextAnchor::MiddleCenter;
  Place(text->gameObject(), {0, 30}, {520, 100});
  Button* ok = AddLocalizedButton(*panel, "PlayTimeReminderOk", "reminder.ok");
  Place(ok->gameObject(), {0, -60}, {200, 44});
  panel->AddComponent<PlayTimeReminderPanel>()->okButton = ok;
  panel->SetActive(false);
  reminder->notificationPanelTemplate = panel;
}

}  // namespace

void AddMenuProfile(GameObject& menuCanvas) {
  AddNicknameField(menuCanvas);
  AddTutorial();
  AddPlayTimeReminder();
  GameObject::Create("BackKey")->AddComponent<ExitScript>();
}

}  // namespace cc
