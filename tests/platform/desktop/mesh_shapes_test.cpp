// The renderer's own shapes: each faces outwards and stays within the unit box its object's
// scale sizes.
#include <gtest/gtest.h>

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

TEST(MeshShapes, AnyOtherNameIsTheBox) {
  EXPECT_EQ(PrimitiveVertices("no such mesh").size(), BoxVertices().size());
}

}  // namespace
}  // namespace cc
