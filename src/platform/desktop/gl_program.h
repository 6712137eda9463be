#pragma once
// Building OpenGL shader programs for the window's renderers. Needs a current context.

#include <string>

namespace cc {

// The linked program, or 0 with the compiler's or linker's message in `error`.
// (OpenGL names are unsigned ints.)
[[nodiscard]] unsigned LinkProgram(const char* vertex, const char* fragment, std::string& error);

}  // namespace cc
