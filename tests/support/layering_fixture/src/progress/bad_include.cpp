// Reaches the window and a third-party header: both must be reported.
#include "platform/core/engine.h"
#include "platform/desktop/window.h"
#include <sqlite3.h>
#include <vector>
