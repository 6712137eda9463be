#pragma once
// A window header of the fixture.
#include "platform/core/engine.h"
#include "platform/desktop/internal/gl_state.h"
