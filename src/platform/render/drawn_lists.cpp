// The kinds the window's renderer draws each frame keep themselves in their enabled lists, so a
// frame reads those short lists instead of walking every object of the scene.
#include "platform/core/enabled_registry.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace cc {

void SpriteRenderer::OnEnable() { EnabledRegistry<SpriteRenderer>::Enlist(*this); }
void SpriteRenderer::OnDisable() { EnabledRegistry<SpriteRenderer>::Delist(*this); }
void LineRenderer::OnEnable() { EnabledRegistry<LineRenderer>::Enlist(*this); }
void LineRenderer::OnDisable() { EnabledRegistry<LineRenderer>::Delist(*this); }
void TextMesh::OnEnable() { EnabledRegistry<TextMesh>::Enlist(*this); }
void TextMesh::OnDisable() { EnabledRegistry<TextMesh>::Delist(*this); }
void Light::OnEnable() { EnabledRegistry<Light>::Enlist(*this); }
void Light::OnDisable() { EnabledRegistry<Light>::Delist(*this); }

}  // namespace cc
