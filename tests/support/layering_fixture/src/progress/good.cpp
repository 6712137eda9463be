// Stays within its layer.
#include "platform/core/engine.h"
#include "progress/bad_include.h"
