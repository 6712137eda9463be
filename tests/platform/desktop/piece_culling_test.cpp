// The renderer's view bounds never leave out a piece of the real map that shows: from a table of
// camera poses, every mesh renderer and every merged mesh of the city the bounds leave out has no
// point of its shape (corners and points across each triangle) inside the view, and each pose
// leaves out a good share. The merged meshes hold every still piece of the city, each once, in
// its place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/core/enabled_registry.h"
#include "platform/desktop/merged_mesh.h"
#include "platform/desktop/piece_culling.h"
#include "platform/render/rendering.h"
#include "platform/testing/engine_harness.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// Checks the culling against a slower answer found point by point. The map is loaded once and its
// batches are built into merged meshes, which are first matched against the renderers they came
// from. The camera is then moved by hand from pose to pose, and whatever MayShowPiece rejects is
// sampled by AnyPointInView, which asks InView about each point. Comparing clip coordinates with
// w, without dividing by it, keeps points level with the camera from causing a division by zero.
bool InView(const SceneView& view, Vector3 world) {
  const auto c = view.viewProjection.Apply(world);
  return c[3] > 0 && std::fabs(c[0]) <= c[3] && std::fabs(c[1]) <= c[3] && std::fabs(c[2]) <= c[3];
}

// Some point of the placed shape inside the view: its corners and a grid across each triangle.
template <class Vertex>
bool AnyPointInView(const SceneView& view, const Matrix4& model, const std::vector<Vertex>& shape) {
  // The fourth coordinate can be dropped because a model matrix only places, turns and scales,
  // which leaves it at 1.
  auto world = [&](const Vertex& v) {
    const auto p = model.Apply({v.position[0], v.position[1], v.position[2]});
    return Vector3{p[0], p[1], p[2]};
  };
  // Three vertices make a triangle. An empty shape gives no points and so counts as not in view.
  for (std::size_t i = 0; i + 2 < shape.size(); i += 3) {
    const Vector3 a = world(shape[i]), b = world(shape[i + 1]), c = world(shape[i + 2]);
    constexpr int kSteps = 6;
    // Keeping u + v within 6 stays inside the triangle and gives 28 points, among them the
    // corners: (0, 0) is a, (6, 0) is b and (0, 6) is c.
    for (int u = 0; u <= kSteps; ++u)
      for (int v = 0; u + v <= kSteps; ++v) {
        const float fu = static_cast<float>(u) / kSteps, fv = static_cast<float>(v) / kSteps;
        if (InView(view, a + (b - a) * fu + (c - a) * fv)) return true;
      }
  }
  return false;
}

TEST(PieceCulling, LeavesOutNothingTheCameraSeesOnTheMap) {
  EngineHarness h;
  h.engine().setConsoleLog(false);
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  ASSERT_TRUE(h.LoadScene(scene_names::kMap));
  h.StepFrames(5);

  // Kept for the whole test, since every pose below checks the same merged meshes again.
  std::vector<MergedMesh> merged;
  std::size_t mergedPieces = 0;
  for (const StaticMeshBatch* batch : EnabledRegistry<StaticMeshBatch>::Members()) {
    merged.push_back(BuildMergedMesh(*batch));
    // This reference holds only until the next push_back, which may move the vector's contents.
    const MergedMesh& mesh = merged.back();
    mergedPieces += mesh.pieces.size();
    for (const MergedMesh::Piece& piece : mesh.pieces) {
      const MeshRenderer* renderer = piece.renderer.get();
      ASSERT_NE(renderer, nullptr);
      EXPECT_TRUE(renderer->drawnInBatch);
      const MeshVertices shape = DrawnShapeVertices(renderer->mesh);
      // With equal counts, the vertex at piece.first can be compared with the shape's own first
      // corner, as is done next.
      ASSERT_EQ(static_cast<std::size_t>(piece.count), shape.size()) << renderer->name();
      const auto corner = ModelMatrix(renderer->transform()).Apply({shape[0].position[0], shape[0].position[1], shape[0].position[2]});
      const MergedVertex& first = mesh.vertices[static_cast<std::size_t>(piece.first)];
      EXPECT_NEAR(first.position[0], corner[0], 1e-3f) << renderer->name() << " is not where it stands";
      EXPECT_NEAR(first.position[2], corner[2], 1e-3f) << renderer->name() << " is not where it stands";
    }
  }
  std::size_t stillPieces = 0;
  // A still piece missing from the meshes makes mergedPieces too small, and one merged twice makes
  // it too large.
  for (const MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>(true)) stillPieces += renderer->drawnInBatch ? 1 : 0;
  EXPECT_GT(merged.size(), 0u);
  EXPECT_EQ(mergedPieces, stillPieces) << "every merged piece is in exactly one merged mesh";

  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  // Read before the poses below move the camera, since the first of them reuses this place and
  // direction.
  const Vector3 chaseAt = camera->transform().position();
  const Vector3 chaseLooks = chaseAt + camera->transform().forward() * 10;
  // The camera's other components are switched off so that the poses alone decide where it stands.
  // The camera itself and the audio listener stay on.
  for (Component* part : camera->gameObject().GetComponents<Component>())
    if (part != camera && dynamic_cast<AudioListener*>(part) == nullptr) part->setEnabled(false);

  struct Pose {
    const char* what;
    Vector3 at, lookAt;
    float fov, far;
  };
  // The pose looking straight down aims 0.1 off in z, because an exactly vertical look leaves the
  // camera's heading undefined.
  const Pose poses[] = {
      {"the chase camera behind the player's car", chaseAt, chaseLooks, 60, 1000},
      {"at street level along a road", {400, 1.5f, 5}, {400, 1.5f, 800}, 60, 1000},
      {"between buildings, looking up", {50, 1, 50}, {60, 40, 62}, 75, 1000},
      {"over a crossing, straight down", {300, 60, 300}, {300, 0, 300.1f}, 60, 1000},
      {"high over a corner of the city", {100, 200, 100}, {250, 0, 250}, 50, 2000},
      {"from outside the city", {-100, 20, -100}, {400, 0, 400}, 60, 1000},
      {"zoomed far down a road", {0, 2, 300}, {800, 2, 300}, 8, 1000},
      {"wide and short-sighted", {255, 1.2f, 255}, {200, 1.2f, 300}, 120, 40},
  };
  for (const Pose& pose : poses) {
    camera->transform().setPosition(pose.at);
    camera->transform().LookAt(pose.lookAt);
    camera->setFieldOfView(pose.fov);
    camera->farClipPlane = pose.far;
    // Taken after position, direction, field of view and far plane are all set, so that the view
    // belongs to this pose.
    const SceneView view = SceneView::FromCamera(*camera, 16.0f / 9.0f);
    int kept = 0, leftOut = 0;
    for (const MeshRenderer* renderer : EnabledRegistry<MeshRenderer>::Members()) {
      const MeshVertices shape = DrawnShapeVertices(renderer->mesh);
      const Matrix4 model = ModelMatrix(renderer->transform());
      // Keeping a piece that does not show is allowed, as bounds may be generous. Only pieces left
      // out go on to the point check.
      if (MayShowPiece(view.frustum, model, renderer->transform().lossyScale(), BoundsOf(shape))) {
        ++kept;
        continue;
      }
      ++leftOut;
      EXPECT_FALSE(AnyPointInView(view, model, shape)) << pose.what << ": " << renderer->name() << " shows but was left out";
    }
    for (const MergedMesh& mesh : merged) {
      // Merged vertices and their bounds are already in world space, hence the identity matrix and
      // unit scale here and in the check below.
      if (MayShowPiece(view.frustum, Matrix4::Identity(), {1, 1, 1}, mesh.bounds)) continue;
      ++leftOut;
      EXPECT_FALSE(AnyPointInView(view, Matrix4::Identity(), mesh.vertices)) << pose.what << ": a merged mesh shows but was left out";
    }
    // Without both counts the pose could pass while proving nothing: bounds that keep everything
    // would never reach the point check, and bounds that keep nothing would be useless for
    // drawing.
    EXPECT_GT(kept, 0) << pose.what;
    EXPECT_GT(leftOut, 0) << pose.what << ": the bounds leave out nothing";
  }
}

}  // namespace
}  // namespace cc
