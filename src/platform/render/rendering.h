#pragma once
// The rendering models: what the scene draws and how. Held headless; the renderer reads them.

#include "platform/core/application.h"
#include "platform/render/camera.h"
#include "platform/render/decal.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/renderer.h"
#include "platform/core/resources.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
