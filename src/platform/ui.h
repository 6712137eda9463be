#pragma once
// The UI widget models, held headless; the renderer draws them and feeds clicks and typing back.

#include "platform/localized_string.h"
#include "platform/localized_text.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_dropdown.h"
#include "platform/ui_event.h"
#include "platform/ui_image.h"
#include "platform/ui_input_field.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_selectable.h"
#include "platform/ui_slider.h"
#include "platform/ui_text.h"
#include "platform/ui_toggle.h"
