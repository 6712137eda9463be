#pragma once
// Keeps the map cheap: twice a second it switches off the drawing and the collision of every
// map piece (found once by tag at start) that lies at or beyond a distance from the player,
// and switches them back on when the player comes near.

#include <cstdint>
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
  // Where each part stood at the last check, with its transform's change stamp then: map
  // pieces rarely move, and a world position read through a deep hierarchy is most of a check.
  struct Place {
    ObjectId part;
    std::uint64_t stamp = 0;
    Vector3 position;
  };
  Routine CheckRepeatedly();
  std::vector<Place> rendererPlaces_;
  std::vector<Place> colliderPlaces_;
};

}  // namespace cc
