#pragma once
// The UI action queue is an engine system of the UI group; this name is kept for older includes.
#include "platform/ui/ui_action_queue.h"
