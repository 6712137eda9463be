// Reaches the window, a third-party header and another group's internal header: all must be
// reported.
#include "platform/core/engine.h"
#include "platform/desktop/window.h"
#include <sqlite3.h>
#include "platform/core/internal/table.h"
#include <vector>
