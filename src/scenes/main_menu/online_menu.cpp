/*
 * Builds the window for online play: a form on the left to host or join a room, a list of rooms on
 * the right, and the button on the menu canvas that opens it. OnlineRoomMenu gets the form's
 * fields and clicks, OnlineRoomList gets the rows, their status line and the refresh button, and
 * the list holds a pointer to the menu. Both components sit on the root object, which stays active
 * while the panel under it is hidden.
 */
#include "scenes/main_menu/online_menu.h"

#include <string>

#include "multiplayer/online_room_list.h"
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
constexpr std::size_t kRoomRows = 5;
// Halves 380 wide with centres 205 either side run from 15 to 395, leaving 30 between them and 25
// to the edge of the 840 wide frame.
constexpr float kSideOffset = 205;  // the form on the left half of the window, the room list on the right

InputField* Field(GameObject& panel, const char* name, const char* placeholder, const std::string& text, float y,
                  std::size_t limit) {
  GameObject* object = Child(panel, name);
  Place(*object, {0, y}, {kRowWidth, 36});
  auto* field = object->AddComponent<InputField>();
  field->setCharacterLimit(static_cast<int>(limit));
  Localized(AddText(*object, "Placeholder", "", 18), placeholder);  // a string-table key
  // Fills in the starting text without raising the field's change event, since this is set-up and
  // not typing.
  field->SetTextWithoutNotify(text);
  return field;
}

}  // namespace

OnlineMenuPieces AddOnlineMenu(GameObject& menuCanvas, LoadingScenes& loader) {
  GameObject* root = Child(menuCanvas, "Online");
  GameObject* panel = Child(*root, "OnlinePanel");
  // Over the menu, which waits until the panel is closed.
  GameObject* frame = MakeModalPanel(*panel, {{840, 390}, {0.12f, 0.15f, 0.22f, 1}, 15});
  GameObject* window = Child(*frame, "OnlineForm");
  Place(*window, {-kSideOffset, 0}, {kRowWidth, 390});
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
  // Two buttons of 186, centred 96 either side, span -189 to 189: they fit the 380 wide row with 6
  // between them.
  Place(join->gameObject(), {-96, -88}, {186, 44});
  join->onClick.AddListener(menu, &OnlineRoomMenu::Join);
  Button* close = Localized(AddButton(*window, "CloseOnline", ""), "common.close");
  Place(close->gameObject(), {96, -88}, {186, 44});
  close->onClick.AddListener(menu, &OnlineRoomMenu::Close);
  SetModalClose(*panel, close);

  // The open rooms of the first server that answers; a row joins its room.
  GameObject* listSide = Child(*frame, "OnlineRooms");
  Place(*listSide, {kSideOffset, 0}, {kRowWidth, 390});
  Text* roomsStatus = AddText(*listSide, "OnlineRoomsStatus", "", 20);
  roomsStatus->color = Color::White();
  roomsStatus->alignment = TextAnchor::MiddleCenter;
  Place(roomsStatus->gameObject(), {0, 160}, {kRowWidth, 40});
  auto* list = root->AddComponent<OnlineRoomList>();
  list->menu = menu;
  list->status = roomsStatus;
  for (std::size_t i = 0; i < kRoomRows; ++i) {
    Button* row = AddButton(*listSide, "OnlineRoom" + std::to_string(i + 1), "");
    // Rows are 40 high and 46 apart, with centres at 110, 64, 18, -28 and -74, which ends above
    // the refresh button at -150.
    Place(row->gameObject(), {0, 110 - 46 * static_cast<float>(i)}, {kRowWidth, 40});
    // The index is captured by value, so each row keeps its own after the loop ends. It must match
    // the row's place in list->rows, which the emplace_back below ensures; the object names count
    // from 1 instead.
    row->onClick.AddListener(list, [i](OnlineRoomList& rooms) { rooms.Pick(i); });
    // Rows start hidden, as no room is known yet.
    row->gameObject().SetActive(false);
    list->rows.emplace_back(row);
  }
  Button* refresh = Localized(AddButton(*listSide, "RefreshRooms", ""), "online.rooms.refresh");
  Place(refresh->gameObject(), {0, -150}, {186, 44});
  refresh->onClick.AddListener(list, &OnlineRoomList::Refresh);
  // Hidden once everything under it is built and wired. The open button below belongs to the menu
  // canvas, outside the panel, so it stays in reach.
  panel->SetActive(false);

  Button* open = Localized(AddButton(menuCanvas, "OnlineButton", ""), "menu.online");
  open->onClick.AddListener(menu, &OnlineRoomMenu::Open);
  // The same click also refreshes the list, so the player need not press the refresh button after
  // opening.
  open->onClick.AddListener(list, &OnlineRoomList::Refresh);
  return {panel, &open->gameObject()};
}

}  // namespace cc
