#include "scenes/main_menu/online_menu.h"

#include <string>

#include "multiplayer/online_session.h"
#include "platform/core/log.h"
#include "platform/net/local_room_server.h"
#include "platform/net/net_message.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"
#include "scenes/common/scene_names.h"
#include "shell/loading_scenes.h"
#include "shell/name_save.h"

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

// "host" or "host:port"; a port that is no number from 1 to 65535 keeps the default.
void ReadAddress(const std::string& text, NetworkSettings& settings) {
  const auto colon = text.rfind(':');
  settings.host = text.substr(0, colon);
  if (settings.host.empty()) settings.host = net::kDefaultAddress;
  if (colon == std::string::npos) return;
  const std::string port = text.substr(colon + 1);
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return;
  const int value = std::stoi(port);
  if (value >= 1 && value <= 65535) settings.port = static_cast<std::uint16_t>(value);
}

std::string Nickname() {
  std::string stored = net::CleanPlayerText(PlayerPrefs::GetString(NameSave::SaveKey, ""), net::kMaxNicknameBytes);
  return stored.empty() ? Translate("online.defaultNickname") : stored;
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

  Button* host = Localized(AddButton(*panel, "HostLocalRoom", ""), "online.hostLocal");
  Place(host->gameObject(), {460, 350}, {360, 40}, kLowerLeft);
  host->onClick.AddListener([address = Ref<InputField>(address), status = Ref<Text>(status)] {
    // The usual port, or any free one when something else holds it.
    std::string error;
    bool ok = net::LocalRoomServer::Start(net::kDefaultAddress, net::kDefaultPort, error);
    if (!ok) ok = net::LocalRoomServer::Start(net::kDefaultAddress, 0, error);
    const std::string at = std::string(net::kDefaultAddress) + ":" + std::to_string(net::LocalRoomServer::Port());
    if (Text* s = status.get()) s->text = ok ? Translate("online.hosted", {at}) : error;
    if (ok)
      if (InputField* a = address.get()) a->setText(at);
  });

  Button* join = Localized(AddButton(*panel, "JoinOnline", ""), "online.join");
  Place(join->gameObject(), {460, 300}, {175, 40}, kLowerLeft);
  join->onClick.AddListener([address = Ref<InputField>(address), room = Ref<InputField>(room),
                             loader = Ref<LoadingScenes>(&loader)] {
    NetworkSettings settings;
    const std::string typed = address ? address->text() : std::string(net::kDefaultAddress);
    ReadAddress(typed, settings);
    settings.room = room ? room->text() : std::string(net::kDefaultRoom);
    settings.nickname = Nickname();
    OnlineSession::Begin(settings, typed);
    if (loader) loader->LoadSceneAsync(scene_names::kMap);
  });
  Button* close = Localized(AddButton(*panel, "CloseOnline", ""), "common.close");
  Place(close->gameObject(), {645, 300}, {175, 40}, kLowerLeft);
  close->onClick.AddListener([panel = Ref<GameObject>(panel)] {
    if (GameObject* p = panel.get()) p->SetActive(false);
  });
  panel->SetActive(false);

  Button* open = Localized(AddButton(menuCanvas, "OnlineButton", ""), "menu.online");
  open->onClick.AddListener([panel = Ref<GameObject>(panel), nickname = Ref<Text>(nickname)] {
    if (Text* n = nickname.get()) Localize(*n, "online.nickname", {Nickname()});
    if (GameObject* p = panel.get()) p->SetActive(true);
  });
}

}  // namespace cc
