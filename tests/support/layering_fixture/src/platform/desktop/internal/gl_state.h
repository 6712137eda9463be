#pragma once
// A window header only the window's own files use: it may name the window library.
#include <GLFW/glfw3.h>
