#pragma once
// The showroom scene: every catalogue car on the turntable, one shown at a time, with its name
// and price; buy it, choose it and drive it on the map.

namespace cc {

void BuildShowroomScene();

}  // namespace cc
