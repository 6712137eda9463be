#pragma once
// The map's side of an online room: joins the room chosen on the menu, puts the player's car in
// it as a networked car (taking over from the car placed offline), shows the room's state, and
// leaves the room when the map closes. While the room is sought again after its server was lost,
// and for a few seconds after it was found, the status says so.

#include "platform/core/component.h"

namespace cc {

class SelectedCarSpawner;
class Text;

class OnlineRoomJoiner : public Component {
 public:
  Ref<SelectedCarSpawner> spawner;
  Ref<Text> status;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PutOurCarInTheRoom();
  void TakeOverOurNetworkedCar();
  void ShowStatus();

  bool carRequested_ = false;
  bool carTakenOver_ = false;
  int rejoinsSeen_ = 0;
  double rejoinedNoticeUntil_ = -1;  // real time: the room found again is said for a few seconds
};

}  // namespace cc
