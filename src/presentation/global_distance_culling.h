#pragma once
// Keeps the map cheap: twice a second it switches off the drawing and the collision of every
// map piece (found once by tag at start) that lies at or beyond a distance from the player,
// and switches them back on when the player comes near. Colliders near the player's car stay
// on too, wherever the player (a free camera, say) looks from.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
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

  // How many parts the last check read from the parts themselves: those under a root where
  // something moved or was switched since the check before; the others were known unchanged.
  std::size_t partsReadAtLastCheck() const { return partsRead_; }

 private:
  // The top of the hierarchy a part sat under, and that root's subtree stamp when the last
  // check ended: while it stays the same, nothing under it moved or was switched, so the
  // part's place and switch kept from then still hold.
  struct Root {
    Ref<GameObject> object;
    std::uint64_t stamp = 0;
  };
  // What the last check knew of each part of one list, kept flat so a check over thousands of
  // pieces that stood still reads a few arrays instead of each piece's objects.
  struct KnownParts {
    std::vector<ObjectId> ids;         // the list's handle at that index, to notice edits
    std::vector<std::uint32_t> roots;  // index into roots_, or kUnknown: read the part again
    std::vector<Vector3> positions;
    std::vector<std::uint8_t> on;      // the part's switch as last seen or written
  };
  static constexpr std::uint32_t kUnknown = 0xffffffffu;

  Routine CheckRepeatedly();
  template <class Part>
  void SwitchByDistance(std::vector<Ref<Part>>& parts, KnownParts& known, Vector3 from,
                        std::optional<Vector3> alsoFrom);
  std::uint32_t RootIndexOf(Transform& transform);

  KnownParts knownRenderers_;
  KnownParts knownColliders_;
  std::vector<Root> roots_;
  std::vector<std::uint8_t> rootUnchanged_;  // per root, for the check under way
  std::unordered_map<std::uint64_t, std::uint32_t> rootIndex_;  // root object id -> index
  std::size_t partsRead_ = 0;
};

}  // namespace cc
