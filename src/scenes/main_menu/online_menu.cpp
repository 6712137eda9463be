#include "scenes/main_menu/online_menu.h"

#include <string>

#include "multiplayer/online_room_menu.h"
#include "multiplayer/online_session.h"
#include "platform/net/net_transport.h"
#include "platform/net/net_message.h"
#include "platform/net/server_list.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"
#include "scenes/common/scene_names.h"
#include "shell/loading_scenes.h"

namespace cc {
namespace {

constexpr float kRowWidth = 380;  // the window's controls, placed from its centre

InputField* Field(GameObject& panel, const char* name, const char* placeholder, const std::string& text, float y,
                  std::size_t limit) {
  GameObject* object = Child(panel, name);
  Place(*object, {0, y}, {kRowWidth, 36});
  auto* field = object->AddComponent<InputField>();
  field->setCharacterLimit(static_cast<int>(limit));
  Localized(AddText(*object, "Placeholder", "", 18), placeholder);  // a string-table key
  field->SetTextWithoutNotify(text);
  return field;
}

}  // namespace

OnlineMenuPieces AddOnlineMenu(GameObject& menuCanvas, LoadingScenes& loader) {
  GameObject* root = Child(menuCanvas, "Online");
  GameObject* panel = Child(*root, "OnlinePanel");
  // Over the menu, which waits until the panel is closed.
  GameObject* window = MakeModalPanel(*panel, {{440, 390}, {0.12f, 0.15f, 0.22f, 1}, 15});
  Text* title = Localized(AddText(*window, "OnlineTitle", "", 26), "online.title");
  title->color = Color::White();
  title->alignment = TextAnchor::MiddleCenter;
  Place(title->gameObject(), {0, 160}, {kRowWidth, 40});
  InputField* address = Field(*window, "ServerAddress", "online.address", OnlineSession::RememberedAddress(), 110,
                              net::kMaxServerListBytes);
  InputField* room = Field(*window, "RoomName", "online.room", OnlineSession::RememberedRoom(), 64, net::kMaxRoomBytes);
  Text* nickname = AddText(*window, "OnlineNickname", "", 18);
  nickname->color = Color::White();
  nickname->alignment = TextAnchor::MiddleLeft;
  Place(nickname->gameObject(), {0, 22}, {kRowWidth, 28});
  Text* status = AddText(*window, "OnlineMenuStatus", "", 16);
  status->color = Color::White();
  Place(status->gameObject(), {0, -160}, {kRowWidth, 44});

  auto* menu = root->AddComponent<OnlineRoomMenu>();
  menu->panel = panel;
  menu->address = address;
  menu->room = room;
  menu->nickname = nickname;
  menu->status = status;
  menu->loader = &loader;
  menu->mapScene = scene_names::kMap;

  Button* host = Localized(AddButton(*window, "HostLocalRoom", ""), "online.hostLocal");
  Place(host->gameObject(), {0, -30}, {kRowWidth, 44});
  host->onClick.AddListener(menu, &OnlineRoomMenu::HostHere);
  Button* join = Localized(AddButton(*window, "JoinOnline", ""), "online.join");
  Place(join->gameObject(), {-96, -88}, {186, 44});
  join->onClick.AddListener(menu, &OnlineRoomMenu::Join);
  Button* close = Localized(AddButton(*window, "CloseOnline", ""), "common.close");
  Place(close->gameObject(), {96, -88}, {186, 44});
  close->onClick.AddListener(menu, &OnlineRoomMenu::Close);
  SetModalClose(*panel, close);
  panel->SetActive(false);

  Button* open = Localized(AddButton(menuCanvas, "OnlineButton", ""), "menu.online");
  open->onClick.AddListener(menu, &OnlineRoomMenu::Open);
  return {panel, &open->gameObject()};
}

}  // namespace cc
