#include "multiplayer/online_room_menu.h"

#include "multiplayer/online_session.h"
#include "platform/net/local_room_server.h"
#include "platform/net/net_message.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"
#include "shell/loading_scenes.h"
#include "shell/name_save.h"

namespace cc {

void OnlineRoomMenu::ReadAddress(const std::string& text, NetworkSettings& settings) {
  const auto colon = text.rfind(':');
  settings.host = text.substr(0, colon);
  if (settings.host.empty()) settings.host = net::kDefaultAddress;
  if (colon == std::string::npos) return;
  const std::string port = text.substr(colon + 1);
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return;
  const int value = std::stoi(port);
  if (value >= 1 && value <= 65535) settings.port = static_cast<std::uint16_t>(value);
}

std::string OnlineRoomMenu::Nickname() {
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
  const std::string typed = typedAddress != nullptr ? typedAddress->text() : std::string(net::kDefaultAddress);
  ReadAddress(typed, settings);
  settings.room = typedRoom != nullptr ? typedRoom->text() : std::string(net::kDefaultRoom);
  settings.nickname = Nickname();
  OnlineSession::Begin(settings, typed);  // shown again when the menu comes back
  if (LoadingScenes* scenes = loader.get()) scenes->LoadSceneAsync(mapScene);
}

}  // namespace cc
