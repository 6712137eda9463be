#pragma once
// The menu's panel for online rooms: opens a room on this machine (on the usual port, or any free
// one when something else holds it), joins the room named in the fields with the player's
// nickname through the servers in the address field (a list) and goes to the map through the
// scene loader.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace cc {

class InputField;
class LoadingScenes;
class Text;
struct NetworkSettings;

class OnlineRoomMenu : public Component {
 public:

  Ref<GameObject> panel;
  Ref<InputField> address;
  Ref<InputField> room;
  Ref<Text> nickname;
  Ref<Text> status;
  Ref<LoadingScenes> loader;
  std::string mapScene;

  void Open();
  void Close();
  void HostHere();
  void Join();

  // The stored nickname made fit for a room, or the default one of the player's language.
  static std::string Nickname();
  // The servers as the player wrote them ("host:port, host, …"; empty: the installation's
  // "online.servers" setting, else this machine). A list with a bad entry is refused whole:
  // false, with the reason in the player's language in `why`, and `settings` unchanged.
  [[nodiscard]] static bool ReadServers(const std::string& text, NetworkSettings& settings, std::string& why);

};

}  // namespace cc
