#pragma once
// The frame counter in the map's corner, for players and testers who want to know what the
// picture costs: frames per second, draw calls, triangles, pieces out of view and shadow-map
// updates of the last frame. Shown only when the "render.frameCounter" setting is on (off by
// default: `--set render.frameCounter=1`).

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Text;
struct FrameDrawStats;

class FrameCounterView : public Component {
 public:
  static constexpr const char* kSetting = "render.frameCounter";
  static constexpr float kRefreshSeconds = 0.5f;  // steady enough to read

  Ref<Text> label;

  // The counter's line for `fps` frames a second and the last frame's figures, in the
  // player's language.
  static std::string Line(float fps, const FrameDrawStats& stats);

  void Start() override;
  void Update() override;

 private:
  int frames_ = 0;
  float seconds_ = 0;
};

}  // namespace cc
