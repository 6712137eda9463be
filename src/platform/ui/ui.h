#pragma once
// The UI widget models, held headless; the renderer draws them and feeds clicks and typing back.

#include "platform/ui/localized_string.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_color_picker.h"
#include "platform/ui/ui_dropdown.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect_transform.h"
#include "platform/ui/ui_selectable.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"
#include "platform/ui/ui_vertical_list.h"
