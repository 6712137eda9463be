#pragma once
// Which shadow casters have stood still long enough to go in the sun's kept still layer, and
// whether that layer still shows them all where they are: a still caster that moved, went away
// or was switched off, or enough casters newly still, call for drawing the layer again.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cc {

class MeshRenderer;

class ShadowCasterWatch {
 public:
  static constexpr int kStillFrames = 30;  // frames without a move before a caster counts as still
  static constexpr std::size_t kNewlyStillForRedraw = 64;

  // Once a frame, with the casters that reach the shadowed square.
  void Observe(const std::vector<const MeshRenderer*>& casters);
  // True while the kept layer shows every one of its casters where it is now.
  bool StillLayerHolds(const std::vector<const MeshRenderer*>& casters) const;
  // The layer is being drawn again: it takes the casters that are still now.
  void StartStillLayer(const std::vector<const MeshRenderer*>& casters);
  bool InStillLayer(const MeshRenderer* caster) const;

 private:
  struct Seen {
    std::uint64_t stamp;  // the caster's transform's change stamp
    int stillFrames;
  };
  // Kept by each renderer's object serial, never by address: a renderer destroyed between
  // frames leaves nothing a new one made at the same address could be taken for.
  std::unordered_map<std::uint64_t, Seen> previous_, seen_;
  std::unordered_set<std::uint64_t> still_;
  std::uint64_t builtStamp_ = 0;  // the newest stamp when the layer was drawn
};

}  // namespace cc
