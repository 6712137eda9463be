#pragma once
// A turning billboard: vertical prism slats with three faces, which after every pause turn by a
// third of a circle, all together or one after another in one of five orders, so that the next
// of three advertisements shows. Tells its own object "AnimationEnded" after every full turn.

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace cc {

enum class OperationDirection : int { AllAtOnce = 0, LeftToRight, RightToLeft, InsideOut, OutsideIn };

class RotatingBillboardScript : public Component {
 public:
  ::cc::OperationDirection OperationDirection = ::cc::OperationDirection::AllAtOnce;
  float Turnspeed = 70;             // degrees per second
  float WaitBeforeTurnTime = 5;     // seconds
  float WaitTimeBetweenParts = 0.1f;
  // Texture names; empty means none.
  std::string Advertisement1;
  std::string Advertisement2;
  std::string Advertisement3;
  std::vector<Ref<GameObject>> AdvertisementParts;  // the slats, left to right

  std::vector<float> turned;  // degrees each slat has turned in this turn
  std::vector<bool> turn;     // whether each slat is turning now
  int partIndex = 0;
  // What was last put on the slats for each advertisement.
  std::string advertisement1;
  std::string advertisement2;
  std::string advertisement3;

  void Start() override;
  void Update() override;

  Routine TurnToNextAdvertisement();
  Routine StartTurn();
  void StartTurnAllAtOnce();
  Routine StartTurnLeftToRight();
  Routine StartTurnRightToLeft();
  Routine StartTurnInsideOut();
  Routine StartTurnOutsideIn();
  void TryMoveParts();
  void TryRetextureParts();
  void TryRetexturePart(const std::string& texture, std::string& lastApplied, int materialSlot);

  // True while a sequential order is still starting slats.
  bool startingParts() const { return startingParts_; }

 private:
  int PartCount() const { return static_cast<int>(AdvertisementParts.size()); }
  void StartPart(int index);
  void EndTurn();

  bool startingParts_ = false;
};

}  // namespace cc
