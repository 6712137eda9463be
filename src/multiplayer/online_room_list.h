#pragma once
// The online panel's list of open rooms: asks the servers in the address field (the first that
// answers) which rooms are open and how many players each holds, shows them on its rows, and
// joins the room of the row the player picks.

#include <vector>

#include "platform/core/component.h"
#include "platform/net/room_list_query.h"

namespace cc {

class Button;
class OnlineRoomMenu;
class Text;

class OnlineRoomList : public Component {
 public:
  Ref<OnlineRoomMenu> menu;
  std::vector<Ref<Button>> rows;  // top to bottom; a row without a room is hidden
  Ref<Text> status;

  // Asks again (the panel opening, the refresh button).
  void Refresh();
  // Joins the room shown on the row.
  void Pick(std::size_t row);
  void Update() override;
  void OnDestroy() override { query_.Cancel(); }

  // Puts the rooms on the rows (made fit to show first; rows past the last room hidden).
  void ShowRooms(const std::vector<net::RoomListEntry>& rooms);
  const std::vector<net::RoomListEntry>& shown() const { return shown_; }

 private:
  void Show();

  net::RoomListQuery query_;
  std::vector<net::RoomListEntry> shown_;
  bool waiting_ = false;
};

}  // namespace cc
