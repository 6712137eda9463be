#pragma once
// The rendering models: what the scene draws and how. Held headless; the renderer reads them.

#include "platform/application.h"
#include "platform/camera.h"
#include "platform/decal.h"
#include "platform/light.h"
#include "platform/line_renderer.h"
#include "platform/material.h"
#include "platform/material_property_block.h"
#include "platform/quality_settings.h"
#include "platform/render_pipeline.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"
#include "platform/text_mesh.h"
