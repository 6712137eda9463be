#pragma once

namespace cc {

void BuildMainMenuScene();

}  // namespace cc
