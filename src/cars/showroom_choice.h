#pragma once
// The showroom's two panels: browsing the cars, and the chosen car waiting to be driven. Choosing
// an owned car swaps them; asking for another car brings the browsing back.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace cc {

class CarShowroom;

class ShowroomChoice : public Component {
 public:
  Ref<CarShowroom> showroom;
  Ref<GameObject> browsePanel;
  Ref<GameObject> drivePanel;

  void Choose();
  void ChooseAnother();

 private:
  void ShowChosen(bool chosen);
};

}  // namespace cc
