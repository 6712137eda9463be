/*
 * Turns what the player typed into network settings and starts the online map. ReadServers checks
 * the address text for both Join and the room list, and Join passes the result to OnlineSession
 * before loading the scene. HostHere starts a server on this device and writes its address into
 * the same field, so a following Join goes there.
 */
#include "multiplayer/online_room_menu.h"

#include "multiplayer/online_session.h"
#include "platform/net/local_room_server.h"
#include "platform/net/net_message.h"
#include "platform/net/server_list.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"
#include "shell/loading_scenes.h"
#include "shell/name_save.h"

namespace cc {

bool OnlineRoomMenu::ReadServers(const std::string& text, NetworkSettings& settings, std::string& why) {
  // A field holding just spaces, tabs or commas, such as ", ,", counts as empty and gets the
  // default servers.
  const std::string written = text.find_first_not_of(" \t,") == std::string::npos ? OnlineSession::DefaultServers() : text;
  const net::ServerList list = net::ParseServerList(written, net::kDefaultAddress, net::kDefaultPort);
  switch (list.error) {
    case net::ServerListError::None:
      settings.servers = list.servers;
      // Host and port repeat the first server of the list. This relies on an error of None meaning
      // that at least one entry was read.
      settings.host = list.servers.front().host;
      settings.port = list.servers.front().port;
      return true;
    case net::ServerListError::TooLong:
      why = Translate("online.servers.tooLong", {std::to_string(net::kMaxServerListBytes)});
      break;
    case net::ServerListError::TooMany:
      why = Translate("online.servers.tooMany", {std::to_string(net::kMaxServerEntries)});
      break;
    case net::ServerListError::BadHost: why = Translate("online.servers.badHost", {list.badEntry}); break;
    case net::ServerListError::BadPort: why = Translate("online.servers.badPort", {list.badEntry}); break;
  }
  return false;
}

std::string OnlineRoomMenu::Nickname() {
  // The stored name is cleaned before the empty test, so one with nothing left after cleaning also
  // gets the default.
  std::string stored = net::CleanPlayerText(PlayerPrefs::GetString(NameSave::SaveKey, ""), net::kMaxNicknameBytes);
  return stored.empty() ? Translate("online.defaultNickname") : stored;
}

void OnlineRoomMenu::Open() {
  if (Text* n = nickname.get()) Localize(*n, "online.nickname", {Nickname()});
  if (GameObject* p = panel.get()) p->SetActive(true);
}

void OnlineRoomMenu::Close() {
  if (GameObject* p = panel.get()) p->SetActive(false);
}

void OnlineRoomMenu::HostHere() {
  std::string error;
  bool ok = net::LocalRoomServer::Start(net::kDefaultAddress, net::kDefaultPort, error);
  // Port 0 lets the system choose a free port when the default one cannot be used. The address
  // shown therefore takes its port from the running server.
  if (!ok) ok = net::LocalRoomServer::Start(net::kDefaultAddress, 0, error);
  const std::string at = std::string(net::kDefaultAddress) + ":" + std::to_string(net::LocalRoomServer::Port());
  if (Text* s = status.get()) s->text = ok ? Translate("online.hosted", {at}) : error;
  if (ok)
    if (InputField* a = address.get()) a->setText(at);
}

void OnlineRoomMenu::Join() {
  NetworkSettings settings;
  InputField* typedAddress = address.get();
  InputField* typedRoom = room.get();
  const std::string typed = typedAddress != nullptr ? typedAddress->text() : OnlineSession::DefaultServers();
  std::string why;
  if (!ReadServers(typed, settings, why)) {
    // The field keeps what was typed, so one slip is mended without typing the list again.
    if (Text* s = status.get()) s->text = why;
    return;
  }
  settings.room = typedRoom != nullptr ? typedRoom->text() : std::string(net::kDefaultRoom);
  settings.nickname = Nickname();
  // Must come before the scene loads, because OnlineRoomJoiner reads these settings when it
  // starts.
  OnlineSession::Begin(settings, typed);  // shown again when the menu comes back
  if (LoadingScenes* scenes = loader.get()) scenes->LoadSceneAsync(mapScene);
}

}  // namespace cc
