#include "scenes/main_menu/online_menu.h"

#include <string>

#include "multiplayer/online_room_menu.h"
#include "multiplayer/online_session.h"
#include "platform/net/net_transport.h"
#include "platform/net/net_message.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"
#include "scenes/common/scene_names.h"
#include "shell/loading_scenes.h"

namespace cc {
namespace {

constexpr Vector2 kLowerLeft{0, 0};  // these controls are placed by their lower-left corner

InputField* Field(GameObject& panel, const char* name, const char* placeholder, const std::string& text, float y) {
  GameObject* object = Child(panel, name);
  Place(*object, {460, y}, {360, 36}, kLowerLeft);
  auto* field = object->AddComponent<InputField>();
  field->setCharacterLimit(static_cast<int>(net::kMaxRoomBytes));
  Localized(AddText(*object, "Placeholder", "", 18), placeholder);  // a string-table key
  field->SetTextWithoutNotify(text);
  return field;
}

}  // namespace

void AddOnlineMenu(GameObject& menuCanvas, LoadingScenes& loader) {
  GameObject* root = Child(menuCanvas, "Online");
  GameObject* panel = Child(*root, "OnlinePanel");
  panel->AddComponent<Canvas>()->sortingOrder = 15;
  Text* title = Localized(AddText(*panel, "OnlineTitle", "", 26), "online.title");
  title->color = Color::White();
  Place(title->gameObject(), {460, 560}, {360, 36}, kLowerLeft);
  InputField* address = Field(*panel, "ServerAddress", "online.address", OnlineSession::RememberedAddress(), 500);
  InputField* room = Field(*panel, "RoomName", "online.room", OnlineSession::RememberedRoom(), 450);
  Text* nickname = AddText(*panel, "OnlineNickname", "", 18);
  nickname->color = Color::White();
  Place(nickname->gameObject(), {460, 410}, {360, 28}, kLowerLeft);
  Text* status = AddText(*panel, "OnlineMenuStatus", "", 16);
  status->color = Color::White();
  Place(status->gameObject(), {460, 250}, {360, 44}, kLowerLeft);

  auto* menu = root->AddComponent<OnlineRoomMenu>();
  menu->panel = panel;
  menu->address = address;
  menu->room = room;
  menu->nickname = nickname;
  menu->status = status;
  menu->loader = &loader;
  menu->mapScene = scene_names::kMap;

  Button* host = Localized(AddButton(*panel, "HostLocalRoom", ""), "online.hostLocal");
  Place(host->gameObject(), {460, 350}, {360, 40}, kLowerLeft);
  host->onClick.AddListener(menu, &OnlineRoomMenu::HostHere);
  Button* join = Localized(AddButton(*panel, "JoinOnline", ""), "online.join");
  Place(join->gameObject(), {460, 300}, {175, 40}, kLowerLeft);
  join->onClick.AddListener(menu, &OnlineRoomMenu::Join);
  Button* close = Localized(AddButton(*panel, "CloseOnline", ""), "common.close");
  Place(close->gameObject(), {645, 300}, {175, 40}, kLowerLeft);
  close->onClick.AddListener(menu, &OnlineRoomMenu::Close);
  panel->SetActive(false);

  Localized(AddButton(menuCanvas, "OnlineButton", ""), "menu.online")->onClick.AddListener(menu, &OnlineRoomMenu::Open);
}

}  // namespace cc
