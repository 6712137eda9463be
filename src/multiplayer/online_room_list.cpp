/*
 * Asks the servers for their open rooms and shows the answer on a fixed set of rows. Refresh
 * starts the question, Update polls it while `waiting_` is set, and ShowRooms cleans the answer
 * into `shown_`. Show and Pick both index `shown_` by row number, so row and room always match.
 */
#include "multiplayer/online_room_list.h"

#include <string>

#include "multiplayer/online_room_menu.h"
#include "multiplayer/online_session.h"
#include "platform/net/network.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/ui.h"

namespace cc {

void OnlineRoomList::Refresh() {
  shown_.clear();
  Show();
  OnlineRoomMenu* form = menu.get();
  InputField* address = form != nullptr ? form->address.get() : nullptr;
  NetworkSettings settings;
  std::string why;
  if (!OnlineRoomMenu::ReadServers(address != nullptr ? address->text() : OnlineSession::DefaultServers(), settings, why)) {
    if (Text* s = status.get()) s->text = why;
    // Also stops polling for an earlier question, whose answer would otherwise replace the error
    // text.
    waiting_ = false;
    return;
  }
  query_.Ask(settings.servers);
  waiting_ = true;
  if (Text* s = status.get()) Localize(*s, "online.rooms.asking");
}

void OnlineRoomList::Update() {
  if (!waiting_) return;
  switch (query_.Poll()) {
    case net::RoomListQuery::State::Asking:
    case net::RoomListQuery::State::Idle: return;
    case net::RoomListQuery::State::Answered:
      waiting_ = false;
      ShowRooms(query_.rooms());
      return;
    case net::RoomListQuery::State::NoAnswer:
      if (Text* s = status.get()) Localize(*s, "online.rooms.unreachable");
      break;
  }
  waiting_ = false;
  Show();
}

void OnlineRoomList::ShowRooms(const std::vector<net::RoomListEntry>& rooms) {
  shown_.clear();
  // Room names come from the wire: made fit to show, nameless ones left out.
  for (const net::RoomListEntry& entry : rooms) {
    net::RoomListEntry clean = entry;
    clean.room = net::CleanPlayerText(entry.room, net::kMaxRoomBytes);
    // Cleaning can leave a name empty, so the test comes after it and uses the cleaned name.
    if (!clean.room.empty()) shown_.push_back(std::move(clean));
  }
  if (Text* s = status.get()) Localize(*s, shown_.empty() ? "online.rooms.none" : "online.rooms.title");
  Show();
}

void OnlineRoomList::Show() {
  // With 5 rooms and 3 rows the first three rooms show; with 2 rooms the third row is hidden.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Button* row = rows[i].get();
    if (row == nullptr) continue;
    const bool used = i < shown_.size();
    row->gameObject().SetActive(used);
    if (!used) continue;
    const net::RoomListEntry& entry = shown_[i];
    LocalizeCaption(*row, "online.rooms.entry",
                    {entry.room, std::to_string(entry.players), std::to_string(entry.capacity)});
    // A capacity of 0 sets no limit here, so such a row stays open to picking; 8 players of 8
    // disables it.
    row->setInteractable(entry.capacity == 0 || entry.players < entry.capacity);  // a full room would refuse
  }
}

void OnlineRoomList::Pick(std::size_t row) {
  if (row >= shown_.size()) return;
  OnlineRoomMenu* form = menu.get();
  if (form == nullptr) return;
  // Filled in before Join, which reads the room name back from this field.
  if (InputField* room = form->room.get()) room->setText(shown_[row].room);
  query_.Cancel();
  waiting_ = false;
  form->Join();
}

}  // namespace cc
