#pragma once
// Keeps the map cheap: twice a second it switches off the drawing and the collision of every
// map piece (found once by tag at start) that lies at or beyond a distance from the player,
// and switches them back on when the player comes near.

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace cc {

class Collider;
class Renderer;

class GlobalDistanceCulling : public Component {
 public:
  Ref<GameObject> player;  // empty: the object tagged playerTag, else the main camera
  float maxDistance = 200;
  float checkInterval = 0.5f;
  std::string targetTag = "Map";
  std::string playerTag = "Player";

  std::vector<Ref<Renderer>> renderers;
  std::vector<Ref<Collider>> colliders;

  void Start() override;
  void CheckDistance();
  void FindPlayer();

 private:
  Routine CheckRepeatedly();
};

}  // namespace cc
