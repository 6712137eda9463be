// The renderer's own shapes: each faces outwards and stays within the unit box its object's
// scale sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/desktop/mesh_shapes.h"
#include "support/mesh_checks.h"

namespace cc {
namespace {

TEST(MeshShapes, EveryPrimitiveFitsTheUnitBoxAndFacesOutwards) {
  for (const std::string_view name : PrimitiveNames()) {
    SCOPED_TRACE(std::string(name));
    const bool open = name == "Plane" || name == "Quad";
    test::ExpectUnitShape(PrimitiveVertices(name), name == "Plane" ? 5.0f : 0.5f, !open);
  }
  test::ExpectUnitShape(BoxVertices(), 0.5f, true);
}

// Drawn through corner indices, every shape gives back its triangles exactly, in order, and
// the shapes with smooth surfaces share most corners.
TEST(MeshShapes, IndexedShapesRebuildTheSameTrianglesWithSharedCorners) {
  struct Case {
    const char* name;
    MeshVertices triangles;
    double mostCornersPerIndex;
  };
  const Case cases[] = {{"box", BoxVertices(), 24.0 / 36}, {"sphere", SphereVertices(), 0.25}, {"quad", QuadVertices(), 1.0},
                        {"empty", {}, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IndexedMesh mesh = Indexed(c.triangles);
    ASSERT_EQ(mesh.indices.size(), c.triangles.size());
    for (std::size_t i = 0; i < c.triangles.size(); ++i) {
      ASSERT_LT(mesh.indices[i], mesh.corners.size());
      EXPECT_EQ(std::memcmp(&mesh.corners[mesh.indices[i]], &c.triangles[i], sizeof(MeshVertex)), 0) << "corner " << i;
    }
    if (!c.triangles.empty()) {
      EXPECT_LE(static_cast<double>(mesh.corners.size()) / static_cast<double>(c.triangles.size()), c.mostCornersPerIndex);
    }
  }
}

TEST(MeshShapes, AnyOtherNameIsTheBox) {
  EXPECT_EQ(PrimitiveVertices("no such mesh").size(), BoxVertices().size());
}

}  // namespace
}  // namespace cc
