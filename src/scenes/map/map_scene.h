#pragma once

namespace cc {

void BuildMapScene();

}  // namespace cc
