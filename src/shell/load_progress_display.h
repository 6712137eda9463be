#pragma once
// How a background load's progress is shown on a loading screen: the engine's progress stops at
// 0.9 while the new scene is held back, so 0.9 reads as full.

#include "platform/core/object.h"

namespace cc {

class Slider;
class Text;

// Progress shown for the engine's load progress: progress / 0.9, limited to 0..1.
float ShownLoadProgress(float loadProgress);
// Sets the bar to `shown` and the text to it in whole percent ("50%"); absent ones are skipped.
void ShowLoadProgress(const Ref<Slider>& bar, const Ref<Text>& text, float shown);

}  // namespace cc
