// The menu's overlays as a player meets them: a click goes to what is on top, an overlay keeps
// the menu beneath it from the pointer, and Esc closes the overlay on top before anything else
// hears it; Esc on the bare menu asks before quitting.
#include <string>

#include "session_steps.h"
#include "platform/desktop/ui_headless_driver.h"
#include "platform/desktop/ui_layout.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/core/scene_manager.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

void TapEscape(AutoplayDriver& d) {
  InputSystem& input = d.engine().System<InputSystem>();
  input.KeyDown(KeyCode::Escape);
  d.Frames(1);
  input.KeyUp(KeyCode::Escape);
  d.Frames(2);
}

bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }

// A click at the centre of the named control as the window draws it, through the window's own
// hit test; answers the control the click went to ("" for none).
std::string ClickAt(AutoplayDriver& d, const std::string& name) {
  Vector2 at{-1, -1};
  for (const UiDrawItem& item : CollectUiDrawItems(Screen::height()))
    if (item.placed && item.kind != UiWidgetKind::Text && item.kind != UiWidgetKind::Image &&
        item.widget->gameObject().name() == name)
      at = {item.rect.xMin + item.rect.width / 2, item.rect.yMin + item.rect.height / 2};
  if (at.x < 0) return "";
  UiHeadlessDriver ui(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const UiPointerState state = ui.Click(at);
  d.Frames(2);
  const auto* got = dynamic_cast<const Component*>(d.engine().Resolve(state.activated));
  return got != nullptr ? got->gameObject().name() : "";
}

bool OverlaysOnTheMenu(AutoplayDriver& d) {
  if (!d.Expect(SceneManager::ActiveSceneName() == scene_names::kMainMenu, "the session is on the menu")) return false;
  TapEscape(d);
  bool ok = d.Expect(Shown("QuitQuestion") && !d.engine().quitRequested(), "Esc on the menu asks before quitting");
  TapEscape(d);
  ok = d.Expect(!Shown("QuitQuestion") && !d.engine().quitRequested(), "Esc again closes the question and the game runs on") && ok;

  ok = d.Expect(ClickAt(d, "OnlineButton") == "OnlineButton" && Shown("OnlinePanel"), "a click opens the online panel") && ok;
  // The room name field lies over the menu's play button: the click is the field's alone.
  ok = d.Expect(ClickAt(d, "RoomName") == "RoomName", "the room name field takes its click") && ok;
  d.Frames(5);
  ok = d.Expect(SceneManager::ActiveSceneName() == scene_names::kMainMenu && !Shown("LoadingScreen") &&
                    !Shown("CloseAdButton"),
                "nothing under the panel was pressed") &&
       ok;
  ok = d.Expect(ClickAt(d, "PlayButton") != "PlayButton", "the menu's play button under the open panel takes no click") && ok;
  TapEscape(d);
  ok = d.Expect(!Shown("OnlinePanel") && !Shown("QuitQuestion"), "Esc closes the online panel, and only that") && ok;

  ok = d.Expect(ClickAt(d, "SettingsButton") == "SettingsButton" && Shown("SettingsScreen"), "a click opens the settings") && ok;
  TapEscape(d);
  ok = d.Expect(!Shown("SettingsScreen") && Shown("PlayButton"), "Esc brings the menu back from the settings") && ok;
  return ok;
}

}  // namespace

const AutoplayStep kOverlaysOnTheMenu{"Esc and clicks on the menu's overlays", OverlaysOnTheMenu};

}  // namespace cc
