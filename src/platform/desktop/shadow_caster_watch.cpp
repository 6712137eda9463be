/*
 * Tells still shadow casters from moving ones by comparing each transform's change stamp with the
 * one from the last call. Observe has to run first each frame, since StillLayerHolds and
 * StartStillLayer read the stamps and counts it leaves behind. If the layer no longer holds,
 * StartStillLayer picks its new members, and InStillLayer then sorts casters between the two
 * layers.
 */
#include "platform/desktop/shadow_caster_watch.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace cc {
namespace {

std::uint64_t Key(const MeshRenderer* caster) { return caster->id().serial; }

}  // namespace

void ShadowCasterWatch::Observe(const std::vector<const MeshRenderer*>& casters) {
  seen_.clear();
  for (const MeshRenderer* caster : casters) {
    const std::uint64_t stamp = caster->transform().changeStamp();
    Seen now{stamp, 0};
    if (auto before = previous_.find(Key(caster)); before != previous_.end() && before->second.stamp == stamp)
      now.stillFrames = before->second.stillFrames + 1;
    seen_[Key(caster)] = now;
  }
  // The swap drops casters missing from this call, so one that comes back starts counting from 0
  // again.
  previous_.swap(seen_);
}

bool ShadowCasterWatch::StillLayerHolds(const std::vector<const MeshRenderer*>& casters) const {
  std::size_t members = 0, newlyStill = 0;
  for (const MeshRenderer* caster : casters) {
    auto seen = previous_.find(Key(caster));
    if (seen == previous_.end()) return false;  // not observed this frame
    if (still_.count(Key(caster)) != 0) {
      // Change stamps only grow, so a move since the layer was drawn stamps past its newest.
      if (seen->second.stamp > builtStamp_) return false;
      ++members;
    } else if (seen->second.stillFrames >= kStillFrames) {
      ++newlyStill;
    }
  }
  // Fewer members found than the layer holds means one of them has gone from the list.
  return members == still_.size() && newlyStill < kNewlyStillForRedraw;
}

void ShadowCasterWatch::StartStillLayer(const std::vector<const MeshRenderer*>& casters) {
  still_.clear();
  builtStamp_ = 0;
  for (const MeshRenderer* caster : casters) {
    auto seen = previous_.find(Key(caster));
    if (seen == previous_.end()) continue;
    builtStamp_ = std::max(builtStamp_, seen->second.stamp);
    if (seen->second.stillFrames >= kStillFrames) still_.insert(Key(caster));
  }
}

bool ShadowCasterWatch::InStillLayer(const MeshRenderer* caster) const { return still_.count(Key(caster)) != 0; }

}  // namespace cc
